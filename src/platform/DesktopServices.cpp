/*
 * Implements the platform Services interface on top of Qt: modal message boxes, file, colour and
 * print dialogs, URL and file launching, cached sound effects, random numbers, and network and
 * folder queries. Every dialog is parented to the active window, if there is one, and runs through
 * exec, so each call returns only after the user closes it. A file-local helper builds the file
 * dialogs. The class is reached only through makeDesktopServices, and its sound cache and random
 * generator are the only state kept between calls.
 */
#include "platform/Services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPrintDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

// Builds a dialog that is not yet shown and that the caller must own and delete. Empty label or
// name options keep Qt's defaults, and showHidden adds hidden entries to the filter Qt already
// set.
QFileDialog* makeDialog(const FileDialogOptions& o, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    auto* dialog = new QFileDialog(QApplication::activeWindow(), o.title, o.initialFolder, o.filter);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (!o.actionLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, o.actionLabel);
    if (!o.cancelLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Reject, o.cancelLabel);
    if (!o.suggestedName.isEmpty())
        dialog->selectFile(o.suggestedName);
    if (o.showHidden)
        dialog->setFilter(dialog->filter() | QDir::Hidden);
    return dialog;
}

class DesktopServices final : public Services {
public:
    void messageBox(const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QApplication::activeWindow());
        // Plain text, so characters such as < or & in the message are shown as written rather than
        // read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool okCancel(const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Ok;
    }

    QString openFile(const FileDialogOptions& o) override
    {
        // The unique_ptr deletes the dialog on return, instead of leaving it alive as a child of
        // the active window until that window goes.
        std::unique_ptr<QFileDialog> d(makeDialog(o, QFileDialog::ExistingFile, QFileDialog::AcceptOpen));
        return d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty() ? d->selectedFiles().first() : QString();
    }

    QStringList openFiles(const FileDialogOptions& o) override
    {
        std::unique_ptr<QFileDialog> d(makeDialog(o, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen));
        return d->exec() == QDialog::Accepted ? d->selectedFiles() : QStringList();
    }

    QString saveFile(const FileDialogOptions& o) override
    {
        std::unique_ptr<QFileDialog> d(makeDialog(o, QFileDialog::AnyFile, QFileDialog::AcceptSave));
        return d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty() ? d->selectedFiles().first() : QString();
    }

    std::optional<Colour> pickColour(Colour initial, const QString& title) override
    {
        // The initial colour is given full alpha. A cancelled dialog returns an invalid colour,
        // which becomes nullopt, and any alpha the user picks is dropped.
        const QColor c = QColorDialog::getColor(QColor::fromRgb(colour::opaque(initial)), QApplication::activeWindow(), title);
        if (!c.isValid())
            return std::nullopt;
        return colour::rgb(c.red(), c.green(), c.blue());
    }

    std::unique_ptr<QPrinter> printDialog(QWidget* parent) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), parent);
        // On cancel the printer is destroyed here; on accept the caller receives it with the
        // user's settings applied.
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        return printer;
    }

    void openUrl(const QString& url) override { QDesktopServices::openUrl(QUrl(url)); }

    void launchFile(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

    void playSound(const SoundPtr& sound) override
    {
        if (QSoundEffect* effect = effectFor(sound)) {
            effect->stop();
            // Stopping first makes a clip that is still playing restart from its beginning.
            effect->play();
        }
    }

    void prepareSound(const SoundPtr& sound) override
    {
        // Called only to create and cache the effect, so its source is set ahead of the first
        // playSound.
        effectFor(sound);
    }

    void quit(int exitCode) override { QCoreApplication::exit(exitCode); }

    // bounded takes a half-open range, so high is raised by one to be included, in 64 bits so that
    // a high of INT_MAX cannot overflow. For example, randomInt(1, 6) calls bounded(1, 7) and
    // yields 1 to 6.
    int randomInt(int low, int high) override
    {
        // One generator, seeded once for the run.
        return int(m_random.bounded(qint64(low), qint64(high) + 1));
    }

    bool networkAvailable() override
    {
        // Some interface other than loopback is up and has an address.
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            const auto flags = i.flags();
            // IsRunning is required besides IsUp, so an interface that is only marked up does not
            // count.
            if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
                && !(flags & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
                return true;
        }
        return false;
    }

    QString resourcesFolder() override
    {
        // The Resources folder beside the executable's folder: an executable in /x/bin gives
        // /x/Resources.
        return QDir(QCoreApplication::applicationDirPath() + "/../Resources").absolutePath();
    }

    QString userDataFolder() override
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }

    QString sharedDataFolder() override { return QStringLiteral("/var/lib"); }

    QString translationServiceUrl() override { return QStringLiteral("http://lexidrop.example/"); }

private:
    // One effect per clip, made once and kept; a machine without audio stays silent.
    QSoundEffect* effectFor(const SoundPtr& sound)
    {
        if (!sound)
            return nullptr;
        // The reference inserts an empty slot for a new path, which the block below fills. Clips
        // are keyed by file path, so sounds with equal paths share one effect.
        QSoundEffect*& effect = m_effects[sound->path()];
        if (!effect) {
            // Parented to the application object, so each effect lives until the application is
            // destroyed.
            effect = new QSoundEffect(qApp);
            effect->setSource(QUrl::fromLocalFile(sound->path()));
        }
        return effect;
    }

    QHash<QString, QSoundEffect*> m_effects;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
};

} // namespace

std::unique_ptr<Services> makeDesktopServices()
{
    return std::make_unique<DesktopServices>();
}

} // namespace platform

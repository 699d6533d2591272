#include "languages/frmHelp.h"

#include "languages/HelpMarkup.h"
#include "languages/LanguageFile.h"
#include "app/ProgramHooks.h"
#include "app/modUsefulFunctions.h"
#include "languages/modLanguages.h"
#include "net/WebAddress.h"
#include "platform/Services.h"
#include "resources/TextResources.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

HelpView::HelpView(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpView::followLink);
}

QVariant HelpView::loadResource(int, const QUrl&)
{
    // Pictures or style sheets named by a page are never loaded.
    return {};
}

void HelpView::followLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty() && url.path().isEmpty() && url.hasFragment())
        scrollToAnchor(url.fragment(QUrl::FullyDecoded));
    else if (net::isWebAddress(url.toString()))
        platform::services().openUrl(url.toString());
}

frmHelp* frmHelp::instance()
{
    return singleWindow(s_instance);
}

frmHelp::frmHelp()
{
    setWindowMenuBar(MenuBarEmpty::instance());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Help"));
    resize(600, 400);
    setMinimumSize(600, 400);
    setMaximumSize(32000, 32000);
    HTMLViewer1 = addControl<HelpView>(QStringLiteral("HTMLViewer1"), kNoIndex, this, {0, 0, 600, 400});
    // The viewer fills the window on every side. The edge-lock helper mistakes the
    // viewer itself for its book-keeping object and writes past it, so a layout does it.
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(HTMLViewer1);
    centreOnScreen();
    modProgramSpecific::ownByMainWindow(this);
}

void frmHelp::eventOpen()
{
    using namespace modLanguages;
    const QString prefix = QStringLiteral("FRMHELP");
    if (!resources::Localization().isEmpty()) {
        LoadHelpLocalNew(strLang);
        translateForm(this, prefix);
        openHelpFile();
        return;
    }
    modUsefulFunctions::getProgramFolder();
    const QString help = helpFile();
    if (!help.isEmpty() && QFile::exists(help)) {
        LoadHelp(strLang);
        translateForm(this, prefix);
        openHelpFile();
    } else if (strLang.compare(defaultLanguageName(), Qt::CaseInsensitive) == 0) {
        LoadHelpLocal();
        openHelpFile();
    } else if (platform::services().okCancel(getCaption(QStringLiteral("MSG_HELPDL")))) {
        switch (downloadHelpFile()) {
        case DownloadResult::Written:
            LoadHelp(strLang);
            translateForm(this, prefix);
            openHelpFile();
            break;
        case DownloadResult::Refused:
            // A help file too large to show is not kept; the English help is.
            useEnglishHelp();
            translateForm(this, prefix);
            openHelpFile();
            break;
        case DownloadResult::Failed:
            break;
        }
    }
}

void frmHelp::languageChanged(const QString& name)
{
    using namespace modLanguages;
    // The same sources as at opening, for the language just loaded; nothing is asked.
    if (!resources::Localization().isEmpty()) {
        LoadHelpLocalNew(name);
    } else {
        const QString help = helpFile();
        if (!help.isEmpty() && QFile::exists(help))
            LoadHelp(name);
        else
            useEnglishHelp();
    }
    setWindowTitle(QStringLiteral("Help"));
    translateForm(this, QStringLiteral("FRMHELP"));
    openHelpFile();
}

void frmHelp::openHelpFile()
{
    const QString folder = modUsefulFunctions::getProgramFolder();
    const QString page = QDir(folder).filePath(QStringLiteral("temphelp.html"));
    const QByteArray bytes = modLanguages::helpPage().toUtf8();
    languageFile::writeWhole(page, bytes);
    QFile written(page);
    const QString shown = written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString::fromUtf8(bytes);
    // Shown in the markup the view lays out cheaply, whatever the help file held.
    HTMLViewer1->setHtml(helpMarkup::shownPage(shown));
    fTempHelp = page;
}

void frmHelp::closeEvent(QCloseEvent* event)
{
    if (!fTempHelp.isEmpty() && QFile::exists(fTempHelp))
        QFile::remove(fTempHelp);
    event->accept();
}

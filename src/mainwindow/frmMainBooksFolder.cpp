// The books folder and the fifteen books that come with the program.
#include "mainwindow/frmMain.h"

#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "books/BooksFolder.h"
#include "platform/Services.h"
#include "resources/BookResources.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString booksFolderUnder(const QString& dataFolder)
{
    const QString program = modUsefulFunctions::programFolderIn(dataFolder);
    return program.isEmpty() ? QString() : QDir(program).filePath(QStringLiteral("Books"));
}

bool usableFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}
} // namespace

void frmMain::createBookFolder()
{
    using modColoringbook::BookFolder;
    BookFolder = booksFolderUnder(modUsefulFunctions::getSharedApplicationData());
    if (usableFolder(BookFolder))
        return;
    // Ordinary users cannot write the shared folder (or there is none): their own folder
    // serves instead, silently.
    const QString own = booksFolderUnder(modUsefulFunctions::getApplicationData());
    if (usableFolder(own)) {
        BookFolder = own;
        return;
    }
    // No folder at all is reported once, when the default books are written.
    if (!BookFolder.isEmpty())
        platform::services().messageBox(QStringLiteral("Could not create book folder at ")
                                        + QDir::toNativeSeparators(BookFolder));
}

void frmMain::copyDefaultBooks()
{
    using namespace resources;
    const std::pair<const char*, QByteArray (*)()> books[] = {
        {"CBAngels.cb", CBAngels},       {"CBAnimals.cb", CBAnimals},
        {"CBButterflies.cb", CBButterflies}, {"CBCute.cb", CBCute},
        {"CBDragons.cb", CBDragons},     {"CBEverydayThings.cb", CBEverydayThings},
        {"CBFlowers.cb", CBFlowers},     {"CBFoodDrink.cb", CBFooddrink},
        {"CBGroovy.cb", CBGroovy},       {"CBInsects.cb", CBInsects},
        {"CBPeople.cb", CBPeople},       {"CBScribbles.cb", CBScribbles},
        {"CBSpace.cb", CBSpace},         {"CBStainedGlass.cb", CBStainedglass},
        {"CBSymmetry.cb", CBSymmetry},
    };
    if (modColoringbook::BookFolder.isEmpty()) {
        // One message for the whole set, not one per book.
        platform::services().messageBox(
            QStringLiteral("Error creating default coloring books.  Check your account permissions."));
        return;
    }
    for (const auto& [name, contents] : books) {
        const QString fileName = QString::fromLatin1(name);
        writebook(fileName, contents(), fileName == QLatin1String("CBSpace.cb"));
    }
}

void frmMain::writebook(const QString& fileName, const QByteArray& contents, bool isDefault)
{
    const QString& folder = modColoringbook::BookFolder;
    if (folder.isEmpty()) {
        platform::services().messageBox(
            QStringLiteral("Error creating default coloring books.  Check your account permissions."));
        return;
    }
    const QString book = QDir(folder).filePath(fileName);
    // Written whole or not at all, so a failed write is tried again at the next start.
    if (!QFileInfo::exists(book))
        modUsefulFunctions::writeFileAtomically(book, contents);
    if (!isDefault)
        return;
    const QString last = modQuorlan::getPrefsData(QStringLiteral("lastBook"), QString());
    defaultBook = !last.isEmpty() && QFileInfo(last).isFile() ? last : book;
}

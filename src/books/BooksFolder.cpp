#include "books/BooksFolder.h"

#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "books/BookFiles.h"
#include "platform/Services.h"
#include "resources/BookResources.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace modColoringbook {

QString BookFolder;

namespace {
QString booksFolderUnder(const QString& dataFolder)
{
    const QString program = modUsefulFunctions::programFolderIn(dataFolder);
    return program.isEmpty() ? QString() : QDir(program).filePath(QStringLiteral("Books"));
}

bool writableFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

bool readableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

constexpr qint64 kLargestCheckedBook = 64 * 1024 * 1024;

bool needsWriting(const QString& book, const QByteArray& contents)
{
    const QFileInfo there(book);
    if (!there.exists())
        return true;
    if (!there.isFile())
        return false;
    if (there.size() == 0)
        return true;
    // Far larger than any book that comes with the program: the user's own, not read here.
    if (there.size() > kLargestCheckedBook)
        return false;
    const QByteArray held = modColoringbook::readWholeFile(book);
    if (held == contents)
        return false;
    return !modColoringbook::hasShowablePage(modColoringbook::openBookPages(held));
}

// One default book; `failed` is set when it had to be written and could not be.
QString writeBook(const QString& fileName, const QByteArray& contents, bool isDefault, bool& failed)
{
    const QString book = QDir(BookFolder).filePath(fileName);
    // Written whole or not at all, so a failed write is tried again at the next start. No
    // contents writes nothing (an empty file would block the real book for ever); a file
    // left empty, cut short or damaged is written again, while a book of the user's own
    // under that name that opens is left alone.
    if (!contents.isEmpty() && needsWriting(book, contents) && !modUsefulFunctions::writeFileAtomically(book, contents))
        failed = true;
    if (!isDefault)
        return {};
    const QString last = modQuorlan::getPrefsData(QStringLiteral("lastBook"), QString());
    return !last.isEmpty() && QFileInfo(last).isFile() ? last : book;
}

const QString kNoFolderMessage = QStringLiteral("Error creating default coloring books.  Check your account permissions.");
} // namespace

void createBookFolder()
{
    // Ordinary users cannot write the shared folder (or there is none): their own folder
    // serves instead, silently.
    const QString candidates[] = {booksFolderUnder(modUsefulFunctions::getSharedApplicationData()),
                                  booksFolderUnder(modUsefulFunctions::getApplicationData())};
    for (const QString& folder : candidates) {
        if (writableFolder(folder)) {
            BookFolder = folder;
            return;
        }
    }
    // A folder that can only be read still holds books to list and open. When that is not
    // the user's own folder although it is there, its books would vanish from the list
    // without a word: that is told once.
    const QString& own = candidates[1];
    for (const QString& folder : candidates) {
        if (readableFolder(folder)) {
            BookFolder = folder;
            if (folder != own && !own.isEmpty() && QFileInfo::exists(own))
                platform::services().messageBox(QStringLiteral("Could not open book folder at ")
                                                + QDir::toNativeSeparators(own));
            return;
        }
    }
    // The message names the folder that was tried last.
    BookFolder = !candidates[1].isEmpty() ? candidates[1] : candidates[0];
    if (!BookFolder.isEmpty())
        platform::services().messageBox(QStringLiteral("Could not create book folder at ")
                                        + QDir::toNativeSeparators(BookFolder));
}

QString copyDefaultBooks()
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
    if (BookFolder.isEmpty()) {
        // One message for the whole set, not one per book.
        platform::services().messageBox(kNoFolderMessage);
        return {};
    }
    QString chosen;
    bool failed = false;
    for (const auto& [name, contents] : books) {
        const QString fileName = QString::fromLatin1(name);
        const QString book = writeBook(fileName, contents(), fileName == QLatin1String("CBSpace.cb"), failed);
        if (!book.isEmpty())
            chosen = book;
    }
    // A full disk or a folder that can only be read: told once for the whole set. A folder
    // that could not be made was told already.
    if (failed && QFileInfo(BookFolder).isDir())
        platform::services().messageBox(kNoFolderMessage + QLatin1Char('\n') + QDir::toNativeSeparators(BookFolder));
    return chosen;
}

QString writebook(const QString& fileName, const QByteArray& contents, bool isDefault)
{
    if (BookFolder.isEmpty()) {
        platform::services().messageBox(kNoFolderMessage);
        return {};
    }
    bool failed = false;
    return writeBook(fileName, contents, isDefault, failed);
}

} // namespace modColoringbook

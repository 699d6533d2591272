/*
 * Reads, checks, names and copies book files on disk, using the book format's field splitting and
 * the page checks of the decoding code. readBookListing streams a book so that only its head is
 * held while the later markers are just counted. gatherBookContents and hasShowablePage decide
 * which pictures may be pages, and the refusedFilesMessage overloads turn the refusals into one
 * text. copyAsNewFile tries the names that numberedName gives, in turn.
 */
#include "books/BookFiles.h"

#include "books/PageDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace modColoringbook {

// A failed open and an empty file both give an empty array, so callers cannot tell them apart.
QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<BookListing> readBookListing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray& marker = fieldMarker();
    constexpr qint64 chunk = 64 * 1024;
    // The head (up to the thumbnail's end) is kept; past it the markers are only counted,
    // so the listed page count is what opening the book really gives.
    QByteArray head;
    QByteArray rest;
    qsizetype searchFrom = 0;
    qsizetype markers = 0;
    // Counts each whole marker in rest, then keeps only the tail that could begin a marker split
    // across chunks: at most 14 bytes for the 15-byte marker, and never a byte already counted.
    auto countRest = [&] {
        qsizetype from = 0;
        for (qsizetype at; (at = rest.indexOf(marker, from)) >= 0; from = at + marker.size())
            ++markers;
        // Only the bytes that may begin a marker straddling the next chunk are kept.
        rest = rest.mid(qMax(from, rest.size() - marker.size() + 1));
    };
    for (;;) {
        const QByteArray more = file.read(chunk);
        if (more.isEmpty())
            break; // end of file or read error: what was read counts
        if (markers >= 3) {
            rest += more;
            countRest();
            continue;
        }
        head += more;
        for (;;) {
            const qsizetype at = head.indexOf(marker, searchFrom);
            if (at < 0) {
                // After a miss the scan resumes 14 bytes before the end, so a marker split between
                // chunks is still found, but never before the end of a marker already counted.
                searchFrom = qMax(searchFrom, head.size() - marker.size() + 1);
                break;
            }
            searchFrom = at + marker.size();
            // The third marker ends the thumbnail field: the head is cut right after it, and the
            // rest of this chunk goes to the counter.
            if (++markers == 3) {
                rest = head.mid(searchFrom);
                head.truncate(searchFrom);
                countRest();
                break;
            }
        }
    }
    std::optional<BookListing> row = openBookListing(head);
    if (row)
        row->pagesHeld = pagesInFields(markers + 1);
    return row;
}

QString withSuffix(const QString& path, const QString& suffix)
{
    // Only the file name is compared, ignoring case: "Book.CB" with suffix "cb" comes back
    // unchanged.
    if (QFileInfo(path).fileName().endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString withDefaultSuffix(const QString& path, const QString& suffix)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

QByteArray cleanBookName(const QByteArray& name)
{
    QByteArray clean = name;
    // Line ends go first, so a marker broken by a line end is joined and then removed too.
    clean.replace('\r', QByteArray());
    clean.replace('\n', QByteArray());
    // Removing one marker may join two halves into a new one.
    while (clean.contains(fieldMarker()))
        clean.replace(fieldMarker(), QByteArray());
    return clean;
}

QString cleanFileName(const QString& name)
{
    QString clean = name;
    for (QChar& c : clean) {
        const char16_t u = c.unicode();
        // Each such UTF-16 unit is swapped one for one, so the length is kept: "a/b<tab>c" gives
        // "a-b-c".
        if (u == u'/' || u == u'\\' || u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            c = QLatin1Char('-');
    }
    return clean;
}

QString bookWithoutPagesMessage(const QString& path)
{
    return QStringLiteral("The book \"%1\" could not be opened: it holds no page that can be read. "
                          "The file may be damaged or cut short.")
        .arg(QFileInfo(path).fileName());
}

bool hasShowablePage(const QList<QByteArray>& pages)
{
    for (const QByteArray& page : pages) {
        // As the document shows a page: its bytes trimmed, or untrimmed when that fails.
        const pages::PageProblem trimmed = pages::checkPage(trimPage(page));
        // Only an unreadable trimmed page gets the untrimmed try; a too-large one does not. An
        // empty list gives false.
        if (trimmed == pages::PageProblem::None
            || (trimmed == pages::PageProblem::Unreadable && pages::checkPage(page) == pages::PageProblem::None))
            return true;
    }
    return false;
}

BookContents gatherBookContents(const QStringList& pagePaths, const QString& thumbnailPath)
{
    BookContents contents;
    auto picture = [&contents](const QString& path, QByteArray& into) {
        // Each file is judged by its size and head before it is read whole.
        pages::PageProblem problem = pages::PageProblem::Unreadable;
        // A relative path is refused without being opened, as Unreadable; bytes that pass the file
        // checks are then decoded, reduced to fit 64 by 64.
        QByteArray bytes = QFileInfo(path).isAbsolute() ? pages::readPictureFile(path, &problem) : QByteArray();
        if (problem == pages::PageProblem::None)
            problem = pages::checkPage(bytes);
        if (problem != pages::PageProblem::None) {
            contents.refused << path;
            // A too-large file goes into both lists, so the second refusedFilesMessage overload
            // can name it apart.
            if (problem == pages::PageProblem::TooLarge)
                contents.tooLarge << path;
            return false;
        }
        into = std::move(bytes);
        return true;
    };
    for (const QString& path : pagePaths) {
        QByteArray page;
        if (picture(path, page))
            contents.pages << page;
    }
    // The thumbnail is checked after the pages, so a refused thumbnail is last in refused and
    // leaves contents.thumbnail empty.
    if (!thumbnailPath.isEmpty())
        picture(thumbnailPath, contents.thumbnail);
    return contents;
}

QString refusedFilesMessage(const QStringList& refused, bool nothingLeft)
{
    QStringList names;
    for (const QString& path : refused)
        names << QDir::toNativeSeparators(path);
    const QString head = nothingLeft ? QStringLiteral("No book was written. These files are not pictures:")
                                     : QStringLiteral("These files are not pictures and were left out of the book:");
    return head + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
}

QString refusedFilesMessage(const BookContents& contents, bool nothingLeft)
{
    QStringList notPictures = contents.refused;
    for (const QString& path : contents.tooLarge)
        notPictures.removeOne(path);
    QStringList parts;
    if (!notPictures.isEmpty())
        parts << refusedFilesMessage(notPictures, nothingLeft);
    if (!contents.tooLarge.isEmpty()) {
        QStringList names;
        for (const QString& path : contents.tooLarge)
            names << QDir::toNativeSeparators(path);
        // When nothing was written, only the first section says so: the too-large heading carries
        // those words only when no not-picture section comes before it.
        const QString head = !nothingLeft ? QStringLiteral("These files are too large and were left out of the book:")
            : notPictures.isEmpty()       ? QStringLiteral("No book was written. These files are too large:")
                                          : QStringLiteral("These files are too large:");
        parts << head + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    }
    return parts.join(QLatin1Char('\n'));
}

QString numberedName(const QString& fileName, int n)
{
    if (n <= 1)
        return fileName;
    const QString number = QStringLiteral(" (%1)").arg(n);
    // Examples: "Space.cb" with 2 gives "Space (2).cb"; "notes" with 3 gives "notes (3)";
    // ".profile" with 2 gives ".profile (2)", since a dot at position 0 is not taken as an
    // extension.
    qsizetype dot = -1;
    if (fileName.endsWith(QLatin1String(".cb"), Qt::CaseInsensitive))
        dot = fileName.size() - 3;
    else if (const qsizetype last = fileName.lastIndexOf(QLatin1Char('.')); last > 0)
        dot = last;
    if (dot < 0)
        return fileName + number;
    return fileName.left(dot) + number + fileName.mid(dot);
}

CopyResult copyAsNewFile(const QString& source, const QString& folder, QString& written)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::SourceUnreadable;
    const QString name = QFileInfo(source).fileName();
    const QDir dir(folder);
    QFile out;
    // Names 1 to 9999 are tried. NewOnly makes the open fail if the file appeared after the exists
    // check, and then the next number is tried. With every name taken, out stays closed and the
    // result is Failed.
    for (int n = 1; n < 10000; ++n) {
        out.setFileName(dir.filePath(numberedName(name, n)));
        if (out.exists())
            continue;
        // Unbuffered: a short write on a full disk must show in write()'s count.
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (!out.exists())
            return CopyResult::Failed; // not a name clash: the folder refuses the file
    }
    if (!out.isOpen())
        return CopyResult::Failed;

    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        // An empty block without an error is the end of the input; a short write sets ok to false.
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            ok = false;
        else if (out.write(block) != block.size())
            ok = false;
        if (block.isEmpty())
            break;
    }
    // The flush and both files' errors must pass too, so an error after the last block still
    // removes the new file.
    ok = ok && in.error() == QFileDevice::NoError && out.flush();
    out.close();
    if (!ok || out.error() != QFileDevice::NoError) {
        out.remove(); // never leave half a book behind
        return CopyResult::Failed;
    }
    // written gets the file name only, e.g. "Space (2).cb".
    written = QFileInfo(out.fileName()).fileName();
    return CopyResult::Copied;
}

} // namespace modColoringbook

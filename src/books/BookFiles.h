#pragma once

#include "books/ColoringBookFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// File work of the book windows and commands: reading, atomic and new-only writing, names.
namespace modColoringbook {

// The whole file; empty when it is missing or cannot be read.
QByteArray readWholeFile(const QString& path);

// The name, count, thumbnail and page fields of a book file, as openBookListing gives them
// for the whole file. Past the thumbnail the file is streamed and its markers only counted,
// so the pages of a large book are never held.
std::optional<BookListing> readBookListing(const QString& path);

// The path with ".<suffix>" appended when its file name does not end in it already.
QString withSuffix(const QString& path, const QString& suffix);
// The path with ".<suffix>" appended when its file name has no extension at all.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// A book name that cannot break the file: the field marker and every line end removed.
QByteArray cleanBookName(const QByteArray& name);

// A name that can be a file name: "/", "\" and control characters become "-".
QString cleanFileName(const QString& name);

// The message when a chosen book gives no page to show.
QString bookWithoutPagesMessage(const QString& path);

// Whether any of a book's pages (as openBookPages gives them) decodes as a picture that can
// be shown; the pages are tried in order, each decoded small.
bool hasShowablePage(const QList<QByteArray>& pages);

// The n-th candidate name of an import: n = 1 is the name itself; later ones insert
// " (n)" before ".cb" (or before the extension, or at the end without one).
QString numberedName(const QString& fileName, int n);

// The pages and thumbnail of a new book: every file is read and decoded once to be sure it
// is a picture that can be shown; the others are left out and listed in `refused`.
struct BookContents {
    QList<QByteArray> pages;
    QByteArray thumbnail;
    QStringList refused;  // paths, in list order, the thumbnail last
    QStringList tooLarge; // those of them refused as too large
};
BookContents gatherBookContents(const QStringList& pagePaths, const QString& thumbnailPath);
// One message naming the refused files; `nothingLeft` says that no book is written.
QString refusedFilesMessage(const QStringList& refused, bool nothingLeft);
// The same, naming apart the files refused as too large.
QString refusedFilesMessage(const BookContents& contents, bool nothingLeft);

enum class CopyResult { Copied, SourceUnreadable, Failed };
// Copies into folder under the first free numbered name, creating the file only as a new
// file (never opening one another user placed there). `written` receives the name used.
CopyResult copyAsNewFile(const QString& source, const QString& folder, QString& written);

} // namespace modColoringbook

#pragma once

#include "books/ColoringBookFormat.h"

#include <QByteArray>
#include <QString>
#include <optional>

// File work of the book windows and commands: reading, atomic and new-only writing, names.
namespace modColoringbook {

// The whole file; empty when it is missing or cannot be read.
QByteArray readWholeFile(const QString& path);

// The name, count and thumbnail of a book file. Reads only as far as the end of the
// thumbnail, so the pages of a large book are never loaded; the fields are the same as
// those of openBookListing on the whole file.
std::optional<BookListing> readBookListing(const QString& path);

// The path with ".<suffix>" appended when its file name does not end in it already.
QString withSuffix(const QString& path, const QString& suffix);
// The path with ".<suffix>" appended when its file name has no extension at all.
QString withDefaultSuffix(const QString& path, const QString& suffix);

// A book name that cannot break the file: the field marker and every line end removed.
QByteArray cleanBookName(const QByteArray& name);

// The n-th candidate name of an import: n = 1 is the name itself; later ones insert
// " (n)" before ".cb" (or before the extension, or at the end without one).
QString numberedName(const QString& fileName, int n);

enum class CopyResult { Copied, SourceUnreadable, Failed };
// Copies into folder under the first free numbered name, creating the file only as a new
// file (never opening one another user placed there). `written` receives the name used.
CopyResult copyAsNewFile(const QString& source, const QString& folder, QString& written);

} // namespace modColoringbook

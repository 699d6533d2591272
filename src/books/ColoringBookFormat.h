#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// The colouring-book file: name, page count, thumbnail and pages as raw bytes, separated by
// a fixed 15-byte field marker. Nothing here converts text or line ends; picture bytes pass
// through untouched, zero bytes and high bytes included.
namespace modColoringbook {

// "FILECB000000001"
const QByteArray& fieldMarker();

// The line end this program writes. Readers accept "\n", "\r\n" and "\r".
const QByteArray& lineEnd();

// Splits at every occurrence of the marker, left to right, without overlap. Bytes before the
// first marker are field 0, bytes after the last marker the last field; no marker gives one
// field (an empty input gives one empty field).
QList<QByteArray> splitFields(const QByteArray& bytes);

// The whole book in memory, in file order. `name` is the UTF-8 name as typed; an empty page
// entry is written as an empty page. The writer does not look for the marker inside
// pictures.
QByteArray makeBookBytes(const QByteArray& name, const QByteArray& thumbnail,
                         const QList<QByteArray>& pages);

// What the main window's OpenBook takes from a book: fields 3 .. last-but-one, each unchanged
// (line end, picture bytes, line end). Fewer than five fields give no page. The stored count
// is not consulted.
QList<QByteArray> openBookPages(const QByteArray& bytes);

// The bytes of a page as shown: blanks, tabs, carriage returns and line feeds trimmed from
// both ends.
QByteArray trimPage(const QByteArray& field);

// One row of the Open Book list.
struct BookListing {
    QByteArray name;      // field 0 unchanged, trailing line end kept
    int pageCount = 0;    // field 1 cleaned; 0 when no number
    QByteArray thumbnail; // field 2 unchanged; may be empty or not a picture
    int pagesHeld = 0;    // the page fields the file really holds, as openBookPages takes them
};

// What the Open Book window takes from a book: fields 0, 1 and 2, and the number of page
// fields. Fewer than three fields give no row.
std::optional<BookListing> openBookListing(const QByteArray& bytes);

// The count field as the list reads it: trimmed, every byte below 32 or above 127 made '.',
// line ends removed, every '.' removed, then the number at the start (0 when none).
int readPageCount(const QByteArray& field);

// The pages a book of that many fields yields: the fields between the thumbnail and the last.
inline int pagesInFields(qsizetype fields) { return fields >= 5 ? int(fields - 4) : 0; }

} // namespace modColoringbook

#pragma once

#include <QByteArray>
#include <QString>

// The books folder and the fifteen books that come with the program. The main window's
// open sequence calls createBookFolder, then copyDefaultBooks.
namespace modColoringbook {
// The "Books" folder (absolute path); empty until createBookFolder sets it. It may name a
// folder that does not exist when its creation failed, or one that can only be read.
extern QString BookFolder;

// Sets BookFolder: the all-users folder when it can be made and written, else the user's
// own; failing both, the first of them that exists and can be read (its books are listed
// even though none can be written there). When none serves, one message names the folder
// that failed last.
void createBookFolder();

// Writes each default book that is missing, empty or damaged and returns the book to open at
// start: "lastBook" when that file still exists, else the default book; empty when there is
// no books folder.
QString copyDefaultBooks();

// Writes one book into the books folder unless a file of that name is there that opens (shows
// a page); a book with no contents (its resource missing or empty) is never written. For the default
// book, returns the book to open at start as copyDefaultBooks does; else empty.
QString writebook(const QString& fileName, const QByteArray& contents, bool isDefault);
} // namespace modColoringbook

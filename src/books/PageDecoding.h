#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// Pages, Open File, book covers and the Book Maker all decode through here, so every
// picture a book or a file brings is checked and bounded the same way.
namespace pages {

// The largest page shown, whatever its format.
constexpr qint64 kMaxPagePixels = 100'000'000;
// The largest book cover decoded: a cover is a thumbnail, and a folder of books is listed
// at once.
constexpr qint64 kMaxCoverPixels = 4 * 1024 * 1024;
// The largest file Open File and the Book Maker read.
constexpr qint64 kMaxPictureFileBytes = 512ll * 1024 * 1024;

enum class PageProblem {
    None,
    Unreadable, // empty, not a picture, or damaged
    TooLarge,   // beyond kMaxPagePixels, or more memory than one page may take
};

// Decodes a page picture and fits it into the box keeping its proportions. A big page is
// reduced while it is decoded, never held whole at 32 bits. Null with the reason in
// `problem` (when given) when it cannot be shown.
PicturePtr decodeFitted(const QByteArray& bytes, QSize box, PageProblem* problem = nullptr);
// The same, scaled to exactly that size: the mask and paper of kept colouring must match
// the kept picture pixel for pixel.
PicturePtr decodeToSize(const QByteArray& bytes, QSize size, PageProblem* problem = nullptr);
// At the picture's own size, under the same limits.
PicturePtr decode(const QByteArray& bytes, PageProblem* problem = nullptr);
// A book cover of at most kMaxCoverPixels: its longer side made `side` pixels (small covers
// are enlarged).
PicturePtr decodeThumbnail(const QByteArray& bytes, int side);
// Whether the bytes make a page that can be shown; decodes them small to be sure.
PageProblem checkPage(const QByteArray& bytes);
// A picture file as Open File and the Book Maker take it: judged by its size and the header
// in its first bytes before it is read whole. Empty, with the reason in `problem`, when it
// is larger than kMaxPictureFileBytes, cannot be read, or its head is no picture that can
// be shown.
QByteArray readPictureFile(const QString& path, PageProblem* problem);

// The one message for a page that cannot be shown; pageNumber counts from 1.
QString pageProblemMessage(PageProblem problem, int pageNumber);
// The same for a file chosen with Open File.
QString fileProblemMessage(PageProblem problem, const QString& fileName);

} // namespace pages

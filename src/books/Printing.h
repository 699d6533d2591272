#pragma once

#include "platform/Picture.h"

#include <QSizeF>

class Filler;
class QPrinter;
class QWidget;

// Printing the coloured page on one sheet.
namespace printing {

// The largest size of the picture's proportions that fits the area: it meets the area's
// width or its height exactly. (The screen keeps resizeImage's 2 % steps; paper does not.)
QSizeF fitExactly(QSizeF picture, QSizeF area);

// Prints the display copy, frame whitened, fitted exactly at the top left of the
// printable area. Printing to a file builds the whole document in memory and then writes
// it at once, so the result is true only when the file holds all of it and reads back.
bool printPicture(QPrinter& printer, const Picture& displayCopy, Filler& filler);

// The print command: print dialog, then one page; a failure is said with MSG_PRINTFAILED.
void doPrint(QWidget* parent, const PicturePtr& displayCopy, Filler* filler);

} // namespace printing

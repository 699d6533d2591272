#pragma once

#include "platform/Picture.h"

#include <QSizeF>

#include <functional>

class QPrinter;
class QWidget;

// Printing the coloured page on one sheet.
namespace printing {

// The largest size of the picture's proportions that fits the area: it meets the area's
// width or its height exactly. (The screen keeps resizeImage's 2 % steps; paper does not.)
QSizeF fitExactly(QSizeF picture, QSizeF area);

// Prints the page fitted exactly at the top left of the printable area. Printing to a file
// builds the whole document in memory and then writes it at once, so the result is true
// only when the file holds all of it and reads back.
bool printPicture(QPrinter& printer, const Picture& page);

// The print command: print dialog, then the page `page` gives (none: nothing is printed);
// a failure is said with MSG_PRINTFAILED.
void doPrint(QWidget* parent, const std::function<PicturePtr()>& page);

} // namespace printing

// The main window's commands that bring up the book windows, and the link that lets the
// Open Book window open the chosen book in the main window.
#include "mainwindow/frmMain.h"

#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"

namespace {
// Installed as the program starts, with the commands that show the Open Book window; the
// window itself does not depend on the main window.
const bool kOpenerInstalled = [] {
    frmOpenBook::setOpener([](const QString& path) { frmMain::instance()->OpenBook(path); });
    return true;
}();
} // namespace

void frmMain::doOpen()
{
    frmOpenBook::instance()->Show();
}

void frmMain::doMakeBook()
{
    frmMakeBook::instance()->Show();
}

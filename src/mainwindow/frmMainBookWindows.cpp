// The main window's commands that bring up the book windows.
#include "mainwindow/frmMain.h"

#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"

void frmMain::doOpen()
{
    frmOpenBook::instance()->Show();
}

void frmMain::doMakeBook()
{
    frmMakeBook::instance()->Show();
}

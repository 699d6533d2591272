// The books folder and the fifteen books that come with the program; the work is done by
// the plain functions of BooksFolder.
#include "mainwindow/frmMain.h"

#include "books/BooksFolder.h"

void frmMain::createBookFolder()
{
    modColoringbook::createBookFolder();
}

void frmMain::copyDefaultBooks()
{
    defaultBook = modColoringbook::copyDefaultBooks();
}

void frmMain::writebook(const QString& fileName, const QByteArray& contents, bool isDefault)
{
    if (const QString book = modColoringbook::writebook(fileName, contents, isDefault); !book.isEmpty())
        defaultBook = book;
}

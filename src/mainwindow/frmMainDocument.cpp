// The open document's commands: a book or a picture file becomes the document, and a page
// is shown with its place in the book on the status line.
#include "mainwindow/frmMain.h"

#include "books/BookFiles.h"
#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

bool frmMain::OpenBook(const QString& path)
{
    if (path.isEmpty())
        return false;
    return openBookBytes(modColoringbook::readWholeFile(path));
}

bool frmMain::openBookBytes(const QByteArray& bytes)
{
    m_doc.canvasSize = PaintArea->size();
    if (!m_doc.openPages(modColoringbook::openBookPages(bytes)))
        return false;
    showChanged(PaintArea->rect());
    showStatus(0);
    return true;
}

void frmMain::doOpenFile()
{
    platform::FileDialogOptions options;
    const QString path = platform::services().openFile(options);
    if (path.isEmpty())
        return;
    // A file that gives no picture changes nothing: the open book, its colouring and undo stay.
    // It is judged by its size and head before it is read whole.
    m_doc.canvasSize = PaintArea->size();
    pages::PageProblem problem = pages::PageProblem::None;
    const QByteArray bytes = pages::readPictureFile(path, &problem);
    if (problem != pages::PageProblem::None || !m_doc.openPicture(bytes)) {
        platform::services().messageBox(
            pages::fileProblemMessage(problem != pages::PageProblem::None ? problem : m_doc.pageProblem(), path));
        return;
    }
    showChanged(PaintArea->rect());
    showStatus(0);
}

void frmMain::LoadImageFromArray(int index)
{
    m_doc.canvasSize = PaintArea->size();
    showChanged(m_doc.LoadImageFromArray(index));
    showStatus(qMax(index, 0));
}

void frmMain::showStatus(int index)
{
    // With no document open the place is still counted from page 1: "1 of 0", and no error.
    index = qMax(index, 0);
    txtStatus->setText(QStringLiteral("Loaded Image %1 of %2").arg(index + 1).arg(m_doc.ImageArray.size()));
    // A page that does not decode is told, with its place in the book; stepping on still works.
    if (!m_doc.hasPicture() && index < m_doc.ImageArray.size())
        platform::services().messageBox(pages::pageProblemMessage(m_doc.pageProblem(), index + 1));
}

void frmMain::saveTempImage()
{
    m_doc.saveTempImage();
}

void frmMain::clearTempImage()
{
    m_doc.clearTempImage();
}

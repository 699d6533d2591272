// The open document: a list of page pictures, the colouring kept for each page, and the
// page on show with its working picture, mask and paper.
#include "mainwindow/frmMain.h"

#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"
#include "colouring/Filler.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QFile>

namespace {
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

bool frmMain::OpenBook(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QList<QByteArray> pages = modColoringbook::openBookPages(readWhole(path));
    // A file that gives no page changes nothing: the open book and its colouring stay.
    if (pages.isEmpty())
        return false;
    ImageArray = pages;
    ImageTempArray = QList<QByteArray>(pages.size());
    iImageArray = 0;
    LoadImageFromArray(0);
    resetUndo();
    return true;
}

void frmMain::doOpenFile()
{
    platform::FileDialogOptions options;
    const QString path = platform::services().openFile(options);
    if (path.isEmpty())
        return;
    const QByteArray bytes = readWhole(path);
    if (bytes.isEmpty())
        return;
    ImageArray = {bytes};
    ImageTempArray = {QByteArray()};
    iImageArray = 0;
    LoadImageFromArray(0);
}

void frmMain::LoadImageFromArray(int index)
{
    index = qMax(index, 0);
    const QByteArray page = ImageArray.value(index);
    const QByteArray saved = modColoringbook::trimPage(ImageTempArray.value(index));
    showPage(page, saved);
    txtStatus->setText(QStringLiteral("Loaded Image %1 of %2").arg(index + 1).arg(ImageArray.size()));
}

void frmMain::showPage(const QByteArray& page, const QByteArray& saved)
{
    resetUndo();
    // Kept colouring is shown as it was saved; the mask and paper take its very size.
    const PicturePtr working = saved.isEmpty() ? nullptr : pages::decode(saved);
    auto decodePaper = [&](const QByteArray& bytes) {
        return working ? pages::decodeToSize(bytes, QSize(working->width(), working->height()))
                       : pages::decodeFitted(bytes, PaintArea->size());
    };
    // The page's bytes without the line ends around them; untrimmed if that fails.
    PicturePtr paper = decodePaper(modColoringbook::trimPage(page));
    if (!paper)
        paper = decodePaper(page);

    mPict = working;
    if (paper) {
        oPict = paper->copy();
        if (!working)
            mPict = paper->copy();
        pPict = paper;
        if (mFiller) {
            mFiller->MakeBW(oPict, 3);
            mFiller->MakeBorder(pPict);
            mFiller->MakeBorder(oPict);
            if (!working)
                mFiller->MakeBorder(mPict);
        }
    } else {
        oPict.reset();
    }
    mBigMap.reset();
    UpdateBigMap();
    PaintArea->update();
}

void frmMain::saveTempImage()
{
    if (iImageArray < 0 || !mPict || iImageArray >= ImageTempArray.size())
        return;
    // Kept colouring is held in memory; a light compression keeps page steps quick.
    const QByteArray png = mPict->toPng(90);
    if (!png.isEmpty())
        ImageTempArray[iImageArray] = png;
}

void frmMain::clearTempImage()
{
    if (iImageArray < 0)
        iImageArray = 0;
    if (iImageArray < ImageTempArray.size())
        ImageTempArray[iImageArray].clear();
}

// The open book: its pages, the colouring kept for each page, and showing a page.
#include "colouring/ColouringDocument.h"

#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"
#include "colouring/Filler.h"

namespace {
// zlib level 1: a coloured page at 4K keeps in about half a megabyte and encodes quickly.
constexpr int kKeptPngQuality = 85;
} // namespace

bool ColouringDocument::openPages(const QList<QByteArray>& pages)
{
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

QRect ColouringDocument::pageArea() const
{
    return mBigMap ? mBigMap->image().rect() : mPict ? mPict->image().rect() : QRect();
}

QRect ColouringDocument::LoadImageFromArray(int index)
{
    index = qMax(index, 0);
    const QByteArray page = ImageArray.value(index);
    const QByteArray saved = modColoringbook::trimPage(ImageTempArray.value(index));
    return showPage(page, saved);
}

QRect ColouringDocument::showPage(const QByteArray& page, const QByteArray& saved)
{
    const QRect before = pageArea();
    resetUndo();
    // The page shown is let go before the next one is decoded: all four are replaced below
    // whatever happens, and holding both pages at once would double the peak memory.
    mPict.reset();
    oPict.reset();
    pPict.reset();
    mBigMap.reset();
    // Kept colouring is shown as it was kept; the mask and paper take its very size.
    const PicturePtr working = saved.isEmpty() ? nullptr : pages::decode(saved);
    auto decodePaper = [&](const QByteArray& bytes) {
        return working ? pages::decodeToSize(bytes, QSize(working->width(), working->height()))
                       : pages::decodeFitted(bytes, canvasSize);
    };
    // The page's bytes without the line ends around them; untrimmed if that fails.
    PicturePtr paper = decodePaper(modColoringbook::trimPage(page));
    if (!paper)
        paper = decodePaper(page);

    mPict = working;
    if (paper) {
        oPict = paper->copy();
        mFiller->MakeBW(oPict, 3);
        mFiller->MakeBorder(paper);
        mFiller->MakeBorder(oPict);
        pPict = paper;
        if (!working)
            mPict = paper->copy(); // the paper with its frame is the page uncoloured
    } else {
        oPict.reset();
        pPict.reset();
        mPict.reset();
    }
    UpdateBigMap();
    m_pageChanged = false;
    return before | pageArea();
}

QRect ColouringDocument::goBack()
{
    saveTempImage();
    resetUndo();
    if (--iImageArray < 0)
        iImageArray = int(ImageArray.size()) - 1;
    const QRect changed = LoadImageFromArray(iImageArray);
    resetUndo();
    return changed;
}

QRect ColouringDocument::goForward()
{
    saveTempImage();
    resetUndo();
    if (++iImageArray > int(ImageArray.size()) - 1)
        iImageArray = 0;
    const QRect changed = LoadImageFromArray(iImageArray);
    resetUndo();
    return changed;
}

QRect ColouringDocument::doClear()
{
    // The page as coloured stays for one undo step: one click on the broom loses nothing.
    const QImage coloured = mBigMap ? mBigMap->image() : QImage();
    clearTempImage();
    const QRect changed = LoadImageFromArray(iImageArray);
    if (!coloured.isNull() && mBigMap && mBigMap->image().size() == coloured.size())
        pUndo = UndoStep::of(coloured.rect(), coloured);
    return changed;
}

void ColouringDocument::saveTempImage()
{
    if (iImageArray < 0 || !mPict || iImageArray >= ImageTempArray.size())
        return;
    // Only a page that changed since it was shown needs keeping again.
    if (!m_pageChanged)
        return;
    const QByteArray png = mPict->toPng(kKeptPngQuality);
    if (!png.isEmpty()) {
        ImageTempArray[iImageArray] = png;
        m_pageChanged = false;
    }
}

void ColouringDocument::clearTempImage()
{
    if (iImageArray < 0)
        iImageArray = 0;
    if (iImageArray < ImageTempArray.size())
        ImageTempArray[iImageArray].clear();
    m_pageChanged = false;
}

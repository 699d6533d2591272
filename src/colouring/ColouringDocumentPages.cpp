// The open book: its pages, the colouring kept for each page, and showing a page.
#include "colouring/ColouringDocument.h"

#include "books/BookFiles.h"
#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"
#include "colouring/Filler.h"

#include <cstring>
#include <future>
#include <system_error>

namespace {
// zlib level 1: a coloured page at 4K keeps in about half a megabyte and encodes quickly.
constexpr int kKeptPngQuality = 85;
} // namespace

bool ColouringDocument::openPages(const QList<QByteArray>& pages)
{
    // A file that gives no page to show changes nothing: the open book, its colouring and
    // undo stay.
    if (!modColoringbook::hasShowablePage(pages))
        return false;
    ImageArray = pages;
    ImageTempArray = QList<QByteArray>(pages.size());
    iImageArray = 0;
    LoadImageFromArray(0);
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

bool ColouringDocument::openPicture(const QByteArray& bytes)
{
    const PicturePtr paper = decodePaper(bytes, nullptr);
    if (!paper)
        return false;
    ImageArray = {bytes};
    ImageTempArray = {QByteArray()};
    iImageArray = 0;
    install(nullptr, paper);
    return true;
}

PicturePtr ColouringDocument::decodePaper(const QByteArray& page, const PicturePtr& working)
{
    // Kept colouring is shown as it was kept; the mask and paper take its very size.
    auto decode = [&](const QByteArray& bytes) {
        return working ? pages::decodeToSize(bytes, QSize(working->width(), working->height()), &m_problem)
                       : pages::decodeFitted(bytes, canvasSize, &m_problem);
    };
    // The page's bytes without the line ends around them; untrimmed if that fails.
    m_problem = pages::PageProblem::None;
    PicturePtr paper = decode(modColoringbook::trimPage(page));
    if (!paper && m_problem != pages::PageProblem::TooLarge)
        paper = decode(page);
    if (paper)
        m_problem = pages::PageProblem::None;
    return paper;
}

QRect ColouringDocument::showPage(const QByteArray& page, const QByteArray& saved)
{
    const QRect before = pageArea();
    // The page shown is let go before the next one is decoded, its undo steps too: all are
    // replaced whatever happens, and holding both pages at once would double the peak memory.
    resetUndo();
    mPict.reset();
    oPict.reset();
    pPict.reset();
    mBigMap.reset();
    const PicturePtr working = saved.isEmpty() ? nullptr : pages::decode(saved);
    return before | install(working, decodePaper(page, working));
}

QRect ColouringDocument::install(const PicturePtr& working, const PicturePtr& paper)
{
    const QRect before = pageArea();
    resetUndo();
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
    const int last = int(ImageArray.size()) - 1;
    return stepTo(iImageArray - 1 < 0 ? last : iImageArray - 1);
}

QRect ColouringDocument::goForward()
{
    const int last = int(ImageArray.size()) - 1;
    return stepTo(iImageArray + 1 > last ? 0 : iImageArray + 1);
}

// The page left is kept, encoded on a thread of its own while the next page is decoded here:
// a step costs the longer of the two, not both.
QRect ColouringDocument::stepTo(int index)
{
    const int left = iImageArray;
    std::future<QByteArray> keeping;
    if (index != left && m_pageChanged && mPict && left >= 0 && left < ImageTempArray.size()) {
        try {
            keeping = std::async(std::launch::async, [picture = mPict] { return picture->toPng(kKeptPngQuality); });
        } catch (const std::system_error&) {
            // No thread to be had: kept here, before the step.
        }
    }
    if (!keeping.valid())
        saveTempImage();
    iImageArray = index;
    const QRect changed = LoadImageFromArray(index);
    if (keeping.valid()) {
        const QByteArray png = keeping.get();
        if (!png.isEmpty())
            ImageTempArray[left] = png;
    }
    return changed;
}

namespace {
// Whether two pictures of one size show the same colours (alpha aside).
bool sameColours(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.depth() != 32 || b.depth() != 32)
        return false;
    const size_t bytes = size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(ra, rb, bytes) == 0)
            continue;
        for (int x = 0; x < a.width(); ++x)
            if (colour::of(ra[x]) != colour::of(rb[x]))
                return false;
    }
    return true;
}
} // namespace

QRect ColouringDocument::doClear()
{
    const bool coloured = m_pageChanged || !ImageTempArray.value(iImageArray).isEmpty();
    clearTempImage();
    if (!hasPicture() || !pPict || !mBigMap || pPict->image().size() != mPict->image().size())
        return LoadImageFromArray(iImageArray);
    // A page that shows its paper already (never coloured, cleared before, or undone back to
    // it) changes nothing: undo and redo stay as they were.
    if (!coloured || sameColours(mBigMap->image(), pPict->image()))
        return {};
    // The paper with its frame is the page uncoloured, at the size it is shown. The page as
    // coloured stays for one undo step: one click on the broom loses nothing.
    resetUndo();
    const QImage before = mBigMap->image();
    mPict = pPict->copy();
    mBigMap.reset();
    UpdateBigMap();
    if (mBigMap)
        pUndo = UndoStep::of(before.rect(), before);
    m_pageChanged = false;
    return before.rect() | pageArea();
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

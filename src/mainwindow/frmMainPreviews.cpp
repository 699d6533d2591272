// The tool preview under the colour buttons: the crayon or the bucket in the current
// colour, or the current stamp. Previews are kept as pictures and drawn by the area's
// paint handler, so they survive every expose.
#include "mainwindow/frmMain.h"

#include "colouring/Filler.h"
#include "platform/Widgets.h"
#include "resources/ToolPictures.h"

#include <QPainter>

namespace {
constexpr int kPreviewWidth = 100;
constexpr int kPreviewHeight = 190;
} // namespace

// Does nothing when the test pixel already has colour c, which saves refilling on a repeated pick.
// Otherwise it fills each seed's region with c through FillNew4, using the o picture as mask and
// the multi picture as paper. bOverride is set only for the span of these fills.
void frmMain::reColorTool(const PicturePtr& tool, const PicturePtr& fillMask, const PicturePtr& paper, Colour c,
                          QPoint test, std::initializer_list<QPoint> seeds)
{
    Filler* mFiller = m_doc.mFiller.get();
    if (!tool || !mFiller || !fillMask || !paper)
        return;
    if (!tool->image().rect().contains(test) || colour::of(tool->constScanLine(test.y())[test.x()]) == c)
        return;
    mFiller->bOverride = true;
    for (const QPoint& seed : seeds) {
        if (!tool->image().rect().contains(seed))
            continue;
        // The old colour is read at each seed just before its fill, so each region is replaced
        // from the colour it has at that moment.
        const Colour old = colour::of(tool->constScanLine(seed.y())[seed.x()]);
        mFiller->FillNew4(seed.x(), seed.y(), c, old, tool, fillMask, paper, 0);
    }
    mFiller->bOverride = false;
}

void frmMain::reColorCrayon(Colour c)
{
    // All crayon seeds lie on x = 48, and the first one doubles as the test pixel.
    reColorTool(mPictCrayon, oCrayon, multiCrayon, c, {48, 10},
                {{48, 10}, {48, 28}, {48, 51}, {48, 58}, {48, 69}, {48, 110}, {48, 167}, {48, 177}});
    UpdateCrayon();
    redrawPreview();
}

void frmMain::reColorBucket(Colour c)
{
    // The first seed, (48, 80), is also the test pixel.
    reColorTool(mPictBucket, oBucket, multiBucket, c, {48, 80}, {{48, 80}, {48, 165}, {88, 150}});
    UpdateBucket();
    redrawPreview();
}

// The preview is made once, at 100×190, and gets its mask only then. If the image cannot be made,
// the preview stays null and the next call tries again. The tool is scaled to fill the whole
// preview.
void frmMain::updatePreview(PicturePtr& preview, const PicturePtr& tool, const PicturePtr& maskItem)
{
    if (!tool)
        return;
    if (!preview) {
        auto made = Picture::create(kPreviewWidth, kPreviewHeight);
        if (made->image().isNull()) {
            reportNoMemoryLater();
            return;
        }
        if (maskItem)
            made->setMask(maskItem->copy());
        preview = made;
    }
    QPainter painter(&preview->image());
    painter.drawImage(QRect(0, 0, kPreviewWidth, kPreviewHeight), tool->image());
}

void frmMain::UpdateCrayon()
{
    updatePreview(mCrayon, mPictCrayon, resources::CrayonMask());
}

void frmMain::UpdateBucket()
{
    updatePreview(mBucket, mPictBucket, resources::BucketMask());
}

// Clearing the flag makes paintPreview show the crayon or bucket again instead of the stamp.
void frmMain::redrawPreview()
{
    m_previewIsStamp = false;
    CrayonArea->repaint();
}

// The stamp image wins while the flag is set. Otherwise the current tool's preview is made on
// first need, and other tools draw nothing.
void frmMain::paintPreview(QPainter& painter)
{
    if (m_previewIsStamp) {
        painter.drawImage(QPoint(0, 0), m_stampPreview);
        return;
    }
    PicturePtr* preview = nullptr;
    if (m_doc.tool == Tool::Crayon) {
        if (!mCrayon)
            UpdateCrayon();
        preview = &mCrayon;
    } else if (m_doc.tool == Tool::Bucket) {
        if (!mBucket)
            UpdateBucket();
        preview = &mBucket;
    }
    if (preview && *preview)
        painter.drawImage(QPoint(0, 0), (*preview)->toDisplayImage());
}

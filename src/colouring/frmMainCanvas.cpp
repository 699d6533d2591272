// The canvas: one painting step per press, crayon discs on drags, the display copy that
// the canvas shows, and the one step of undo and redo.
#include "mainwindow/frmMain.h"

#include "colouring/Filler.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

#include <QPainter>
#include <QTimer>
#include <cstring>

namespace {
constexpr int kBucketBorder = 3;

QRect discRect(int x, int y, int r)
{
    return QRect(x - r, y - r, 2 * r + 1, 2 * r + 1);
}

bool inside(const PicturePtr& picture, int x, int y)
{
    return x >= 0 && y >= 0 && x < picture->width() && y < picture->height();
}
} // namespace

bool frmMain::PaintArea_MouseDown(int x, int y)
{
    addUndo();
    if (!mPict || !oPict)
        return true;

    QRect changed;
    if (bBucket) {
        // Off the picture is treated as a line: nothing to fill there.
        if (!inside(oPict, x, y) || !inside(mPict, x, y))
            return false;
        const Colour maskPixel = colour::of(oPict->constScanLine(y)[x]);
        if (maskPixel == mColor || maskPixel == colour::black)
            return false;
        const Colour old = colour::of(mPict->constScanLine(y)[x]);
        mFiller->FillNew4(x, y, mColor, old, mPict, oPict, pPict, kBucketBorder);
        changed = mFiller->lastFillBounds();
    } else if (bStamp) {
        const int slot = modProgramSpecific::iStamp + 1;
        changed = drawStamp(x, y, mPict, modProgramSpecific::pStamps[slot], modProgramSpecific::pMasks[slot], iStampSize);
    } else {
        mFiller->Paint(x, y, mColor, mPict, oPict, iRad);
        changed = discRect(x, y, iRad);
    }
    UpdateBigMap(changed);
    if (mBigMap && !changed.isEmpty())
        PaintArea->repaint(changed);
    PlaySongNote();
    return true;
}

void frmMain::PaintArea_MouseDrag(int x, int y)
{
    if (!mPict || !oPict || !bCrayon)
        return;
    mFiller->Paint(x, y, mColor, mPict, oPict, iRad);
    const QRect changed = discRect(x, y, iRad);
    UpdateBigMap(changed);
    if (mBigMap)
        PaintArea->repaint(changed);
}

void frmMain::PaintArea_MouseUp(int, int)
{
}

void frmMain::paintCanvas(QPainter& painter, const QRect&)
{
    if (!mBigMap)
        UpdateBigMap();
    if (mBigMap)
        painter.drawImage(QPoint(0, 0), mBigMap->image());
}

void frmMain::UpdateBigMap()
{
    if (mPict)
        UpdateBigMap(mPict->image().rect());
}

void frmMain::UpdateBigMap(const QRect& changed)
{
    if (!mPict)
        return;
    if (!mBigMap) {
        auto made = Picture::create(mPict->width(), mPict->height());
        if (made->image().isNull() || made->width() != mPict->width() || made->height() != mPict->height()) {
            reportNoMemoryLater();
            return;
        }
        mBigMap = made;
        UpdateBigMap(); // a new copy takes the whole picture
        return;
    }
    if (mBigMap == mPict)
        return; // after undo or redo they are one picture
    if (mBigMap->width() != mPict->width() || mBigMap->height() != mPict->height()) {
        QPainter painter(&mBigMap->image());
        painter.drawImage(mBigMap->image().rect(), mPict->image());
        return;
    }
    const QRect area = mPict->image().rect() & changed;
    if (area.isEmpty())
        return;
    const size_t bytes = size_t(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(mBigMap->scanLine(y) + area.left(), mPict->constScanLine(y) + area.left(), bytes);
}

void frmMain::reportNoMemoryLater()
{
    // Never from inside a paint handler: the message is posted, and only once at a time.
    if (m_memoryMessagePending)
        return;
    m_memoryMessagePending = true;
    QTimer::singleShot(0, this, [this] {
        m_memoryMessagePending = false;
        platform::services().messageBox(QStringLiteral("Insufficient Memory."));
    });
}

namespace {
PicturePtr snapshotOf(const PicturePtr& picture)
{
    if (!picture)
        return nullptr;
    auto copy = std::make_shared<Picture>(picture->image().copy());
    return copy->isNull() ? nullptr : copy;
}
} // namespace

void frmMain::addUndo()
{
    if (PicturePtr snapshot = snapshotOf(mBigMap))
        pUndo = snapshot;
}

void frmMain::addRedo()
{
    if (PicturePtr snapshot = snapshotOf(mBigMap))
        pRedo = snapshot;
}

void frmMain::restoreSnapshot(PicturePtr& snapshot, PicturePtr& opposite)
{
    if (snapshot) {
        // The present picture becomes the opposite step; the snapshot itself becomes the
        // working picture and the display copy, without a copy.
        if (PicturePtr present = snapshotOf(mBigMap))
            opposite = present;
        mPict = snapshot;
        mBigMap = snapshot;
        PaintArea->repaint();
    }
    snapshot.reset();
}

void frmMain::loadUndo()
{
    restoreSnapshot(pUndo, pRedo);
}

void frmMain::loadRedo()
{
    restoreSnapshot(pRedo, pUndo);
}

void frmMain::resetUndo()
{
    pUndo.reset();
    pRedo.reset();
}

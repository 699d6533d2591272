// Painting steps, the display copy and one step of undo and redo.
#include "colouring/ColouringDocument.h"

#include "colouring/Filler.h"
#include "colouring/StampDrawing.h"

#include <cmath>
#include <cstring>

namespace {
constexpr int kBucketBorder = 3;

bool inside(const PicturePtr& picture, int x, int y)
{
    return x >= 0 && y >= 0 && x < picture->width() && y < picture->height();
}
} // namespace

ColouringDocument::ColouringDocument()
    : mFiller(std::make_shared<Filler>())
{
}

ColouringDocument::~ColouringDocument() = default;

bool ColouringDocument::joinsLastPress(QPoint at, std::optional<qint64> time) const
{
    if (!time || !m_lastPress || m_lastPress->tool != tool)
        return false;
    const qint64 since = *time - m_lastPress->time;
    return since >= 0 && since <= doubleClickInterval && std::abs(at.x() - m_lastPress->at.x()) <= doubleClickDistance
        && std::abs(at.y() - m_lastPress->at.y()) <= doubleClickDistance;
}

ColouringDocument::Press ColouringDocument::press(int x, int y, std::optional<qint64> time)
{
    settle();
    // A double-click is one gesture whatever its second press changes (a stamp's soft edge
    // darkens, a textured fill speckles again): one undo goes back to before the first.
    const bool joins = joinsLastPress(QPoint(x, y), time);
    LastPress gesture = joins ? *m_lastPress : LastPress{tool, QPoint(x, y), 0, false};
    m_lastPress.reset();
    m_strokeKept = gesture.keptStep;
    m_lastPoint = QPoint(x, y);
    Press result;
    if (!hasPicture())
        return result;
    auto remember = [&](bool stepKept) {
        if (!time)
            return;
        gesture.time = *time;
        gesture.keptStep = gesture.keptStep || stepKept;
        m_lastPress = gesture;
    };

    QRect changed;
    switch (tool) {
    case Tool::Bucket: {
        // Off the picture is treated as a line: nothing to fill there.
        if (!inside(oPict, x, y) || !inside(mPict, x, y)) {
            result.gesture = false;
            remember(false);
            return result;
        }
        const Colour maskPixel = colour::of(oPict->constScanLine(y)[x]);
        if (maskPixel == mColor || maskPixel == colour::black) {
            result.gesture = false;
            remember(false);
            return result;
        }
        const Colour old = colour::of(mPict->constScanLine(y)[x]);
        mFiller->FillNew4(x, y, mColor, old, mPict, oPict, pPict, kBucketBorder);
        changed = mFiller->lastFillBounds();
        break;
    }
    case Tool::Stamp:
        changed = stamps::draw(x, y, *mPict, stamp, stampMask, iStampSize, iStampRotate);
        break;
    case Tool::Crayon:
        changed = dab(QPoint(x, y));
        break;
    }
    result.playsNote = true;
    const bool stepKept = commit(changed);
    if (stepKept)
        result.changed = changed;
    remember(stepKept);
    return result;
}

QRect ColouringDocument::drag(int x, int y)
{
    if (!hasPicture() || tool != Tool::Crayon)
        return {};
    settle();
    // A fast stroke is still a line: dabs at most half the radius apart.
    const QPoint from = m_lastPoint;
    const QPoint to(x, y);
    m_lastPoint = to;
    const double length = std::hypot(double(to.x() - from.x()), double(to.y() - from.y()));
    const double spacing = std::max(1.0, iRad / 2.0);
    const int steps = std::max(1, int(std::ceil(length / spacing)));
    QRect changed;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        changed |= dab(QPoint(int(std::lround(from.x() + (to.x() - from.x()) * t)),
                              int(std::lround(from.y() + (to.y() - from.y()) * t))));
    }
    return commit(changed) ? changed : QRect();
}

QRect ColouringDocument::dab(QPoint at)
{
    mFiller->Paint(at.x(), at.y(), mColor, mPict, oPict, iRad);
    return QRect(at.x() - iRad, at.y() - iRad, 2 * iRad + 1, 2 * iRad + 1) & mPict->image().rect();
}

bool ColouringDocument::commit(QRect rect)
{
    if (!mPict)
        return false;
    if (!mBigMap || mBigMap->image().size() != mPict->image().size()) {
        UpdateBigMap();
        m_pageChanged = true;
        return true;
    }
    rect &= mPict->image().rect();
    if (rect.isEmpty())
        return false;

    QImage& shown = mBigMap->image();
    // A change over most of the page keeps the whole page for undo: no copying at all.
    if (2 * qint64(rect.width()) * rect.height() >= qint64(shown.width()) * shown.height()
        && shown.format() == mPict->image().format() && shown.bytesPerLine() == mPict->image().bytesPerLine())
        return commitWholePage(rect);

    // One pass a row: keep what the display copy showed, see whether the row changed, bring
    // it up to date. The rows stay in the cache between the three.
    QImage before(rect.size(), shown.format());
    const bool kept = !before.isNull();
    const size_t bytes = size_t(rect.width()) * 4;
    bool differs = false;
    for (int row = 0; row < rect.height(); ++row) {
        uchar* display = shown.scanLine(rect.y() + row) + size_t(rect.x()) * 4;
        const uchar* working = mPict->image().constScanLine(rect.y() + row) + size_t(rect.x()) * 4;
        if (kept)
            std::memcpy(before.scanLine(row), display, bytes);
        if (!differs && std::memcmp(display, working, bytes) != 0)
            differs = true;
        std::memcpy(display, working, bytes);
    }
    if (!differs)
        return false; // a press that changed nothing leaves undo and redo as they were
    m_pageChanged = true;
    if (kept)
        keepForUndo(rect, std::move(before));
    return true;
}

// A change over most of the page (a fill of the background): rather than copying the display
// into a new undo picture and the working picture over the display, the display's own pixels
// become the undo step and the display takes the working picture's pixels.
bool ColouringDocument::commitWholePage(QRect changed)
{
    QImage& shown = mBigMap->image();
    const QImage& working = mPict->image();
    const size_t bytes = size_t(changed.width()) * 4;
    bool differs = false;
    for (int y = changed.top(); y <= changed.bottom() && !differs; ++y)
        differs = std::memcmp(shown.constScanLine(y) + size_t(changed.x()) * 4,
                              working.constScanLine(y) + size_t(changed.x()) * 4, bytes) != 0;
    if (!differs)
        return false; // a press that changed nothing leaves undo and redo as they were
    m_pageChanged = true;

    // The display shares the working picture's pixels until settle(): the copy that makes
    // it a picture of its own is taken after the change is on the screen. Either picture
    // copies them first if it is written while they are shared.
    const QRect whole = shown.rect();
    keepForUndo(whole, std::exchange(shown, working));
    return true;
}

void ColouringDocument::settle()
{
    if (needsSettling())
        mBigMap->image().detach();
}

void ColouringDocument::keepForUndo(QRect rect, QImage before)
{
    const QImage& shown = mBigMap->image();
    if (!pRedo.isEmpty()) {
        pRedo.coverChange(rect, before);
        pRedo.flattenIfLarger(shown);
    }
    if (m_strokeKept) {
        pUndo.coverChange(rect, before);
        pUndo.flattenIfLarger(shown);
    } else {
        // A new step: the page as it was before this press.
        pUndo = UndoStep::of(rect, std::move(before));
        m_strokeKept = true;
    }
}

void ColouringDocument::UpdateBigMap()
{
    if (mPict)
        UpdateBigMap(mPict->image().rect());
}

void ColouringDocument::UpdateBigMap(const QRect& changed)
{
    if (!mPict)
        return;
    if (!mBigMap || mBigMap->image().size() != mPict->image().size()) {
        auto made = std::make_shared<Picture>();
        made->image() = mPict->image().copy();
        if (made->isNull() || made->image().size() != mPict->image().size()) {
            m_memoryFailed = true;
            return;
        }
        mBigMap = made;
        return;
    }
    const QRect area = mPict->image().rect() & changed;
    if (!area.isEmpty())
        copyPixels(mBigMap->image(), area.topLeft(), mPict->image(), area);
}

PicturePtr ColouringDocument::printCopy() const
{
    if (!mBigMap)
        return nullptr;
    PicturePtr copy = mBigMap->copy();
    mFiller->removeBorder(copy);
    return copy;
}

bool ColouringDocument::takeMemoryFailure()
{
    return std::exchange(m_memoryFailed, false);
}

QRect ColouringDocument::restore(UndoStep& step, UndoStep& opposite)
{
    settle();
    if (step.isEmpty() || !mBigMap || !mPict || mPict->image().size() != mBigMap->image().size()) {
        step.clear();
        return {};
    }
    // The present page becomes the opposite step; the working picture follows the display.
    opposite = step.applyTo(mBigMap->image());
    const QRect changed = step.bounds();
    copyPixels(mPict->image(), changed.topLeft(), mBigMap->image(), changed);
    step.clear();
    m_strokeKept = false;
    m_lastPress.reset();
    m_pageChanged = true;
    return changed;
}

QRect ColouringDocument::loadUndo()
{
    return restore(pUndo, pRedo);
}

QRect ColouringDocument::loadRedo()
{
    return restore(pRedo, pUndo);
}

void ColouringDocument::resetUndo()
{
    pUndo.clear();
    pRedo.clear();
    m_strokeKept = false;
    m_lastPress.reset();
}

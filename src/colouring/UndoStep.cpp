/*
 * Keeps undo and redo steps as lists of pixel patches over a page. applyTo captures the page's
 * pixels under each patch before writeInto overwrites them, so the step it returns undoes its own
 * work. coverChange and flattenIfLarger keep the list correct and bounded as the page changes.
 */
#include "colouring/UndoStep.h"

#include <cstring>

void copyPixels(QImage& to, QPoint at, const QImage& from, QRect source)
{
    // Each row moves width times four bytes with no bounds check, so the rectangle must lie inside
    // both images.
    const size_t bytes = size_t(source.width()) * 4;
    for (int row = 0; row < source.height(); ++row)
        std::memcpy(to.scanLine(at.y() + row) + size_t(at.x()) * 4,
                    from.constScanLine(source.y() + row) + size_t(source.x()) * 4, bytes);
}

namespace {
QImage pixelsUnder(const QImage& page, QRect rect)
{
    QImage pixels(rect.size(), page.format());
    // A failed allocation leaves a null image, which is returned without copying.
    if (!pixels.isNull())
        copyPixels(pixels, {0, 0}, page, rect);
    return pixels;
}
} // namespace

QRect UndoStep::bounds() const
{
    QRect r;
    for (const Patch& p : m_patches)
        r |= p.rect;
    return r;
}

qint64 UndoStep::area() const
{
    qint64 a = 0;
    for (const Patch& p : m_patches)
        a += qint64(p.rect.width()) * p.rect.height();
    return a;
}

UndoStep UndoStep::of(QRect rect, QImage pixels)
{
    UndoStep step;
    if (!rect.isEmpty() && !pixels.isNull())
        step.m_patches.append({rect, std::move(pixels)});
    return step;
}

void UndoStep::coverChange(QRect rect, const QImage& before)
{
    if (rect.isEmpty() || before.isNull())
        return;
    // Under a patch that holds the whole rectangle it would never show: a step that already
    // keeps the page stays one patch instead of growing past the page with every press.
    for (const Patch& p : m_patches)
        if (p.rect.contains(rect))
            return;
    // Prepended because patches are written in order: placed first, it lies under every later
    // patch.
    m_patches.prepend({rect, before});
}

void UndoStep::writeInto(QImage& page) const
{
    const QRect whole = page.rect();
    for (const Patch& p : m_patches)
        if (whole.contains(p.rect))
            copyPixels(page, p.rect.topLeft(), p.pixels, p.pixels.rect());
}

UndoStep UndoStep::applyTo(QImage& page) const
{
    UndoStep present;
    const QRect whole = page.rect();
    for (const Patch& p : m_patches)
        if (whole.contains(p.rect))
            present.m_patches.append({p.rect, pixelsUnder(page, p.rect)});
    writeInto(page);
    return present;
}

void UndoStep::flattenIfLarger(const QImage& page)
{
    // A 100 by 100 page holds 10000 pixels, while two 80 by 80 patches hold 12800, so they become
    // one patch.
    if (m_patches.size() < 2 || area() <= qint64(page.width()) * page.height())
        return;
    QImage whole = page.copy();
    if (whole.isNull())
        return;
    writeInto(whole);
    m_patches = {{whole.rect(), std::move(whole)}};
}

#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Copies a rectangle of 32-bit pixels between pictures of one format, row by row; the
// rectangle lies inside both.
void copyPixels(QImage& to, QPoint at, const QImage& from, QRect source);

// One step of undo or redo: what the page looked like in the state the step brings back,
// kept only where that state differs from the page as it is now. Each patch is a rectangle
// of pixels; patches are written in order, so a later one wins where two overlap.
class UndoStep {
public:
    struct Patch {
        QRect rect;
        QImage pixels;
    };

    bool isEmpty() const { return m_patches.isEmpty(); }
    void clear() { m_patches.clear(); }
    const QList<Patch>& patches() const { return m_patches; }
    QRect bounds() const;
    qint64 area() const;

    // A new step holding one patch.
    static UndoStep of(QRect rect, QImage pixels);
    // The page is about to change inside `rect`, where it now holds `before`: the step keeps
    // bringing back its own state by restoring `before` there first, under its own patches.
    void coverChange(QRect rect, const QImage& before);
    // Writes the step into the page and returns the step that brings the present back, made
    // from the page's pixels under each patch before they were overwritten.
    UndoStep applyTo(QImage& page) const;
    // One page-sized patch instead of many, once the patches hold more than the page does.
    void flattenIfLarger(const QImage& page);

private:
    // Writes the patches into the page, in order.
    void writeInto(QImage& page) const;

    QList<Patch> m_patches;
};

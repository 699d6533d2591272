#pragma once

#include "platform/Picture.h"

#include <QPoint>
#include <QRect>

namespace stamps {

// The stamp and its mask as a size draws them: fitted into a box, then turned. The mask
// travels as the stamp's own mask.
struct PreparedStamp {
    PicturePtr picture;
    QPoint shift; // how far the turn moved the top-left corner back
};

// box 0 keeps the stored size. Without a mask a stamp is turned only when asked to.
PreparedStamp prepare(PicturePtr stamp, PicturePtr mask, int box, double angle, bool turnWithoutMask);

// Draws the stamp at a size (0 small, 1 as stored, 2 large) turned by the angle, centred on
// the point, into the target; returns the rectangle of the target it covered.
QRect draw(int x, int y, Picture& target, const PicturePtr& stamp, const PicturePtr& mask, int size, double angle);

} // namespace stamps

#pragma once

#include "platform/Picture.h"

// Turns pictures about their centre. The result is a new picture large enough for the
// whole turned source; what the source does not cover takes the background colour.
// Positive angles turn clockwise on screen. Turning a stamp and its mask by one angle gives
// pictures that match pixel for pixel.
namespace RotateEffect {
PicturePtr Apply(const Picture& source, double degrees, Colour background);
// The same keeping the source's transparency: the uncovered area is clear, so a soft edge
// blends with whatever the result is later drawn on. Like Apply, it leaves the mask out.
PicturePtr ApplyClear(const Picture& source, double degrees);
}

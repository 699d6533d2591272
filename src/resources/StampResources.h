#pragma once

#include "platform/Picture.h"

#include <array>

// The forty stamps: picture, mask and button thumbnail of each, numbered 01 to 40.
// Stamp01..Stamp09 load with their mask item drawn into their own mask; Stamp10..Stamp40
// carry no mask of their own. Each stamp also has a 256 x 256 drawing with its mask for the
// large size (StampNNLarge, StampNNLargeMask), drawn from the source rather than enlarged.
namespace resources {

#define TINTABEL_STAMP_ITEMS(NN)        \
    PicturePtr Stamp##NN();             \
    PicturePtr Stamp##NN##Mask();       \
    PicturePtr Stamp##NN##th();         \
    PicturePtr Stamp##NN##Large();      \
    PicturePtr Stamp##NN##LargeMask();

TINTABEL_STAMP_ITEMS(01) TINTABEL_STAMP_ITEMS(02) TINTABEL_STAMP_ITEMS(03) TINTABEL_STAMP_ITEMS(04)
TINTABEL_STAMP_ITEMS(05) TINTABEL_STAMP_ITEMS(06) TINTABEL_STAMP_ITEMS(07) TINTABEL_STAMP_ITEMS(08)
TINTABEL_STAMP_ITEMS(09) TINTABEL_STAMP_ITEMS(10) TINTABEL_STAMP_ITEMS(11) TINTABEL_STAMP_ITEMS(12)
TINTABEL_STAMP_ITEMS(13) TINTABEL_STAMP_ITEMS(14) TINTABEL_STAMP_ITEMS(15) TINTABEL_STAMP_ITEMS(16)
TINTABEL_STAMP_ITEMS(17) TINTABEL_STAMP_ITEMS(18) TINTABEL_STAMP_ITEMS(19) TINTABEL_STAMP_ITEMS(20)
TINTABEL_STAMP_ITEMS(21) TINTABEL_STAMP_ITEMS(22) TINTABEL_STAMP_ITEMS(23) TINTABEL_STAMP_ITEMS(24)
TINTABEL_STAMP_ITEMS(25) TINTABEL_STAMP_ITEMS(26) TINTABEL_STAMP_ITEMS(27) TINTABEL_STAMP_ITEMS(28)
TINTABEL_STAMP_ITEMS(29) TINTABEL_STAMP_ITEMS(30) TINTABEL_STAMP_ITEMS(31) TINTABEL_STAMP_ITEMS(32)
TINTABEL_STAMP_ITEMS(33) TINTABEL_STAMP_ITEMS(34) TINTABEL_STAMP_ITEMS(35) TINTABEL_STAMP_ITEMS(36)
TINTABEL_STAMP_ITEMS(37) TINTABEL_STAMP_ITEMS(38) TINTABEL_STAMP_ITEMS(39) TINTABEL_STAMP_ITEMS(40)

#undef TINTABEL_STAMP_ITEMS

// The accessors of one stamp, for callers that walk the stamps in order.
struct StampAccessors {
    PicturePtr (*picture)();
    PicturePtr (*mask)();
    PicturePtr (*thumbnail)();
    PicturePtr (*large)();
    PicturePtr (*largeMask)();
};
// Element i belongs to stamp i + 1 (Stamp01 first).
extern const std::array<StampAccessors, 40> stampAccessors;

// The large drawing of one stamp: picture and, when asked with a mask, its mask.
struct LargeStamp {
    PicturePtr picture;
    PicturePtr mask;
    explicit operator bool() const { return bool(picture); }
};

// The large drawing that stands for `stamp` through `mask`: found only when `stamp` is the
// picture that a stamp item handed out and `mask` is that stamp's mask item's picture (or
// null, then the large picture comes without mask). Anything else, a picture made
// elsewhere or a stamp paired with another stamp's mask, or a large file that is missing,
// gives nothing, and the caller fits `stamp` itself.
LargeStamp largeStampOf(const PicturePtr& stamp, const PicturePtr& mask);

} // namespace resources

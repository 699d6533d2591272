#pragma once

#include "platform/Picture.h"

#include <array>

// The forty stamps: picture, mask and button thumbnail of each, numbered 01 to 40.
// Stamp01..Stamp09 load with their mask item drawn into their own mask; Stamp10..Stamp40
// carry no mask of their own.
namespace resources {

#define TINTABEL_STAMP_ITEMS(NN) \
    PicturePtr Stamp##NN();      \
    PicturePtr Stamp##NN##Mask(); \
    PicturePtr Stamp##NN##th();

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

// The three accessors of one stamp, for callers that walk the stamps in order.
struct StampAccessors {
    PicturePtr (*picture)();
    PicturePtr (*mask)();
    PicturePtr (*thumbnail)();
};
// Element i belongs to stamp i + 1 (Stamp01 first).
extern const std::array<StampAccessors, 40> stampAccessors;

} // namespace resources

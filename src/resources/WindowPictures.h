#pragma once

#include "platform/Picture.h"

// Pictures of the windows, menus and toolbar, and the crayon size pictures.
namespace resources {
PicturePtr programsplash();
PicturePtr programbanner();
PicturePtr SymbolInformation();
PicturePtr SymbolHelp();
PicturePtr v_1_0907();
PicturePtr v_1_0709();
PicturePtr v_1_0608();
PicturePtr v_1_0610();
PicturePtr v_1_0609();
PicturePtr v_1_0809();
PicturePtr v_1_0904();
PicturePtr v_1_0413();
PicturePtr paintbucket32();
// The stamp tool's toolbar picture; the crayon sizes have pictures of their own.
PicturePtr rubberStamp();
PicturePtr ColorWheel();
PicturePtr v_1_1007();
PicturePtr v_1_07091();
PicturePtr v_1_0801();
PicturePtr v_1_09071();
PicturePtr v_1_0201();
PicturePtr v_1_03081();
PicturePtr size0();
PicturePtr size1();
PicturePtr size2();
PicturePtr size3();
PicturePtr size4();
// Companions: called only by their masked items.
PicturePtr paintbucket32Mask();
PicturePtr rubberStampMask();
PicturePtr ColorWheelMask();
PicturePtr v_1_1007Mask();
PicturePtr v_1_0709Mask();
PicturePtr v_1_0801Mask();
PicturePtr v_1_0907Mask();
PicturePtr v_1_0201Mask();
PicturePtr v_1_0308Mask1();
} // namespace resources

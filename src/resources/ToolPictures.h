#pragma once

#include "platform/Picture.h"

// The crayon and bucket tool pictures with their masks and shading, and the icons of
// further menu items, the stamp rotation buttons, the Open Book buttons and the
// textured-fill swatch.
namespace resources {
// Tool pictures, 100 x 190. The masked ones carry their mask companion.
PicturePtr Crayon();
PicturePtr CrayonMask();
PicturePtr CrayonMultiply();
PicturePtr Bucket();
PicturePtr BucketMask();
PicturePtr BucketMultiply();

// Menu icons.
PicturePtr v_1_02011();
PicturePtr v_1_03101();
PicturePtr v_1_10091();
PicturePtr v_1_08011();
// Toolbar icon of the crayon tool.
PicturePtr crayons();
// Stamp rotation buttons.
PicturePtr v_1_0806();
PicturePtr v_1_0808();
// Swatch of the textured fill mode, 32 x 32.
PicturePtr Textured();
// Open Book window buttons.
PicturePtr v_1_0901();
PicturePtr v_1_0902();
PicturePtr v_1_0906();

// Companions: called only by their masked items.
PicturePtr v_1_0201Mask1();
PicturePtr v_1_0310Mask1();
PicturePtr v_1_1009Mask1();
PicturePtr v_1_0801Mask1();
PicturePtr crayonsMask();
PicturePtr v_1_0901Mask();
PicturePtr v_1_0902Mask();
PicturePtr v_1_0906Mask();
} // namespace resources

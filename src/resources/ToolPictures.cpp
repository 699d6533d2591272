/*
 * Defines the tool pictures, menu icons and button pictures. Plain ones wrap a picture item, and
 * masked ones a masked item whose companion accessor's picture is drawn into the mask after
 * loading. Stringizing gives the file name: MASKED_ITEM(Crayon, CrayonMask) reads "Crayon.png" and
 * draws CrayonMask() into it.
 */
#include "resources/ToolPictures.h"

#include "resources/ResourceItem.h"

namespace resources {

#define PICTURE_ITEM(name) \
    PicturePtr name() { static PictureItem item(QStringLiteral(#name ".png")); return item.get(); }
// The companion is passed as a function pointer, so it is asked for only when the masked picture
// itself has loaded.
#define MASKED_ITEM(name, companion) \
    PicturePtr name() { static MaskedPictureItem item(QStringLiteral(#name ".png"), &companion); return item.get(); }

PICTURE_ITEM(CrayonMask)
PICTURE_ITEM(CrayonMultiply)
PICTURE_ITEM(BucketMask)
PICTURE_ITEM(BucketMultiply)
PICTURE_ITEM(v_1_0806)
PICTURE_ITEM(v_1_0808)
PICTURE_ITEM(Textured)

PICTURE_ITEM(v_1_0201Mask1)
PICTURE_ITEM(v_1_0310Mask1)
PICTURE_ITEM(v_1_1009Mask1)
PICTURE_ITEM(v_1_0801Mask1)
PICTURE_ITEM(crayonsMask)
PICTURE_ITEM(v_1_0901Mask)
PICTURE_ITEM(v_1_0902Mask)
PICTURE_ITEM(v_1_0906Mask)

MASKED_ITEM(Crayon, CrayonMask)
MASKED_ITEM(Bucket, BucketMask)
MASKED_ITEM(v_1_02011, v_1_0201Mask1)
MASKED_ITEM(v_1_03101, v_1_0310Mask1)
MASKED_ITEM(v_1_10091, v_1_1009Mask1)
MASKED_ITEM(v_1_08011, v_1_0801Mask1)
MASKED_ITEM(crayons, crayonsMask)
MASKED_ITEM(v_1_0901, v_1_0901Mask)
MASKED_ITEM(v_1_0902, v_1_0902Mask)
MASKED_ITEM(v_1_0906, v_1_0906Mask)

} // namespace resources

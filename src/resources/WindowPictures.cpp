/*
 * Defines the window, menu, toolbar and crayon-size pictures as accessors over static picture
 * items. Unlike the other resource files, each macro takes the file name apart from the accessor
 * name, because some files cannot be identifiers and some accessors read a file with a different
 * name. Masked items draw their companion's picture into the mask once their own file has loaded.
 */
#include "resources/WindowPictures.h"

#include "resources/ResourceItem.h"

namespace resources {

// The file name is given separately: SymbolInformation reads "Symbol-Information.png", because a
// hyphen cannot appear in an identifier.
#define PICTURE_ITEM(name, file) \
    PicturePtr name() { static PictureItem item(QStringLiteral(file)); return item.get(); }
// The names need not match: v_1_03081 reads "v_1_0308.png" and takes v_1_0308Mask1 as its
// companion.
#define MASKED_ITEM(name, file, companion) \
    PicturePtr name() { static MaskedPictureItem item(QStringLiteral(file), &companion); return item.get(); }

// The file's extension is passed through as written, so the two banner pictures read ".jpg" files.
PICTURE_ITEM(programsplash, "programsplash.jpg")
PICTURE_ITEM(programbanner, "programbanner.jpg")
PICTURE_ITEM(SymbolInformation, "Symbol-Information.png")
PICTURE_ITEM(SymbolHelp, "Symbol-Help.png")
PICTURE_ITEM(v_1_0907, "v_1_0907.png")
PICTURE_ITEM(v_1_0709, "v_1_0709.png")
PICTURE_ITEM(v_1_0608, "v_1_0608.png")
PICTURE_ITEM(v_1_0610, "v_1_0610.png")
PICTURE_ITEM(v_1_0609, "v_1_0609.png")
PICTURE_ITEM(v_1_0809, "v_1_0809.png")
PICTURE_ITEM(v_1_0904, "v_1_0904.png")
PICTURE_ITEM(v_1_0413, "v_1_0413.png")
PICTURE_ITEM(size0, "size0.png")
PICTURE_ITEM(size1, "size1.png")
PICTURE_ITEM(size2, "size2.png")
PICTURE_ITEM(size3, "size3.png")
PICTURE_ITEM(size4, "size4.png")

PICTURE_ITEM(paintbucket32Mask, "paintbucket32Mask.png")
PICTURE_ITEM(rubberStampMask, "rubberStampMask.png")
PICTURE_ITEM(ColorWheelMask, "ColorWheelMask.png")
PICTURE_ITEM(v_1_1007Mask, "v_1_1007Mask.png")
PICTURE_ITEM(v_1_0709Mask, "v_1_0709Mask.png")
PICTURE_ITEM(v_1_0801Mask, "v_1_0801Mask.png")
PICTURE_ITEM(v_1_0907Mask, "v_1_0907Mask.png")
PICTURE_ITEM(v_1_0201Mask, "v_1_0201Mask.png")
PICTURE_ITEM(v_1_0308Mask1, "v_1_0308Mask1.png")

MASKED_ITEM(paintbucket32, "paintbucket32.png", paintbucket32Mask)
MASKED_ITEM(rubberStamp, "rubberStamp.png", rubberStampMask)
MASKED_ITEM(ColorWheel, "ColorWheel.png", ColorWheelMask)
MASKED_ITEM(v_1_1007, "v_1_1007.png", v_1_1007Mask)
MASKED_ITEM(v_1_07091, "v_1_07091.png", v_1_0709Mask)
MASKED_ITEM(v_1_0801, "v_1_0801.png", v_1_0801Mask)
MASKED_ITEM(v_1_09071, "v_1_09071.png", v_1_0907Mask)
MASKED_ITEM(v_1_0201, "v_1_0201.png", v_1_0201Mask)
MASKED_ITEM(v_1_03081, "v_1_0308.png", v_1_0308Mask1)

} // namespace resources

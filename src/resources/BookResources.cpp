/*
 * Each book function owns a static TextItem, so its file is read from the resources folder only on
 * the first call, and later calls return the bytes kept then.
 */
#include "resources/BookResources.h"

#include "resources/ResourceItem.h"

namespace resources {

#define BOOK_ITEM(name) \
    QByteArray name() { static TextItem item(QStringLiteral(#name ".cb")); return item.get(); }

BOOK_ITEM(CBAngels)
BOOK_ITEM(CBAnimals)
BOOK_ITEM(CBButterflies)
BOOK_ITEM(CBCute)
BOOK_ITEM(CBDragons)
BOOK_ITEM(CBEverydayThings)
BOOK_ITEM(CBFlowers)
BOOK_ITEM(CBFooddrink)
BOOK_ITEM(CBGroovy)
BOOK_ITEM(CBInsects)
BOOK_ITEM(CBPeople)
BOOK_ITEM(CBScribbles)
BOOK_ITEM(CBSpace)
BOOK_ITEM(CBStainedglass)
BOOK_ITEM(CBSymmetry)

#undef BOOK_ITEM

} // namespace resources

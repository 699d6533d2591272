/*
 * Defines the five accessors of each of forty stamps through macros and keeps a per-number record
 * of the stamp and mask pictures those accessors have handed out. largeStampOf uses that record to
 * match a picture back to its stamp by pointer identity, then asks that stamp's large accessors
 * through stampAccessors. A stamp is recognised only after its own accessor has returned a
 * non-null picture in this run. Stamp numbers must be two digits, so that the file names and the
 * 1##NN arithmetic line up.
 */
#include "resources/StampResources.h"

#include "resources/ResourceItem.h"

#include <array>

namespace resources {

namespace {
// The pictures that the stamp and mask items have handed out, by stamp number, so that a
// picture can be known for a shipped stamp without asking its item (and so a file) again.
// The items hold their pictures for the whole run, so these never dangle.
std::array<const Picture*, 41> handedStamps{};
// Both arrays have 41 slots so that a stamp number indexes them directly; slot 0 is never written,
// and a slot stays null until that accessor first returns a picture.
std::array<const Picture*, 41> handedMasks{};

// Records the raw pointer only for a non-null picture, so a failed load leaves the slot as it was,
// and returns `pic` unchanged to the accessor's caller; for example, Stamp08 passes 108 - 100 = 8.
PicturePtr noted(std::array<const Picture*, 41>& handed, int number, PicturePtr pic)
{
    if (pic)
        handed[size_t(number)] = pic.get();
    return pic;
}
} // namespace

// 1##NN - 100 reads "08" as 8, not as a bad octal literal.
// Mask, thumbnail and large drawing of one stamp: plain picture items.
#define STAMP_PLAIN_ITEMS(NN)                                                              \
    PicturePtr Stamp##NN##Mask()                                                           \
    {                                                                                      \
        static PictureItem item(QStringLiteral("Stamp" #NN "Mask.png"));                   \
        return noted(handedMasks, 1##NN - 100, item.get());                                \
    }                                                                                      \
    PicturePtr Stamp##NN##th()                                                             \
    {                                                                                      \
        static PictureItem item(QStringLiteral("Stamp" #NN "th.png"));                     \
        return item.get();                                                                 \
    }                                                                                      \
    PicturePtr Stamp##NN##Large()                                                          \
    {                                                                                      \
        static PictureItem item(QStringLiteral("Stamp" #NN "Large.png"));                  \
        return item.get();                                                                 \
    }                                                                                      \
    PicturePtr Stamp##NN##LargeMask()                                                      \
    {                                                                                      \
        static PictureItem item(QStringLiteral("Stamp" #NN "LargeMask.png"));              \
        return item.get();                                                                 \
    }

// Stamps 01..09 draw their mask item into their own mask as they load.
#define MASKED_STAMP(NN)                                                                   \
    STAMP_PLAIN_ITEMS(NN)                                                                  \
    PicturePtr Stamp##NN()                                                                 \
    {                                                                                      \
        static MaskedPictureItem item(QStringLiteral("Stamp" #NN ".png"), &Stamp##NN##Mask); \
        return noted(handedStamps, 1##NN - 100, item.get());                               \
    }

// Same as MASKED_STAMP except that the stamp loads as a plain picture item, so its mask accessor
// is not drawn into it; the mask is still recorded whenever its own accessor is called.
#define PLAIN_STAMP(NN)                                                                    \
    STAMP_PLAIN_ITEMS(NN)                                                                  \
    PicturePtr Stamp##NN()                                                                 \
    {                                                                                      \
        static PictureItem item(QStringLiteral("Stamp" #NN ".png"));                       \
        return noted(handedStamps, 1##NN - 100, item.get());                               \
    }

// Each expansion defines five accessors for one stamp, so these lines give all forty stamps.
MASKED_STAMP(01) MASKED_STAMP(02) MASKED_STAMP(03) MASKED_STAMP(04) MASKED_STAMP(05)
MASKED_STAMP(06) MASKED_STAMP(07) MASKED_STAMP(08) MASKED_STAMP(09)

PLAIN_STAMP(10) PLAIN_STAMP(11) PLAIN_STAMP(12) PLAIN_STAMP(13) PLAIN_STAMP(14)
PLAIN_STAMP(15) PLAIN_STAMP(16) PLAIN_STAMP(17) PLAIN_STAMP(18) PLAIN_STAMP(19)
PLAIN_STAMP(20) PLAIN_STAMP(21) PLAIN_STAMP(22) PLAIN_STAMP(23) PLAIN_STAMP(24)
PLAIN_STAMP(25) PLAIN_STAMP(26) PLAIN_STAMP(27) PLAIN_STAMP(28) PLAIN_STAMP(29)
PLAIN_STAMP(30) PLAIN_STAMP(31) PLAIN_STAMP(32) PLAIN_STAMP(33) PLAIN_STAMP(34)
PLAIN_STAMP(35) PLAIN_STAMP(36) PLAIN_STAMP(37) PLAIN_STAMP(38) PLAIN_STAMP(39)
PLAIN_STAMP(40)

#define ACCESSORS(NN) \
    StampAccessors{&Stamp##NN, &Stamp##NN##Mask, &Stamp##NN##th, &Stamp##NN##Large, &Stamp##NN##LargeMask}

const std::array<StampAccessors, 40> stampAccessors{
    ACCESSORS(01), ACCESSORS(02), ACCESSORS(03), ACCESSORS(04), ACCESSORS(05),
    ACCESSORS(06), ACCESSORS(07), ACCESSORS(08), ACCESSORS(09), ACCESSORS(10),
    ACCESSORS(11), ACCESSORS(12), ACCESSORS(13), ACCESSORS(14), ACCESSORS(15),
    ACCESSORS(16), ACCESSORS(17), ACCESSORS(18), ACCESSORS(19), ACCESSORS(20),
    ACCESSORS(21), ACCESSORS(22), ACCESSORS(23), ACCESSORS(24), ACCESSORS(25),
    ACCESSORS(26), ACCESSORS(27), ACCESSORS(28), ACCESSORS(29), ACCESSORS(30),
    ACCESSORS(31), ACCESSORS(32), ACCESSORS(33), ACCESSORS(34), ACCESSORS(35),
    ACCESSORS(36), ACCESSORS(37), ACCESSORS(38), ACCESSORS(39), ACCESSORS(40),
};

// Scans stamp numbers 1 to 40 in order, and the first number whose recorded picture is `stamp`
// decides the answer; no later number is tried.
LargeStamp largeStampOf(const PicturePtr& stamp, const PicturePtr& mask)
{
    // Needed before the scan, because unrecorded slots are null and a null `stamp` would otherwise
    // match the first stamp that never loaded.
    if (!stamp)
        return {};
    for (int n = 1; n <= 40; ++n) {
        // Compares addresses, not pixels, so a copy or a redrawn version of a stamp picture is not
        // found.
        if (handedStamps[size_t(n)] != stamp.get())
            continue;
        // A given mask must be the very picture this stamp's mask accessor handed out; another
        // stamp's mask, or a mask accessor never called, gives an empty result.
        if (mask && handedMasks[size_t(n)] != mask.get())
            return {};
        // Stamp numbers start at 1 and stampAccessors at 0: stamp 1 uses element 0.
        const StampAccessors& items = stampAccessors[size_t(n - 1)];
        // These calls may load the large files now; the large mask is asked for only when the
        // caller passed a mask.
        LargeStamp large{items.large(), mask ? items.largeMask() : nullptr};
        // A missing large picture, or a missing large mask when one was asked for, gives an empty
        // result, so the caller falls back to fitting the small stamp.
        if (!large.picture || (mask && !large.mask))
            return {};
        return large;
    }
    // Reached when no stamp accessor has handed out `stamp`.
    return {};
}

} // namespace resources

#include "colouring/Filler.h"

#include "colouring/FillerRows.h"

#include <algorithm>

using namespace filler_rows;

namespace {

// The three pictures of a fill read in step. When the mask and the paper cover the
// picture (the usual case) no position needs a bounds test; otherwise Checked adds them.
template <bool Checked>
struct Surfaces {
    Rows pic;
    ConstRows mask;
    ConstRows paper;
    int maskW, maskH, paperW, paperH;

    // Row pointers of one row, picked once per entry.
    struct Row {
        QRgb* pic;
        const QRgb* mask;  // null when the row lies outside the mask
        const QRgb* paper; // null when the row lies outside the paper
        int maskW, paperW;

        bool open(int x) const
        {
            if constexpr (Checked) {
                if (!mask || x >= maskW)
                    return false;
            }
            return (mask[x] & rgbMask) == rgbMask;
        }
        bool hasPaper(int x) const
        {
            if constexpr (Checked)
                return paper && x < paperW;
            return true;
        }
        // The colour a write would give; outside the paper the pixel keeps its own.
        Colour target(int x, Colour fill) const
        {
            if constexpr (Checked) {
                if (!hasPaper(x))
                    return colour::of(pic[x]);
            }
            const QRgb p = paper[x];
            if ((p & rgbMask) == rgbMask)
                return fill;
            return multiply(p, fill);
        }
    };

    Row row(int y) const
    {
        Row r{pic.row(y), nullptr, nullptr, maskW, paperW};
        if (!Checked || y < maskH)
            r.mask = mask.row(y);
        if (!Checked || y < paperH)
            r.paper = paper.row(y);
        return r;
    }
};

} // namespace

void Filler::FillNew4(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, const Picture& mask,
                      const Picture& paper, int border)
{
    mHeight = picture.height();
    if (x < 0 || x >= picture.width() || y < 0 || y >= picture.height())
        return;
    if (picture.image().depth() != 32 || mask.image().depth() != 32 || paper.image().depth() != 32)
        return;
    if (colour::of(picture.constScanLine(y)[x]) != (seedColour & rgbMask))
        return;
    const bool inMask = x < mask.width() && y < mask.height();
    if (!inMask || (mask.constScanLine(y)[x] & rgbMask) != rgbMask)
        return;
    if ((fillColour & rgbMask) == (seedColour & rgbMask))
        return;
    const bool covered = mask.width() >= picture.width() && mask.height() >= picture.height()
        && paper.width() >= picture.width() && paper.height() >= picture.height();
    if (covered)
        fillNew4<false>(x, y, fillColour & rgbMask, picture, mask, paper, border);
    else
        fillNew4<true>(x, y, fillColour & rgbMask, picture, mask, paper, border);
}

template <bool Checked>
void Filler::fillNew4(int x0, int y0, Colour fill, Picture& picture, const Picture& mask, const Picture& paper,
                      int border)
{
    Rows picRows(picture); // before the read-only rows: see Rows
    const Surfaces<Checked> s{picRows, ConstRows(mask), ConstRows(paper), mask.width(), mask.height(),
                              paper.width(), paper.height()};
    const int width = picture.width();
    // bFill() is true for every write unless the textured mode draws; ask it only then.
    const bool always = bOverride || iFillMode != 2;
    const bool rainbowMode = iFillMode == 1;

    // The colours this fill painted with before the current one (rainbow mode). A pixel
    // that already holds one of them counts as filled, as one holding the current colour
    // does: otherwise every change of colour would send the scans over the whole region
    // again, and a region that takes more than 100 entries would never finish.
    Colour earlier[8];
    int earlierCount = 0;
    // A refused write leaves a pixel open to later entries; a random source that refuses
    // (nearly) every write would keep the fill going, so a textured fill gives up after far
    // more entries than any real fill takes.
    const long long entryLimit = always ? -1 : 64LL * width * picture.height() + 4096;
    long long entries = 0;

    FillPush(y0, x0, x0, +1);
    FillPush(y0 + 1, x0, x0, -1);
    int rainbow = 0;
    while (mFillStackPtr > 0) {
        if (rainbowMode && ++rainbow == 100) {
            rainbow = 0;
            const Colour next = getNextRainbow();
            if (next != fill && earlierCount < 8 && std::find(earlier, earlier + earlierCount, fill) == earlier + earlierCount)
                earlier[earlierCount++] = fill;
            fill = next;
        }
        if (++entries == entryLimit) {
            mFillStackPtr = 0;
            break;
        }
        const FillEntry e = mFillStack[size_t(--mFillStackPtr)];
        const int row = e.row;
        const int x1 = e.left;
        const int x2 = e.right;
        const int d = e.dir;
        const auto r = s.row(row);
        QRgb* const pic = r.pic;

        // The scans stop at an open pixel that holds its target colour.
        auto filled = [&](int px, Colour t) {
            const Colour c = colour::of(pic[px]);
            if (c == t)
                return true;
            for (int k = 0; k < earlierCount; ++k)
                if (c == r.target(px, earlier[k]))
                    return true;
            return false;
        };
        auto write = [&](int px, Colour t) {
            if (Checked && !r.hasPaper(px))
                return;
            if (always || bFill())
                pic[px] = colour::opaque(t);
        };
        // Line pixels only, up to border pixels past c; open ones are passed over.
        auto bleed = [&](int c, int step) {
            for (int i = 1; i <= border; ++i) {
                const int px = c + step * i;
                if (px < 0 || px >= width)
                    continue;
                if (!r.open(px))
                    write(px, r.target(px, fill));
            }
        };

        // An empty entry is pushed after a right scan that ended on its first pixel. When
        // that pixel is a line pixel, the entry's left end touches the region only at a
        // corner, and scanning from it would leak diagonally into a neighbouring region:
        // such an entry is taken off the stack (and counted) but scans nothing.
        if (x2 < x1 && !s.row(row + d).open(x1))
            continue;

        int x = x1;
        while (x >= 0) {
            if (!r.open(x)) {
                write(x, r.target(x, fill));
                bleed(x, -1);
                break;
            }
            const Colour t = r.target(x, fill);
            if (filled(x, t))
                break;
            write(x, t);
            --x;
        }

        int l = x1;
        bool skip = true;
        if (x < x1) {
            l = x + 1;
            if (l < x1)
                FillPush(row + d, l, x1 - 1, -d);
            x = x1 + 1;
            skip = false;
        }
        for (;;) {
            if (skip) {
                // Passes line pixels that already hold their colour, writing each one, and
                // stops after writing the first open or differing pixel.
                ++x;
                while (x <= x2) {
                    const Colour t = r.target(x, fill);
                    const bool stop = r.open(x) || colour::of(pic[x]) != t;
                    write(x, t);
                    ++x;
                    if (stop)
                        break;
                }
                l = x;
                if (x > x2)
                    break;
            }
            skip = true;
            while (x < width) {
                if (!r.open(x)) {
                    write(x, r.target(x, fill));
                    bleed(x, +1);
                    break;
                }
                const Colour t = r.target(x, fill);
                if (filled(x, t))
                    break;
                write(x, t);
                ++x;
            }
            FillPush(row - d, l, x - 1, d);
            if (x > x2 + 1)
                FillPush(row + d, x2 + 1, x - 1, -d);
        }
    }
}

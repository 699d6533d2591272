#include "colouring/Filler.h"

#include "colouring/FillerRows.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Runs of the common case, several pixels a step: open pixels on white paper that do not
// yet hold the fill colour (a scan writes the colour over them), and pixels on white
// paper that already hold it (a skip passes them: a write there changes nothing). Each
// returns where the run ends; the caller takes the pixel there one at a time.
struct Runs {
    const QRgb* mask;
    const QRgb* paper;
    QRgb* pic;
    Colour fill;
    // The same columns of the row a run's entry will scan next, fetched ahead while the run
    // is painted.
    const QRgb* nextMask;
    const QRgb* nextPaper;
    const QRgb* nextPic;

    void prefetch(int x) const
    {
        __builtin_prefetch(nextMask + x);
        __builtin_prefetch(nextPaper + x);
        __builtin_prefetch(nextPic + x, 1);
    }

#if defined(__SSE2__)
    static __m128i load(const QRgb* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // One bit a lane: open, white paper, not yet the fill colour.
    int paintable(int x) const
    {
        const __m128i rgb = _mm_set1_epi32(int(rgbMask));
        const __m128i both = _mm_and_si128(_mm_and_si128(load(mask + x), load(paper + x)), rgb);
        const __m128i white = _mm_cmpeq_epi32(both, rgb);
        const __m128i same = _mm_cmpeq_epi32(_mm_and_si128(load(pic + x), rgb), _mm_set1_epi32(int(fill)));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(same, white)));
    }
    // One bit a lane: white paper and already the fill colour.
    int done(int x) const
    {
        const __m128i rgb = _mm_set1_epi32(int(rgbMask));
        const __m128i white = _mm_cmpeq_epi32(_mm_and_si128(load(paper + x), rgb), rgb);
        const __m128i same = _mm_cmpeq_epi32(_mm_and_si128(load(pic + x), rgb), _mm_set1_epi32(int(fill)));
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(same, white)));
    }
    void paint4(int x) const
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pic + x), _mm_set1_epi32(int(colour::opaque(fill))));
    }
#else
    int paintable(int x) const
    {
        int bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= int((mask[x + i] & paper[x + i] & rgbMask) == rgbMask && (pic[x + i] & rgbMask) != fill) << i;
        return bits;
    }
    int done(int x) const
    {
        int bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= int((paper[x + i] & rgbMask) == rgbMask && (pic[x + i] & rgbMask) == fill) << i;
        return bits;
    }
    void paint4(int x) const { std::fill_n(pic + x, 4, colour::opaque(fill)); }
#endif

    // Paints rightwards from x while the pixels are paintable, up to end (exclusive), eight
    // pixels a step, fetching the next row's columns once a cache line (16 pixels).
    int paintRight(int x, int end) const
    {
        for (; x + 8 <= end; x += 8) {
            const int bits = paintable(x) | paintable(x + 4) << 4;
            if (bits != 255) {
                const int n = __builtin_ctz(~bits); // paintable pixels before the first other one
                std::fill_n(pic + x, n, colour::opaque(fill));
                return x + n;
            }
            if ((x & 15) < 8)
                prefetch(x);
            paint4(x);
            paint4(x + 4);
        }
        if (x + 4 <= end) {
            const int n = __builtin_ctz(~paintable(x));
            std::fill_n(pic + x, n, colour::opaque(fill));
            x += n;
        }
        return x;
    }
    // Paints leftwards from x while the pixels are paintable, down to 0; returns the first
    // column (from the right) that is not painted here.
    int paintLeft(int x) const
    {
        while (x >= 3) {
            const int bits = paintable(x - 3);
            if (bits != 15) {
                const int n = __builtin_clz(~(unsigned(bits) << 28)); // lanes x, x-1, ... paintable
                std::fill_n(pic + x - n + 1, n, colour::opaque(fill));
                return x - n;
            }
            paint4(x - 3);
            x -= 4;
        }
        return x;
    }
    // Passes pixels that already hold the fill colour on white paper, up to end (exclusive).
    int passRight(int x, int end) const
    {
        while (x + 4 <= end) {
            const int bits = done(x);
            if (bits != 15)
                return x + __builtin_ctz(~bits);
            x += 4;
        }
        return x;
    }
};

} // namespace

void Filler::FillNew4(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, const Picture& mask,
                      const Picture& paper, int border)
{
    mHeight = picture.height();
    m_bounds = QRect();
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
    m_left = picture.width();
    m_right = -1;
    m_top = picture.height();
    m_bottom = -1;
    if (covered)
        fillNew4<false>(x, y, fillColour & rgbMask, picture, mask, paper, border);
    else
        fillNew4<true>(x, y, fillColour & rgbMask, picture, mask, paper, border);
    if (m_right >= m_left)
        m_bounds = QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)) & picture.image().rect();
}

// A scanline flood over the open pixels 4-connected to the seed. Each entry asks for its
// row to be scanned under the columns left..right of the row it came from: every open
// pixel there that is not yet filled starts a run, which is painted out to both sides as
// far as it goes, and the runs push entries for the rows beside them. Line pixels met
// beside a run, or right below or above one, take the multiplied colour; from a run's ends
// the colour bleeds sideways over up to `border` further line pixels.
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
    // The runs serve plain writes of one colour over pictures the mask and the
    // paper cover.
    const bool runs = !Checked && always && !rainbowMode;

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
        const int next = row - d >= 0 && row - d < mHeight ? row - d : row;
        const auto rn = s.row(next);
        const Runs run{r.mask, r.paper, pic, fill, rn.mask, rn.paper, rn.pic};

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

        // Left scan from the entry's left end.
        int x = x1;
        while (x >= 0) {
            if (runs) {
                x = run.paintLeft(x);
                if (x < 0)
                    break;
            }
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

        m_left = std::min(m_left, x - border);
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);

        // When the left scan passed the left end, its run goes on rightwards; otherwise
        // the entry starts with a skip.
        bool inRun = x < x1;
        int l = x + 1;
        if (inRun) {
            if (l < x1)
                FillPush(row + d, l, x1 - 1, -d);
            x = x1 + 1;
        } else {
            x = x1;
        }
        for (;;) {
            if (inRun) {
                // Right scan of the run that starts at l.
                while (x < width) {
                    if (runs) {
                        x = run.paintRight(x, width);
                        if (x >= width)
                            break;
                    }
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
            inRun = true;
            // Passes the pixel where the last scan ended, then line pixels (writing them) and
            // filled pixels up to the entry's right end; the next open pixel that is not
            // yet filled starts the next run.
            ++x;
            while (x <= x2) {
                if (runs) {
                    x = run.passRight(x, x2 + 1);
                    if (x > x2)
                        break;
                }
                const Colour t = r.target(x, fill);
                if (!r.open(x))
                    write(x, t);
                else if (!filled(x, t))
                    break;
                ++x;
            }
            if (x > x2)
                break;
            l = x;
        }
        m_right = std::max(m_right, x + border);
    }
}

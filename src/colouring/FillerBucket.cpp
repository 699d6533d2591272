#include "colouring/Filler.h"

#include "colouring/FillerRows.h"
#include "colouring/FillerRuns.h"

#include <algorithm>

using namespace filler_rows;
#if defined(__SSE2__)
using filler_runs::Runs;
#endif
using filler_runs::DoneRow;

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
    const Colour fill = fillColour & rgbMask;
    if (!bOverride && iFillMode == 2) {
        Speckle speckle;
        startSpeckle(speckle, picture);
        if (covered)
            fillNew4<false, true>(x, y, fill, picture, mask, paper, border, &speckle);
        else
            fillNew4<true, true>(x, y, fill, picture, mask, paper, border, &speckle);
        clearSpeckle(speckle);
    } else if (covered) {
        fillNew4<false, false>(x, y, fill, picture, mask, paper, border, nullptr);
    } else {
        fillNew4<true, false>(x, y, fill, picture, mask, paper, border, nullptr);
    }
    if (m_right >= m_left)
        m_bounds = QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)) & picture.image().rect();
}

// The speckle's generator is seeded once a fill from the random source; its bitmap of
// decided pixels grows with the largest picture and is all clear between fills.
void Filler::startSpeckle(Speckle& speckle, const Picture& picture)
{
    speckle.seed(quint32(random(0, 0x7FFFFFFF)));
    speckle.words = (picture.width() + 63) / 64 + 1; // one spare word: see DoneRow::get
    const size_t need = size_t(speckle.words) * size_t(picture.height());
    if (m_speckleDone.size() < need)
        m_speckleDone.resize(need, 0);
    speckle.done = m_speckleDone.data();
}

void Filler::clearSpeckle(const Speckle& speckle)
{
    if (m_right < m_left)
        return;
    const int first = std::max(0, m_left) >> 6;
    const int last = std::min<qsizetype>((std::max(0, m_right) >> 6) + 1, speckle.words - 1);
    for (int y = m_top; y <= m_bottom; ++y)
        std::fill(speckle.row(y) + first, speckle.row(y) + last + 1, quint64(0));
}

// A scanline flood over the open pixels 4-connected to the seed. Each entry asks for its
// row to be scanned under the columns left..right of the row it came from: every open
// pixel there that is not yet filled starts a run, which is painted out to both sides as
// far as it goes, and the runs push entries for the rows beside them. Line pixels met
// beside a run, or right below or above one, take the multiplied colour; from a run's ends
// the colour bleeds sideways over up to `border` further line pixels.
template <bool Checked, bool Speckled>
void Filler::fillNew4(int x0, int y0, Colour fill, Picture& picture, const Picture& mask, const Picture& paper,
                      int border, Speckle* speckle)
{
    Rows picRows(picture); // before the read-only rows: see Rows
    const Surfaces<Checked> s{picRows, ConstRows(mask), ConstRows(paper), mask.width(), mask.height(),
                              paper.width(), paper.height()};
    const int width = picture.width();
    const bool rainbowMode = !bOverride && iFillMode == 1;
    // The runs serve writes of one colour over pictures the mask and the paper cover.
#if defined(__SSE2__)
    const bool runs = !Checked && !rainbowMode;
#else
    constexpr bool runs = false;
#endif

    // The colours this fill painted with before the current one (rainbow mode). A pixel
    // that already holds one of them counts as filled, as one holding the current colour
    // does: otherwise every change of colour would send the scans over the whole region
    // again, and a region that takes more than 100 entries would never finish.
    Colour earlier[8];
    int earlierCount = 0;

    // The bounds of what was written, kept in registers until the fill ends.
    int boundLeft = m_left, boundRight = m_right, boundTop = m_top, boundBottom = m_bottom;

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
        const FillEntry e = mFillStack[size_t(--mFillStackPtr)];
        const int row = e.row;
        const int x1 = e.left;
        const int x2 = e.right;
        const int d = e.dir;
        const auto r = s.row(row);
        QRgb* const pic = r.pic;
        const int next = row - d >= 0 && row - d < mHeight ? row - d : row;
        const auto rn = s.row(next);
        const DoneRow done{Speckled ? speckle->row(row) : nullptr};
#if defined(__SSE2__)
        const Runs<Speckled> run{r.mask, r.paper, pic, fill, rn.mask, rn.paper, rn.pic, speckle, done};
#endif

        auto filled = [&](int px, Colour t) {
            if (Speckled && done.test(px))
                return true;
            const Colour c = colour::of(pic[px]);
            if (c == t)
                return true;
            for (int k = 0; k < earlierCount; ++k)
                if (c == r.target(px, earlier[k]))
                    return true;
            return false;
        };
        // A speckled write decides a pixel once, with the chance of its kind.
        auto write = [&](int px, Colour t, quint32 chance) {
            if (Checked && !r.hasPaper(px))
                return;
            if constexpr (Speckled) {
                if (done.test(px))
                    return;
                done.set(px);
                if (speckle->byte() >= chance)
                    return;
            }
            pic[px] = colour::opaque(t);
        };
        auto writeLine = [&](int px) { write(px, r.target(px, fill), Speckle::lineChance); };
        // Line pixels only, up to border pixels past c; open ones are passed over.
        auto bleed = [&](int c, int step) {
            for (int i = 1; i <= border; ++i) {
                const int px = c + step * i;
                if (px < 0 || px >= width)
                    continue;
                if (!r.open(px))
                    writeLine(px);
            }
        };

        // Left scan from the entry's left end.
        int x = x1;
        while (x >= 0) {
#if defined(__SSE2__)
            if (runs) {
                bool stopped = false;
                x = run.paintLeft(x, stopped);
                if (x < 0)
                    break;
                if (stopped && r.open(x))
                    break; // filled already
                if (border == 3 && x >= 3 && !r.open(x)) {
                    run.bleed4(x - 3);
                    break;
                }
            }
#endif
            if (!r.open(x)) {
                writeLine(x);
                bleed(x, -1);
                break;
            }
            const Colour t = r.target(x, fill);
            if (filled(x, t))
                break;
            write(x, t, Speckle::openChance);
            --x;
        }

        boundLeft = std::min(boundLeft, x - border);
        boundTop = std::min(boundTop, row);
        boundBottom = std::max(boundBottom, row);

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
#if defined(__SSE2__)
                    if (runs) {
                        bool stopped = false;
                        x = run.paintRight(x, width, stopped);
                        if (x >= width)
                            break;
                        if (stopped && r.open(x))
                            break; // filled already
                        if (border == 3 && x + 3 < width && !r.open(x)) {
                            run.bleed4(x);
                            break;
                        }
                    }
#endif
                    if (!r.open(x)) {
                        writeLine(x);
                        bleed(x, +1);
                        break;
                    }
                    const Colour t = r.target(x, fill);
                    if (filled(x, t))
                        break;
                    write(x, t, Speckle::openChance);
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
#if defined(__SSE2__)
                if (runs) {
                    bool stopped = false;
                    x = run.passRight(x, x2 + 1, width, stopped);
                    if (x > x2 || stopped)
                        break; // the entry's end, or an open pixel to fill
                }
#endif
                if (!r.open(x))
                    writeLine(x);
                else if (!filled(x, r.target(x, fill)))
                    break;
                ++x;
            }
            if (x > x2)
                break;
            l = x;
        }
        boundRight = std::max(boundRight, x + border);
    }
    m_left = boundLeft;
    m_right = boundRight;
    m_top = boundTop;
    m_bottom = boundBottom;
}


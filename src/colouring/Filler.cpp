#include "colouring/Filler.h"

#include "colouring/FillerRows.h"
#include "platform/Services.h"

#include <algorithm>
#include <cmath>

using namespace filler_rows;

Filler::Filler()
    : mFillStack(initialStackEntries)
{
}

Filler::Filler(RandomSource random)
    : mFillStack(initialStackEntries)
    , m_random(std::move(random))
{
}

int Filler::random(int low, int high)
{
    return m_random ? m_random(low, high) : platform::services().randomInt(low, high);
}

void Filler::grow()
{
    // Grows, never drops: a region is always filled whole. The memory stays for later fills.
    mFillStack.resize(mFillStack.size() * 2);
    ++m_stackGrowths;
}

void Filler::FillPop(int& row, int& left, int& right, int& dir)
{
    if (mFillStackPtr <= 0)
        return; // nothing to take: the out-parameters keep their values
    const FillEntry& e = mFillStack[size_t(--mFillStackPtr)];
    row = e.row;
    left = e.left;
    right = e.right;
    dir = e.dir;
}

Colour Filler::Multiply(Colour a, Colour b)
{
    return multiply(a, b);
}

int Filler::compareColors(Colour a, Colour b)
{
    return std::abs(colour::red(a) - colour::red(b)) + std::abs(colour::green(a) - colour::green(b))
        + std::abs(colour::blue(a) - colour::blue(b));
}

bool Filler::bFill()
{
    if (bOverride)
        return true;
    if (iFillMode == 2)
        return random(0, 3) == 0;
    return true;
}

Colour Filler::getNextRainbow()
{
    static constexpr Colour rainbow[7] = {0xFF0000, 0xFFA500, 0xFFFF00, 0x008000, 0x0000FF, 0x4B0082, 0xEE82EE};
    if (++iRainbowColor > 7 || iRainbowColor < 1)
        iRainbowColor = 1;
    return rainbow[iRainbowColor - 1];
}

// ---- crayon dab and picture preparation ----

void Filler::Paint(int x, int y, Colour c, Picture& picture, const Picture& mask, int radius)
{
    if (radius < 0 || picture.image().depth() != 32 || mask.image().depth() != 32)
        return;
    // Only where the mask has a pixel is there a colour to write.
    const int w = std::min(picture.width(), mask.width());
    const int h = std::min(picture.height(), mask.height());
    const long long r2 = (long long)radius * radius;
    const int top = std::max(0, y - radius);
    const int bottom = std::min(h - 1, y + radius);
    if (top > bottom || x + radius < 0 || x - radius >= w)
        return;
    Rows pic(picture);
    const ConstRows msk(mask);
    for (int j = top; j <= bottom; ++j) {
        const long long dy = j - y;
        // The widest dx with dx² + dy² <= r², computed exactly.
        long long dx = (long long)std::sqrt(double(r2 - dy * dy));
        while (dx * dx + dy * dy > r2)
            --dx;
        while ((dx + 1) * (dx + 1) + dy * dy <= r2)
            ++dx;
        const int left = int(std::max<long long>(0, x - dx));
        const int right = int(std::min<long long>(w - 1, x + dx));
        QRgb* out = pic.row(j);
        const QRgb* m = msk.row(j);
        for (int i = left; i <= right; ++i)
            out[i] = colour::opaque(multiply(m[i], c));
    }
}

void Filler::MakeBW(Picture& picture, int mode)
{
    if (mode < 0 || mode > 3 || picture.image().depth() != 32)
        return;
    // New colours keep the pixel's alpha byte, so pure white and pure black stay exactly
    // as they were.
    constexpr quint32 rgb = rgbMask;
    const int w = picture.width();
    Rows pic(picture);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* p = pic.row(y);
        if (mode == 3) {
            // White and black need no test here: white becomes white, black's sum is 0.
            // Branch-free so the compiler can vectorise the row.
            for (int x = 0; x < w; ++x) {
                const quint32 v = p[x];
                const quint32 s = ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255);
                p[x] = v | (rgb & (0u - quint32(s >= 400)));
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const quint32 v = p[x];
            const Colour c = v & rgb;
            if (c == colour::white || c == colour::black)
                continue;
            const bool toBlack = mode == 0 || (mode == 2 && Add(c) <= 200);
            p[x] = toBlack ? (v & ~rgb) : (v | rgb);
        }
    }
}

namespace {
void frame(Picture& picture, Colour c)
{
    if (picture.image().depth() != 32 || picture.width() < 1 || picture.height() < 1)
        return;
    const int w = picture.width();
    const int h = picture.height();
    const QRgb v = colour::opaque(c);
    Rows pic(picture);
    std::fill_n(pic.row(0), w, v);
    std::fill_n(pic.row(h - 1), w, v);
    for (int y = 1; y < h - 1; ++y) {
        QRgb* p = pic.row(y);
        p[0] = v;
        p[w - 1] = v;
    }
}
} // namespace

void Filler::MakeBorder(Picture& picture)
{
    frame(picture, colour::black);
}

void Filler::removeBorder(Picture& picture)
{
    // Whitens the frame itself (rows 0 and H-1, columns 0 and W-1), so a print shows no
    // black frame and loses none of the page inside it.
    frame(picture, colour::white);
}

// ---- shared-picture forms ----

void Filler::FillNew4(int x, int y, Colour fillColour, Colour seedColour, const PicturePtr& picture,
                      const PicturePtr& mask, const PicturePtr& paper, int border)
{
    if (picture && mask && paper)
        FillNew4(x, y, fillColour, seedColour, *picture, *mask, *paper, border);
}

void Filler::Paint(int x, int y, Colour c, const PicturePtr& picture, const PicturePtr& mask, int radius)
{
    if (picture && mask)
        Paint(x, y, c, *picture, *mask, radius);
}

void Filler::MakeBW(const PicturePtr& picture, int mode)
{
    if (picture)
        MakeBW(*picture, mode);
}

void Filler::MakeBorder(const PicturePtr& picture)
{
    if (picture)
        MakeBorder(*picture);
}

void Filler::removeBorder(const PicturePtr& picture)
{
    if (picture)
        removeBorder(*picture);
}

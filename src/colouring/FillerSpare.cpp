// The engine's spare operations: three plain span fills, the loose-end joiner and the
// colour measures. The program itself paints with FillNew4 and Paint only.
#include "colouring/Filler.h"

#include "colouring/FillerRows.h"

#include <climits>
#include <cstdlib>

using namespace filler_rows;

// Every spare fill starts here: the engine takes the picture's height, and the seed must
// lie inside a 32-bit picture.
bool Filler::startSpareFill(int x, int y, const Picture& picture)
{
    mHeight = picture.height();
    return x >= 0 && x < picture.width() && y >= 0 && y < picture.height() && picture.image().depth() == 32;
}

// The span scan of the spare fills. Unlike FillNew4's, its skip writes nothing and its
// scans stop at the first pixel that is not inside. Stops after entryLimit finished
// entries and leaves the stack empty.
template <class Inside, class Write>
void Filler::spanScan(int x0, int y0, int width, Inside inside, Write write, long long entryLimit)
{
    FillPush(y0, x0, x0, +1);
    FillPush(y0 + 1, x0, x0, -1);
    long long finished = 0;
    while (mFillStackPtr > 0 && finished < entryLimit) {
        int row, x1, x2, d;
        FillPop(row, x1, x2, d);
        int x = x1;
        while (x >= 0 && inside(x, row)) {
            write(x, row);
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
                ++x;
                while (x <= x2 && !inside(x, row))
                    ++x;
                l = x;
                if (x > x2)
                    break;
            }
            skip = true;
            while (x < width && inside(x, row)) {
                write(x, row);
                ++x;
            }
            FillPush(row - d, l, x - 1, d);
            if (x > x2 + 1)
                FillPush(row + d, x2 + 1, x - 1, -d);
        }
        ++finished;
    }
    mFillStackPtr = 0;
}

void Filler::Fill(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, const Picture& mask,
                  bool tint, bool speckle)
{
    fillColour &= rgbMask;
    seedColour &= rgbMask;
    if (!startSpareFill(x, y, picture) || colour::of(picture.constScanLine(y)[x]) != seedColour)
        return;
    const int w = picture.width();
    const int h = picture.height();
    // The region is read from the mask and only the picture is written, so with a separate
    // mask the scan would find the same pixels forever: such a call is refused.
    if (&mask != &picture)
        return;
    if ((mask.constScanLine(y)[x] & rgbMask) != rgbMask)
        return;
    Rows pic(picture);
    const bool differs = fillColour != seedColour;
    auto inside = [&](int px, int row) { return differs && colour::of(pic.row(row)[px]) == seedColour; };
    auto write = [&](int px, int row) {
        QRgb* p = pic.row(row);
        p[px] = colour::opaque(fillColour);
        if (tint) {
            auto tintAt = [&](int tx, int ty) {
                if (tx < 0 || tx >= w || ty < 0 || ty >= h)
                    return;
                QRgb& n = pic.row(ty)[tx];
                if (colour::of(n) != seedColour)
                    n = colour::opaque(multiply(n, fillColour));
            };
            tintAt(px, row - 1);
            tintAt(px, row + 1);
            tintAt(px + 1, row);
            tintAt(px - 1, row);
        }
        if (speckle && random(1, 200) == 1)
            p[px] = colour::opaque(colour::white);
    };
    // A speckled pixel is white again and so inside again; a source that speckles every
    // pixel would keep the scan going, so the scan gives up after a generous number of
    // entries. Without speckles every write leaves the region and the scan ends by itself.
    spanScan(x, y, w, inside, write, speckle ? 4LL * w * h : LLONG_MAX);
}

void Filler::PaintFill(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, int radius)
{
    fillColour &= rgbMask;
    seedColour &= rgbMask;
    if (!startSpareFill(x, y, picture) || colour::of(picture.constScanLine(y)[x]) != seedColour)
        return;
    const int w = picture.width();
    const int h = picture.height();
    Rows pic(picture);
    auto inside = [&](int px, int row) { return colour::of(pic.row(row)[px]) == seedColour; };
    auto write = [&](int px, int row) {
        if (std::abs(px - x) + std::abs(row - y) <= radius)
            pic.row(row)[px] = colour::opaque(fillColour);
    };
    // Pixels beyond the diamond stay inside, so only the entry limit ends the scan.
    spanScan(x, y, w, inside, write, (long long)w * h);
}

void Filler::FillWithTolerance(int x, int y, Colour fillColour, Colour reference, int tolerance, Picture& picture)
{
    if (!startSpareFill(x, y, picture))
        return;
    const int w = picture.width();
    auto near = [&](Colour c) {
        return std::abs(colour::red(c) - colour::red(reference)) <= tolerance
            && std::abs(colour::green(c) - colour::green(reference)) <= tolerance
            && std::abs(colour::blue(c) - colour::blue(reference)) <= tolerance;
    };
    if (!near(colour::of(picture.constScanLine(y)[x])))
        return;
    // A fill colour that is itself near would keep every written pixel inside: refused.
    if (near(fillColour & rgbMask))
        return;
    Rows pic(picture);
    auto inside = [&](int px, int row) { return near(colour::of(pic.row(row)[px])); };
    auto write = [&](int px, int row) { pic.row(row)[px] = colour::opaque(fillColour); };
    spanScan(x, y, w, inside, write, LLONG_MAX);
}

void Filler::ConnectTheDots(Picture& picture)
{
    if (picture.image().depth() != 32)
        return;
    const int w = picture.width();
    const int h = picture.height();
    Rows pic(picture);
    static constexpr int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    // Columns outer, rows inner, changing the picture as it goes. Pixels of the last column
    // or row are examined with the neighbours that lie inside the picture.
    for (int x = 1; x < w; ++x) {
        for (int y = 1; y < h; ++y) {
            if (colour::of(pic.row(y)[x]) != colour::black)
                continue;
            int blacks = 0;
            QRgb* best = nullptr;
            int bestSum = INT_MAX;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + dx[k];
                const int ny = y + dy[k];
                if (nx >= w || ny >= h)
                    continue;
                QRgb& n = pic.row(ny)[nx];
                const Colour c = colour::of(n);
                if (c == colour::black) {
                    ++blacks;
                } else if (c != colour::white && Add(c) < bestSum) {
                    bestSum = Add(c);
                    best = &n;
                }
            }
            if (blacks < 2 && best)
                *best = colour::opaque(colour::black);
        }
    }
}

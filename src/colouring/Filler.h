#pragma once

#include "platform/Picture.h"

#include <QRect>

#include <functional>
#include <vector>

// The fill engine: bucket fill, crayon dab, mask preparation and a few spare fills and
// colour measures. Pure computation over pictures; one engine serves one fill at a time.
//
// Sizes: the picture, its mask and its paper may differ in size. A position outside the
// mask or the paper counts as a line pixel; outside the paper there is no colour to
// multiply, so such a pixel is never written. Nothing reads or writes outside a picture.
class Filler {
public:
    // Draws a pseudo-random integer from low to high, both included.
    using RandomSource = std::function<int(int low, int high)>;

    // One span of the fill stack: the row to scan, the columns it was pushed under and the
    // direction; row + dir is the row it came from.
    struct FillEntry {
        int row = 0;
        int left = 0;
        int right = 0;
        int dir = 0;
    };

    static constexpr int initialStackEntries = 257;

    // Random draws go to the platform services unless a source is given.
    Filler();
    explicit Filler(RandomSource random);

    void setRandomSource(RandomSource random) { m_random = std::move(random); }

    // The span stack keeps its memory between fills; it only ever grows.
    std::vector<FillEntry> mFillStack;
    int mFillStackPtr = 0;
    int mHeight = 0;
    int iTolerance = 30;   // read by nothing; kept as a setting of the engine
    int iFillMode = 0;     // 0 plain, 1 rainbow, 2 textured
    int iRainbowColor = 0; // 1..7, the rainbow colour handed out last
    bool bOverride = false;

    // How often the stack had to grow since the engine was made.
    int stackGrowths() const { return m_stackGrowths; }
    // The rectangle of the picture the last bucket fill may have written (null when it
    // wrote nothing), so that only that part needs copying and showing again.
    QRect lastFillBounds() const { return m_bounds; }

    void Fill(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, const Picture& mask,
              bool tint, bool speckle);
    // Inline: a fill pushes once or twice for every entry.
    void FillPush(int row, int left, int right, int dir)
    {
        if (unsigned(row) >= unsigned(mHeight))
            return;
        if (size_t(mFillStackPtr) == mFillStack.size())
            grow();
        mFillStack[size_t(mFillStackPtr++)] = FillEntry{row, left, right, dir};
    }
    void FillPop(int& row, int& left, int& right, int& dir);
    void Documentation() {}
    static Colour Multiply(Colour a, Colour b);
    static bool WhileRange(Colour c) { return Add(c) > 200; }
    void ConnectTheDots(Picture& picture);
    static int Add(Colour c) { return colour::red(c) + colour::green(c) + colour::blue(c); }
    void Paint(int x, int y, Colour c, Picture& picture, const Picture& mask, int radius);
    void PaintFill(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, int radius);
    void FillWithTolerance(int x, int y, Colour fillColour, Colour reference, int tolerance, Picture& picture);
    void removeBorder(Picture& picture);
    static int compareColors(Colour a, Colour b);
    void MakeBorder(Picture& picture);
    void FillNew4(int x, int y, Colour fillColour, Colour seedColour, Picture& picture, const Picture& mask,
                  const Picture& paper, int border);
    void MakeBW(Picture& picture, int mode);
    Colour getNextRainbow();
    bool bFill();

    // The same operations on shared pictures; a missing picture makes the call do nothing.
    void FillNew4(int x, int y, Colour fillColour, Colour seedColour, const PicturePtr& picture,
                  const PicturePtr& mask, const PicturePtr& paper, int border);
    void Paint(int x, int y, Colour c, const PicturePtr& picture, const PicturePtr& mask, int radius);
    void MakeBW(const PicturePtr& picture, int mode);
    void MakeBorder(const PicturePtr& picture);
    void removeBorder(const PicturePtr& picture);

    // The textured fill's random bytes and its record of decided pixels.
    struct Speckle;

private:
    template <bool Checked, bool Speckled>
    void fillNew4(int x, int y, Colour fillColour, Picture& picture, const Picture& mask, const Picture& paper,
                  int border, Speckle* speckle);
    void startSpeckle(Speckle& speckle, const Picture& picture);
    void clearSpeckle(const Speckle& speckle);
    bool startSpareFill(int x, int y, const Picture& picture);
    template <class Inside, class Write>
    void spanScan(int x, int y, int width, Inside inside, Write write, long long entryLimit);
    int random(int low, int high);
    void grow();

    RandomSource m_random;
    int m_stackGrowths = 0;
    QRect m_bounds;
    std::vector<quint64> m_speckleDone; // one bit a pixel, clear between fills
    int m_left = 0, m_right = -1, m_top = 0, m_bottom = -1;
};

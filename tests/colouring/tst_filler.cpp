// The bucket fill: where it writes, what colour, in which order, and its modes.
#include "FillerFixtures.h"
#include "LineArt.h"
#include "TestServices.h"

#include <QSet>
#include <QtTest>
#include <random>

using namespace fixtures;

namespace {

// A big page: a frame, a tall open spine with a few blocks standing in it, and below it a
// comb of teeth two pixels wide, so that the fill has hundreds of entries waiting at once.
Page combPage(int w, int h)
{
    // A pixel is made black when it lies on the outer frame, on every third column below the
    // spine, or inside a block. Since x % 3 == 0 marks the tooth walls, each tooth keeps two open
    // columns between walls, and every other pixel keeps whatever Picture::create gave it.
    auto art = Picture::create(w, h);
    // The spine runs down to this row and the comb fills the rows below it; for h = 1000 that row
    // is 333.
    const int spineBottom = h / 3;
    for (int y = 0; y < h; ++y) {
        QRgb* row = art->scanLine(y);
        for (int x = 0; x < w; ++x) {
            const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool toothWall = y > spineBottom && x % 3 == 0;
            // Blocks repeat every 200 columns and every 100 rows. Each block covers columns
            // 41..119 and rows 11..59 of its cell, and none of them reaches into the 20 rows at
            // the top of the spine or the 20 rows just above the comb, so open bands run around
            // them.
            const bool block = y > 20 && y < spineBottom - 20 && (x % 200) > 40 && (x % 200) < 120
                && (y % 100) > 10 && (y % 100) < 60;
            if (frame || toothWall || block)
                row[x] = colour::opaque(colour::black);
        }
    }
    return page(*art);
}

// Open pixels 4-connected to the seed in the mask.
std::vector<char> reachable(const Picture& mask, int sx, int sy)
{
    // This is a reference flood fill that does not use Filler. It works depth-first with its own
    // stack and marks a pixel when it is pushed, so no pixel is queued twice. The seed is marked
    // without its colour being checked.
    const int w = mask.width();
    const int h = mask.height();
    std::vector<char> seen(size_t(w) * h, 0);
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    seen[size_t(sy) * w + sx] = 1;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            // Neighbours that fall off the picture are skipped; nothing wraps to the other side.
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h)
                continue;
            char& s = seen[size_t(ny[k]) * w + nx[k]];
            // Only pure white mask pixels count as open, and only the four side neighbours are
            // followed, so two regions that touch only at a corner stay apart.
            if (!s && at(mask, nx[k], ny[k]) == colour::white) {
                s = 1;
                todo.push_back({nx[k], ny[k]});
            }
        }
    }
    // The result is indexed y * w + x and holds 1 for each pixel in the seed's region, the seed
    // included.
    return seen;
}

// A frame around one column of open pixels per corridor, each corridor h - 2 rows tall.
Page corridors(int count, int h)
{
    // Each corridor adds two characters, "##" on the first and last rows and "#." on the rows
    // between, and a closing '#' ends every row. Corridor c's open column is therefore x = 2c + 1
    // over rows 1..h-2; for count 2 and h 4 the rows are "#####", "#.#.#", "#.#.#", "#####".
    QStringList rows;
    for (int y = 0; y < h; ++y) {
        QString row;
        for (int c = 0; c < count; ++c)
            row += (y == 0 || y == h - 1) ? QStringLiteral("##") : QStringLiteral("#.");
        rows << row + QLatin1Char('#');
    }
    return page(rows);
}

// These are the colours in the order getNextRainbow hands them out, as rainbowSequence checks.
constexpr Colour rainbow[7] = {0xFF0000, 0xFFA500, 0xFFFF00, 0x008000, 0x0000FF, 0x4B0082, 0xEE82EE};

} // namespace

class TestFiller : public QObject {
    Q_OBJECT
private slots:
    // Each row is a case in which FillNew4 must leave the 7x4 picture untouched: a seed outside
    // it, a seed pixel that is not the seed colour, a seed on a black or grey line pixel, or a
    // fill colour equal to the seed colour.
    void earlyReturnsChangeNothing_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Colour>("fill");
        QTest::addColumn<Colour>("seed");
        QTest::newRow("left of the picture") << -1 << 1 << 0xFF0000u << 0xFFFFFFu;
        QTest::newRow("right of the picture") << 7 << 1 << 0xFF0000u << 0xFFFFFFu;
        QTest::newRow("above the picture") << 1 << -1 << 0xFF0000u << 0xFFFFFFu;
        QTest::newRow("below the picture") << 1 << 4 << 0xFF0000u << 0xFFFFFFu;
        QTest::newRow("pixel is not the seed colour") << 1 << 1 << 0xFF0000u << 0x0000FFu;
        QTest::newRow("black line pixel") << 0 << 0 << 0xFF0000u << 0x000000u;
        QTest::newRow("grey line pixel") << 3 << 1 << 0xFF0000u << 0x808080u;
        QTest::newRow("fill colour is the seed colour") << 1 << 1 << 0xFFFFFFu << 0xFFFFFFu;
    }
    void earlyReturnsChangeNothing()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Colour, fill);
        QFETCH(Colour, seed);
        const QStringList art{"#######", "#..g..#", "#..g..#", "#######"};
        Page p = page(art);
        Filler f;
        // The checks below require mHeight to be 4 even on these early paths, and no entry may be
        // left on the stack.
        f.FillNew4(x, y, fill, seed, *p.pict, *p.mask, *p.paper, 3);
        QCOMPARE(text(*p.pict), art);
        QCOMPARE(f.mHeight, 4);
        QCOMPARE(f.mFillStackPtr, 0);
    }

    // Art and expectations are written in the fixtures' characters. 'R' is the fill ink and 'm' is
    // what a grey 'g' line pixel shows once the fill has tinted it; the last column is the border
    // width passed to FillNew4.
    void fillsTheRegion_data()
    {
        QTest::addColumn<QStringList>("art");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("border");
        QTest::addColumn<QStringList>("expected");
        const QStringList ring{"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"};
        // A corridor one pixel wide still carries the fill all the way round, while the hole at
        // (3,3) is a separate region and keeps its '.'.
        QTest::newRow("framed ring, hole kept, one-pixel corridor filled") << ring << 1 << 1 << 3
            << QStringList{"#######", "#RRRRR#", "#R###R#", "#R#.#R#", "#R###R#", "#RRRRR#", "#######"};
        QTest::newRow("ring with corridors two wide") << QStringList{"########", "#......#", "#..##..#", "#..##..#", "#......#", "########"}
            << 1 << 1 << 3
            << QStringList{"########", "#RRRRRR#", "#RR##RR#", "#RR##RR#", "#RRRRRR#", "########"};
        QTest::newRow("the hole alone") << ring << 3 << 3 << 3
            << QStringList{"#######", "#.....#", "#.###.#", "#.#R#.#", "#.###.#", "#.....#", "#######"};
        const QStringList lines{"###############", "#.g.g....g.g..#", "###############"};
        // The seed (6,1) fills the run 5..8. Grey pixels up to four columns from the run's ends
        // are tinted, which here means columns 4, 2, 9 and 11, while the open pixels 3 and 10 stay
        // unfilled.
        QTest::newRow("grey lines tinted, bleed 3 both sides") << lines << 6 << 1 << 3
            << QStringList{"###############", "#.m.mRRRRm.m..#", "###############"};
        // With border 0 only the grey pixels right next to the run, at 4 and 9, are tinted.
        QTest::newRow("border 0: no bleed") << lines << 6 << 1 << 0
            << QStringList{"###############", "#.g.mRRRRm.g..#", "###############"};
        // The run 2..6 tints 0 and 1 on the left and then meets the picture's edge; on the right
        // it tints 7.
        QTest::newRow("bleed stops at the picture's sides") << QStringList{"########", "gg.....g", "########"}
            << 3 << 1 << 3 << QStringList{"########", "mmRRRRRm", "########"};
        // The run ends at column 2, so with border 3 the grey pixels 3..6 (the adjacent one plus
        // three more) are tinted and column 7 keeps its 'g'.
        QTest::newRow("bleed reaches border pixels, no more")
            << QStringList{"##########", "#..ggggg.#", "##########"} << 1 << 1 << 3
            << QStringList{"##########", "#RRmmmmg.#", "##########"};
        // The slanted line's pixels touch only at their corners, and the fill must not slip
        // between them.
        const QStringList diagonal{"########", "#...#..#", "#..#...#", "#.#....#", "##.....#", "########"};
        QTest::newRow("no diagonal leak, upper side") << diagonal << 1 << 1 << 0
            << QStringList{"########", "#RRR#..#", "#RR#...#", "#R#....#", "##.....#", "########"};
        QTest::newRow("no diagonal leak, lower side") << diagonal << 5 << 3 << 0
            << QStringList{"########", "#...#RR#", "#..#RRR#", "#.#RRRR#", "##RRRRR#", "########"};
        // The gap (3,2) touches the lower row only at its corners.
        QTest::newRow("no diagonal leak beside a one-pixel gap")
            << QStringList{"#######", "#.....#", "###.###", "#..#..#", "#######"} << 1 << 1 << 3
            << QStringList{"#######", "#RRRRR#", "###R###", "#..#..#", "#######"};
        // The rooms share only the gap (3,3), and the fill must pass through it both downwards and
        // upwards.
        const QStringList rooms{"#######", "#.....#", "#.....#", "###.###", "#.....#", "#######"};
        QTest::newRow("two rooms joined by a one-pixel gap, upper clicked") << rooms << 5 << 1 << 0
            << QStringList{"#######", "#RRRRR#", "#RRRRR#", "###R###", "#RRRRR#", "#######"};
        QTest::newRow("two rooms joined by a one-pixel gap, lower clicked") << rooms << 1 << 4 << 0
            << QStringList{"#######", "#RRRRR#", "#RRRRR#", "###R###", "#RRRRR#", "#######"};
        // Each step shares one column with the row below it, so the passage is 4-connected, and
        // the fill must run its whole length from either end.
        const QStringList stairs{"########", "#..#####", "##..####", "###..###", "####..##", "#####..#", "########"};
        QTest::newRow("narrow diagonal passage, top clicked") << stairs << 1 << 1 << 0
            << QStringList{"########", "#RR#####", "##RR####", "###RR###", "####RR##", "#####RR#", "########"};
        QTest::newRow("narrow diagonal passage, bottom clicked") << stairs << 6 << 5 << 0
            << QStringList{"########", "#RR#####", "##RR####", "###RR###", "####RR##", "#####RR#", "########"};
        // Grey line pixels right above or below a run take the tint, not only those at its ends.
        QTest::newRow("line pixels beside a run tinted")
            << QStringList{"#########", "#.......#", "#g.g.g.g#", "#########"} << 4 << 1 << 0
            << QStringList{"#########", "#RRRRRRR#", "#mRmRmRm#", "#########"};
        // Here the seed lies in the picture's last row and the region reaches the first row, with
        // no frame row above or below.
        QTest::newRow("seed in the last row") << QStringList{"#.....#", "#.###.#", "#.....#"} << 3 << 2 << 3
            << QStringList{"#RRRRR#", "#R###R#", "#RRRRR#"};
        // The light pixel 'l' is open in the mask and is filled, but it comes out as '?' instead
        // of 'R' because the paper still shades it.
        QTest::newRow("light line pixels count as open")
            << QStringList{"#######", "#..l..#", "#######"} << 1 << 1 << 3
            << QStringList{"#######", "#RR?RR#", "#######"};
    }
    void fillsTheRegion()
    {
        QFETCH(QStringList, art);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, border);
        QFETCH(QStringList, expected);
        Page p = page(art);
        Filler f;
        f.FillNew4(x, y, inkColour('R'), colour::white, *p.pict, *p.mask, *p.paper, border);
        QCOMPARE(text(*p.pict), expected);
        // An empty stack shows that every entry pushed during the fill was popped again.
        QCOMPARE(f.mFillStackPtr, 0);
    }

    void lightPaperTintsTheColour()
    {
        // The mask counts the light pixel open; the paper still shades it.
        Page p = page(QStringList{"#####", "#.l.#", "#####"});
        Filler f;
        f.FillNew4(1, 1, 0xFF8040, colour::white, *p.pict, *p.mask, *p.paper, 3);
        // The fill 0xFF8040 is multiplied channel by channel by the light paper value 200 and
        // truncated: 255*200/255 = 200, 128*200/255 = 100 and 64*200/255 = 50.
        QCOMPARE(at(*p.pict, 2, 1), colour::rgb(200, 128 * 200 / 255, 64 * 200 / 255));
        // A pixel on white paper keeps the fill colour exactly.
        QCOMPARE(at(*p.pict, 1, 1), 0xFF8040u);
    }

    void sameColourStopsAtEarlierFillNewColourRepaints()
    {
        Page p = page(QStringList{"#########", "#.......#", "#.......#", "#########"});
        for (int y = 1; y <= 2; ++y)
            p.pict->scanLine(y)[4] = colour::opaque(inkColour('R')); // a crayon stroke
        Filler f;
        f.FillNew4(1, 1, inkColour('R'), colour::white, *p.pict, *p.mask, *p.paper, 3);
        // The first fill seeds on white, so it stops at the stroke; the 'R' in column 4 is the
        // stroke itself.
        QCOMPARE(text(*p.pict), (QStringList{"#########", "#RRRR...#", "#RRRR...#", "#########"}));
        // This fill seeds on 'R', so it repaints the filled area and the stroke together and runs
        // on into the white part, because the third argument given as the seed colour is 'R'.
        f.FillNew4(2, 1, inkColour('B'), inkColour('R'), *p.pict, *p.mask, *p.paper, 3);
        QCOMPARE(text(*p.pict), (QStringList{"#########", "#BBBBBBB#", "#BBBBBBB#", "#########"}));
    }

    void oneEngineFollowsMaskAndPaperChangedBetweenFills()
    {
        // The engine keeps what it read of the mask and paper between fills; a line drawn
        // into the mask, grey put on the paper or another page must all be seen.
        const QString open = QStringLiteral("#") + QString(38, QLatin1Char('.')) + QStringLiteral("#");
        const QString frame(40, QLatin1Char('#'));
        const QStringList art{frame, open, open, frame};
        Page p = page(art);
        const PicturePtr clean = p.pict->copy();
        Filler f;
        f.FillNew4(2, 1, inkColour('R'), colour::white, *p.pict, *p.mask, *p.paper, 3);
        // The first fill covers the whole 38-pixel row before the mask and paper are edited.
        QCOMPARE(text(*p.pict).at(1), QStringLiteral("#") + QString(38, QLatin1Char('R')) + QStringLiteral("#"));

        for (int y = 1; y <= 2; ++y) {
            // Column 20 becomes a wall in both the mask and the paper, while column 10 is made
            // grey on the paper only, so it stays open and is only tinted.
            p.mask->scanLine(y)[20] = colour::opaque(colour::black);
            p.paper->scanLine(y)[20] = colour::opaque(colour::black);
            p.paper->scanLine(y)[10] = colour::opaque(inkColour('g'));
        }
        // The picture is replaced by an untouched copy so that the second fill starts from white,
        // while the mask and paper keep their edits.
        p.pict = clean->copy();
        f.FillNew4(2, 1, inkColour('R'), colour::white, *p.pict, *p.mask, *p.paper, 3);
        const QString left = QStringLiteral("#") + QString(9, QLatin1Char('R')) + QStringLiteral("m")
            + QString(9, QLatin1Char('R')) + QStringLiteral("#");
        // Row 2 must read: frame, R in 1..9, m at 10, R in 11..19, the wall at 20, and '.' from 21
        // on, because the fill stops at the new wall.
        QCOMPARE(text(*p.pict).at(2), left + QString(18, QLatin1Char('.')) + QStringLiteral("#"));

        Page other = page(art);
        // A second page of the same size goes to the same engine; the whole row coming out 'B'
        // shows that the wall at 20 was not carried over.
        f.FillNew4(30, 2, inkColour('B'), colour::white, *other.pict, *other.mask, *other.paper, 3);
        QCOMPARE(text(*other.pict).at(2), QStringLiteral("#") + QString(38, QLatin1Char('B')) + QStringLiteral("#"));
    }

    void largeRegionFilledWholeWithoutGrowingAgain()
    {
        const int w = 1600, h = 1000;
        Page p = combPage(w, h);
        const PicturePtr clean = p.pict->copy();
        // The reference region from reachable is what each open pixel is judged against.
        const std::vector<char> region = reachable(*p.mask, 5, 5);
        Filler f;
        // A fresh Filler starts with 257 stack slots.
        QCOMPARE(int(f.mFillStack.size()), 257);
        f.FillNew4(5, 5, 0x3366CC, colour::white, *p.pict, *p.mask, *p.paper, 3);
        QVERIFY2(f.stackGrowths() > 0, "the comb needs more than 257 waiting entries");
        const int grown = f.stackGrowths();
        const size_t capacity = f.mFillStack.size();
        long long wrong = 0;
        for (int y = 0; y < h; ++y) {
            const QRgb* out = p.pict->constScanLine(y);
            const QRgb* m = p.mask->constScanLine(y);
            for (int x = 0; x < w; ++x) {
                // Only open mask pixels are compared, since line pixels may be tinted by the
                // bleed.
                if (colour::of(m[x]) != colour::white)
                    continue;
                const Colour want = region[size_t(y) * w + x] ? 0x3366CC : colour::white;
                wrong += colour::of(out[x]) != want;
            }
        }
        QCOMPARE(wrong, 0LL);
        // Refilling the same page must reuse the grown stack: the growth count and the capacity
        // stay the same, and the stack ends empty.
        for (int i = 0; i < 3; ++i) {
            p.pict = clean->copy();
            f.FillNew4(5, 5, 0x3366CC, colour::white, *p.pict, *p.mask, *p.paper, 3);
            QCOMPARE(f.stackGrowths(), grown);
            QCOMPARE(f.mFillStack.size(), capacity);
            QCOMPARE(f.mFillStackPtr, 0);
        }
    }

    // Each corridor takes height pops. Every 100th pop switches to the next rainbow colour, and
    // the count carries over from one fill to the next.
    void rainbowChangesEveryHundredEntriesAndCarriesOver_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fills");
        QTest::newRow("fewer than 100 entries") << 60 << 2;
        QTest::newRow("one change a fill") << 150 << 3;
        QTest::newRow("wraps from violet to red") << 402 << 3;
    }
    void rainbowChangesEveryHundredEntriesAndCarriesOver()
    {
        QFETCH(int, height);
        QFETCH(int, fills);
        Page p = corridors(fills, height);
        Filler f;
        // With iFillMode 1 the fill changes colour as it goes instead of using only the colour it
        // is given.
        f.iFillMode = 1;
        const Colour caller = 0x102030;
        int handedOut = 0; // rainbow colours handed out so far, over all fills
        for (int c = 0; c < fills; ++c) {
            // This is corridor c's open column in the page built by corridors().
            const int x = 2 * c + 1;
            f.FillNew4(x, 1, caller, colour::white, *p.pict, *p.mask, *p.paper, 0);
            // Pop k (from 1) scans row k + 1 for rows 2..h-1, then row 1, then row 0.
            auto colourOfPop = [&](int k) {
                if (k < 100)
                    return caller;
                // With handedOut 0 and k = 250, this gives rainbow[(0 + 2 - 1) % 7], the second
                // colour.
                return rainbow[(handedOut + k / 100 - 1) % 7];
            };
            for (int row = 2; row < height - 1; ++row)
                QCOMPARE(at(*p.pict, x, row), colourOfPop(row - 1));
            // Row 1 is reached by pop height - 1; for height 150 that is pop 149, which has the
            // colour rainbow[handedOut].
            QCOMPARE(at(*p.pict, x, 1), colourOfPop(height - 1));
            handedOut += height / 100;
            // iRainbowColor is 0 before any colour is handed out and then cycles through 1..7. For
            // height 402 the third fill brings handedOut to 12, and (12 - 1) % 7 + 1 gives 5.
            QCOMPARE(f.iRainbowColor, handedOut == 0 ? 0 : (handedOut - 1) % 7 + 1);
        }
    }

    void rainbowFillOfALargeRegionEnds()
    {
        // Each pixel is painted once, in the colour in force when a scan reached it; pixels
        // painted before a change of colour stop the scans like the current colour does.
        Page p = combPage(601, 400);
        Filler f;
        f.iFillMode = 1;
        // The 601x400 comb needs many entries, so colour changes happen while many scans are still
        // waiting on the stack.
        f.FillNew4(5, 5, 0x102030, colour::white, *p.pict, *p.mask, *p.paper, 3);
        QCOMPARE(f.mFillStackPtr, 0);
        QVERIFY(f.iRainbowColor > 0);
        const std::vector<char> region = reachable(*p.mask, 5, 5);
        QSet<Colour> seen;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 601; ++x) {
                if (!region[size_t(y) * 601 + x])
                    continue;
                const Colour c = at(*p.pict, x, y);
                // Every pixel of the region must hold the caller's colour or one of the seven
                // rainbow colours.
                QVERIFY2(c == 0x102030 || std::find(std::begin(rainbow), std::end(rainbow), c) != std::end(rainbow),
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(c, 6, 16, QLatin1Char('0'))));
                seen.insert(c);
            }
        }
        // More than three distinct colours show that the colour changed several times within a
        // single fill.
        QVERIFY(seen.size() > 3);
    }

    void texturedSpeckleStaysInItsRegionAndRepeatsUnderOneSeed_data()
    {
        // What the random source hands out seeds the fill's own generator, once a fill.
        QTest::addColumn<int>("fixed"); // -1: a real generator
        QTest::newRow("generator") << -1;
        QTest::newRow("always the lowest") << 0;
        QTest::newRow("always 3") << 3;
        QTest::newRow("always the highest") << 0x7FFFFFFF;
    }
    void texturedSpeckleStaysInItsRegionAndRepeatsUnderOneSeed()
    {
        QFETCH(int, fixed);
        const Picture art(lineart::draw(400, 300, 5));
        const Page p = page(art);
        // MakeBorder is run on the mask before any region is measured, so the search and every
        // fill see the same mask.
        Filler().MakeBorder(*p.mask);
        // The largest region of the page, as the plain fill colours it.
        int sx = -1, sy = -1, best = 0;
        // Samples are taken on a 41 by 37 grid, and reachable is run from each open sample to keep
        // the seed of the largest region.
        for (int y = 10; y < 300; y += 37)
            for (int x = 10; x < 400; x += 41) {
                if (at(*p.mask, x, y) != colour::white)
                    continue;
                const std::vector<char> r = reachable(*p.mask, x, y);
                const int n = int(std::count(r.begin(), r.end(), 1));
                if (n > best) {
                    best = n;
                    sx = x;
                    sy = y;
                }
            }
        QVERIFY(best > 10000);
        const PicturePtr plain = p.pict->copy();
        // A plain fill on a copy gives the reference colour for each pixel the textured fill may
        // touch.
        Filler().FillNew4(sx, sy, 0x00AA00, colour::white, *plain, *p.mask, *p.paper, 3);

        struct Run {
            PicturePtr pict;
            int calls = 0;
            int stackAfter = -1;
        };
        auto run = [&](unsigned s) {
            Run r;
            std::mt19937 gen(s);
            Filler f([&](int low, int high) {
                ++r.calls;
                // A fixed value is clamped into [low, high], so 0x7FFFFFFF always returns high;
                // with -1 each call draws from a generator seeded by s.
                return fixed >= 0 ? std::clamp(fixed, low, high) : std::uniform_int_distribution<int>(low, high)(gen);
            });
            f.iFillMode = 2;
            r.pict = p.pict->copy();
            f.FillNew4(sx, sy, 0x00AA00, colour::white, *r.pict, *p.mask, *p.paper, 3);
            r.stackAfter = f.mFillStackPtr;
            return r;
        };
        const Run a = run(1);
        // Exactly one call to the random source is made per fill, whatever values it returns.
        QCOMPARE(a.calls, 1);
        QCOMPARE(a.stackAfter, 0);
        int speckled = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const Colour now = at(*a.pict, x, y);
                if (now == at(*p.pict, x, y))
                    continue;
                // Every changed pixel is one the plain fill colours, with its colour.
                QVERIFY2(now == at(*plain, x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                ++speckled;
            }
        // The speckle has to colour more than half of the region's size but less than all of it.
        QVERIFY(speckled > best / 2 && speckled < best);
        // The same seed gives the same image; only a real generator is expected to give a
        // different image for seed 2.
        QCOMPARE(run(1).pict->image(), a.pict->image());
        if (fixed < 0)
            QVERIFY(run(2).pict->image() != a.pict->image());
    }

    void texturedSpeckleKeepsItsDensity_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // The earlier textured fill offered each write with a chance of one in four, and
        // every entry crossing a pixel left white offered it again: across wide regions
        // 68 % of the open pixels (1 - (3/4)^4) and 50-57 % of the line pixels it reached
        // came out coloured. Each pixel is now decided once, with those chances.
        QTest::newRow("drawn page, seed 1") << 1u << 1200 << 800;
        QTest::newRow("drawn page, seed 7") << 7u << 1200 << 800;
        QTest::newRow("drawn page, seed 12345") << 12345u << 900 << 700;
    }
    void texturedSpeckleKeepsItsDensity()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, w);
        QFETCH(int, h);
        const Picture art(lineart::draw(w, h, seed));
        const Page p = page(art);
        Filler().MakeBorder(*p.mask);
        const PicturePtr plain = p.pict->copy();
        const PicturePtr speckled = p.pict->copy();
        std::mt19937 gen(seed);
        Filler plainFill;
        Filler textured([&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); });
        textured.iFillMode = 2;
        // Fill every region of the page on both sides.
        const Colour fill = 0x3399FF;
        // Seeds are taken on a 3-pixel grid. A seed is skipped once the plain copy shows its
        // region filled, so each region is filled once on each copy, starting from the same seed.
        for (int y = 1; y < h - 1; y += 3)
            for (int x = 1; x < w - 1; x += 3)
                if (at(*p.mask, x, y) == colour::white && at(*plain, x, y) == colour::white) {
                    plainFill.FillNew4(x, y, fill, colour::white, *plain, *p.mask, *p.paper, 3);
                    textured.FillNew4(x, y, fill, colour::white, *speckled, *p.mask, *p.paper, 3);
                }
        long long open = 0, openHit = 0, line = 0, lineHit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour target = at(*plain, x, y);
                // Pixels the plain fill left alone or rewrote with their old colour say nothing
                // about density, so they are skipped.
                if (target == at(*p.pict, x, y))
                    continue; // not written, or written with the colour it had
                const bool hit = at(*speckled, x, y) == target;
                // A textured pixel must either match the plain result or keep its original colour;
                // no third colour is allowed.
                QVERIFY(hit || at(*speckled, x, y) == at(*p.pict, x, y));
                if (at(*p.mask, x, y) == colour::white) {
                    ++open;
                    openHit += hit;
                } else {
                    ++line;
                    lineHit += hit;
                }
            }
        QVERIFY(open > 100000 && line > 2000);
        const double openShare = double(openHit) / double(open);
        const double lineShare = double(lineHit) / double(line);
        // The open-pixel share must lie within 0.015 of 0.684.
        QVERIFY2(std::abs(openShare - 0.684) < 0.015, qPrintable(QString::number(openShare)));
        QVERIFY2(lineShare > 0.50 && lineShare < 0.60, qPrintable(QString::number(lineShare)));
    }

    // Override is run in both the plain and the textured mode.
    void overrideWritesEverything_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("plain") << 0;
        QTest::newRow("textured") << 2;
    }
    void overrideWritesEverything()
    {
        QFETCH(int, mode);
        const QStringList art{"#######", "#.g...#", "#.....#", "#######"};
        Page p = page(art);
        int calls = 0;
        Filler f([&](int, int) {
            ++calls;
            return 1;
        });
        f.iFillMode = mode;
        f.bOverride = true;
        // With bOverride set, every open pixel is filled and the grey one is tinted in both modes.
        f.FillNew4(1, 1, inkColour('R'), colour::white, *p.pict, *p.mask, *p.paper, 3);
        QCOMPARE(text(*p.pict), (QStringList{"#######", "#RmRRR#", "#RRRRR#", "#######"}));
        // The random source is never consulted under override.
        QCOMPARE(calls, 0);
    }

    void bFillFollowsModeAndOverride()
    {
        int next = 0;
        Filler f([&](int, int) { return next; });
        // In the default mode bFill is true without regard to the random value.
        QVERIFY(f.bFill());
        f.iFillMode = 2;
        next = 0;
        // In mode 2 a draw of 0 lets the pixel be written and a draw of 3 does not; bOverride
        // makes bFill true again.
        QVERIFY(f.bFill());
        next = 3;
        QVERIFY(!f.bFill());
        f.bOverride = true;
        QVERIFY(f.bFill());
    }

    void defaultRandomComesFromTheServices()
    {
        ScopedTestServices s;
        int calls = 0;
        // A Filler built without a callback takes its random numbers from the test services.
        s->random = [&](int, int) {
            ++calls;
            return 2;
        };
        Filler f;
        f.iFillMode = 2;
        QVERIFY(!f.bFill());
        // bFill makes exactly one call, and the draw of 2 it gets back means no write.
        QCOMPARE(calls, 1);
    }

    void rainbowSequence()
    {
        Filler f;
        // Fifteen calls run through the seven colours twice and then one more, so iRainbowColor
        // ends at 1.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(f.getNextRainbow(), rainbow[i % 7]);
        QCOMPARE(f.iRainbowColor, 1);
    }

    void multiplyTruncates_data()
    {
        QTest::addColumn<Colour>("a");
        QTest::addColumn<Colour>("b");
        QTest::addColumn<Colour>("product");
        QTest::newRow("white keeps") << 0xFFFFFFu << 0x12AB34u << 0x12AB34u;
        QTest::newRow("black gives black") << 0x000000u << 0x12AB34u << 0x000000u;
        // Each channel is a * b / 255 with the remainder dropped: 128*200 = 25600, 25600/255 =
        // 100.39, which truncates to 100 = 0x64.
        QTest::newRow("truncated: 128*200/255=100.39") << 0x808080u << 0xC8C8C8u << 0x646464u;
        QTest::newRow("truncated: 254*254/255=253.0") << 0xFEFEFEu << 0xFEFEFEu << 0xFDFDFDu;
        QTest::newRow("truncated: 1*254/255=0.99") << 0x010101u << 0xFEFEFEu << 0x000000u;
        QTest::newRow("channels apart") << 0xFF8000u << 0x80FF40u << 0x808000u;
    }
    void multiplyTruncates()
    {
        QFETCH(Colour, a);
        QFETCH(Colour, b);
        QFETCH(Colour, product);
        QCOMPARE(Filler::Multiply(a, b), product);
        // The product must not depend on the order of the arguments.
        QCOMPARE(Filler::Multiply(b, a), product);
    }

    void stackStoresOnlyRowsOfThePicture()
    {
        Filler f;
        // mHeight is set by hand so that FillPush can judge rows without a fill having run.
        f.mHeight = 5;
        // Rows -1 and 5 lie outside a 5-row picture and are dropped without being stored.
        f.FillPush(-1, 0, 0, 1);
        f.FillPush(5, 0, 0, 1);
        QCOMPARE(f.mFillStackPtr, 0);
        for (int i = 0; i < 600; ++i)
            f.FillPush(i % 5, i, i + 1, i % 2 ? 1 : -1);
        QCOMPARE(f.mFillStackPtr, 600);
        // 600 entries go past the 257 starting slots, and the stack grows twice to hold them.
        QCOMPARE(f.stackGrowths(), 2);
        int row, left, right, dir;
        // Entries come back last-in first-out, with row, span and direction intact.
        for (int i = 599; i >= 0; --i) {
            f.FillPop(row, left, right, dir);
            QCOMPARE(row, i % 5);
            QCOMPARE(left, i);
            QCOMPARE(right, i + 1);
            QCOMPARE(dir, i % 2 ? 1 : -1);
        }
        QCOMPARE(f.mFillStackPtr, 0);
    }
};

QTEST_GUILESS_MAIN(TestFiller)
#include "tst_filler.moc"

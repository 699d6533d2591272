// The crayon dab, the mask preparation, the spare fills and pictures of unequal sizes.
#include "FillerFixtures.h"

#include <QtTest>

using namespace fixtures;

namespace {

// Returns a new picture of the given size with every pixel set to c, so each test starts from one
// known colour.
PicturePtr filled(int w, int h, Colour c)
{
    auto p = Picture::create(w, h);
    p->fill(c);
    return p;
}

// Counts the pixels exactly equal to c. Comparing the count with the picture's area, as makeBW
// does with 6, shows that every pixel took that colour.
int count(const Picture& p, Colour c)
{
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += at(p, x, y) == c;
    return n;
}

} // namespace

// Each slot builds a small picture, often from text rows where '#' is black and '.' white, runs
// one Filler call on it and compares the pixels that come out.
class TestFillerTools : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a dab centre, a radius, the number of pixels expected to be written, and the
    // leftmost and rightmost written columns on the 64×80 canvas. A count of -1 leaves the count
    // unchecked for clipped dabs. A radius of 5 gives 81 pixels: the lattice points with dx²+dy² ≤
    // 25.
    void paintDisc_data()
    {
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("cy");
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("minX");
        QTest::addColumn<int>("maxX");
        QTest::newRow("radius 5 inside") << 10 << 10 << 5 << 81 << 5 << 15;
        QTest::newRow("radius 0") << 10 << 10 << 0 << 1 << 10 << 10;
        QTest::newRow("radius 1") << 10 << 10 << 1 << 5 << 9 << 11;
        QTest::newRow("clipped at the left") << -3 << 40 << 10 << -1 << 0 << 7;
        // A centre at x 62 with radius 4 would reach x 66, but the canvas stops at 63.
        QTest::newRow("clipped at a corner") << 62 << 0 << 4 << -1 << 58 << 63;
        QTest::newRow("wholly outside") << -20 << 10 << 10 << 0 << 0 << -1;
        QTest::newRow("wholly below") << 10 << 90 << 10 << 0 << 0 << -1;
        QTest::newRow("negative radius") << 10 << 10 << -1 << 0 << 0 << -1;
    }
    void paintDisc()
    {
        QFETCH(int, cx);
        QFETCH(int, cy);
        QFETCH(int, radius);
        QFETCH(int, pixels);
        QFETCH(int, minX);
        QFETCH(int, maxX);
        // The 80-row height lets the dab at y 90 with radius 10 lie wholly below the canvas. Its
        // nearest point, y 80, is one row past the last.
        const int w = 64, h = 80;
        auto pict = filled(w, h, 0x123456);
        auto mask = Picture::create(w, h); // white: the dab is exactly the colour
        Filler().Paint(cx, cy, 0xFF0000, *pict, *mask, radius);
        // lo and hi start beyond either edge, so they move only when a pixel is written. They are
        // compared only when something was written.
        int written = 0, lo = w, hi = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The radius >= 0 test matters for radius -1. Without it, radius*radius is 1 and
                // the centre and its four neighbours would count as inside the disc.
                const bool inDisc = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && radius >= 0;
                QCOMPARE(at(*pict, x, y), inDisc ? 0xFF0000u : 0x123456u);
                if (inDisc) {
                    ++written;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        // Skips the count for rows whose count is -1. The pixel-by-pixel comparison above already
        // pins those dabs down.
        if (pixels >= 0)
            QCOMPARE(written, pixels);
        if (written) {
            QCOMPARE(lo, minX);
            QCOMPARE(hi, maxX);
        }
    }

    // The page fixture gives a picture and a mask from the same text. The picture is refilled
    // green so that written pixels stand out from unwritten ones.
    void paintMultipliesWithTheMask()
    {
        Page p = page(QStringList{"......", ".#g...", ".l....", "......"});
        p.pict->fill(0x00FF00);
        Filler().Paint(2, 1, 0xFF8040, *p.pict, *p.mask, 3);
        QCOMPARE(at(*p.pict, 1, 1), 0x000000u);                     // black line stays black
        QCOMPARE(at(*p.pict, 2, 1), Filler::Multiply(0x808080, 0xFF8040)); // grey takes its darkness
        QCOMPARE(at(*p.pict, 1, 2), 0xFF8040u);                     // whitened by MakeBW: open
        // Pixel (5,1) lies exactly 3 from the centre, so the disc includes its edge.
        QCOMPARE(at(*p.pict, 5, 1), 0xFF8040u);
        QCOMPARE(at(*p.pict, 5, 3), 0x00FF00u); // outside the disc: 3² + 2² > 3²
    }

    // The rows probe each mode at its thresholds. Mode 3 whitens a colour whose channel sum is 400
    // (200+150+50) but keeps 399. Mode 2 blackens sum 200 and whitens 201. The mode 1 and mode 0
    // rows show near-black going white and near-white going black. Mode 4 changes nothing.
    void makeBW_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Colour>("in");
        QTest::addColumn<Colour>("out");
        QTest::newRow("3: sum 400 whitened") << 3 << colour::rgb(200, 150, 50) << colour::white;
        QTest::newRow("3: sum 399 kept") << 3 << colour::rgb(199, 150, 50) << colour::rgb(199, 150, 50);
        QTest::newRow("3: light grey whitened") << 3 << 0xC8C8C8u << colour::white;
        QTest::newRow("3: black kept") << 3 << colour::black << colour::black;
        QTest::newRow("3: white kept") << 3 << colour::white << colour::white;
        QTest::newRow("2: sum 200 black") << 2 << colour::rgb(100, 50, 50) << colour::black;
        QTest::newRow("2: sum 201 white") << 2 << colour::rgb(101, 50, 50) << colour::white;
        QTest::newRow("2: black kept") << 2 << colour::black << colour::black;
        QTest::newRow("1: near black to white") << 1 << colour::rgb(1, 0, 0) << colour::white;
        QTest::newRow("1: black kept") << 1 << colour::black << colour::black;
        QTest::newRow("0: near white to black") << 0 << colour::rgb(255, 255, 254) << colour::black;
        QTest::newRow("0: white kept") << 0 << colour::white << colour::white;
        QTest::newRow("unknown mode: nothing") << 4 << colour::rgb(10, 10, 10) << colour::rgb(10, 10, 10);
    }
    void makeBW()
    {
        QFETCH(int, mode);
        QFETCH(Colour, in);
        QFETCH(Colour, out);
        // A 3×2 picture of one colour. The count of 6 then checks that every pixel came out as
        // expected.
        auto p = filled(3, 2, in);
        Filler().MakeBW(*p, mode);
        QCOMPARE(count(*p, out), 6);
    }

    // MakeBorder paints the outermost ring black. removeBorder turns that ring white rather than
    // restoring the old colour, and the inside stays red. At a width or height of 2 or less, every
    // pixel is on the ring.
    void borders_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("5x4") << 5 << 4 << QStringList{"#####", "#RRR#", "#RRR#", "#####"}
                             << QStringList{".....", ".RRR.", ".RRR.", "....."};
        QTest::newRow("1 wide") << 1 << 3 << QStringList{"#", "#", "#"} << QStringList{".", ".", "."};
        QTest::newRow("1 high") << 4 << 1 << QStringList{"####"} << QStringList{"...."};
        QTest::newRow("2x2") << 2 << 2 << QStringList{"##", "##"} << QStringList{"..", ".."};
        QTest::newRow("3x3") << 3 << 3 << QStringList{"###", "#R#", "###"} << QStringList{"...", ".R.", "..."};
    }
    void borders()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QStringList, made);
        QFETCH(QStringList, removed);
        // One Filler is used for both calls, so removeBorder runs on exactly what MakeBorder
        // produced.
        Filler f;
        auto p = filled(w, h, inkColour('R'));
        f.MakeBorder(*p);
        QCOMPARE(text(*p), made);
        f.removeBorder(*p);
        QCOMPARE(text(*p), removed);
        // A default PicturePtr is empty. The calls below use the overloads that take a shared
        // pointer.
        PicturePtr none;
        f.MakeBorder(none); // a missing picture is no error
        f.removeBorder(none);
    }

    // Add is the channel sum; white gives 255×3 = 765. WhileRange is true above a sum of 200 (201
    // true, 200 false). compareColors sums the channel differences: (10,20,30) against (30,20,10)
    // gives 20+0+20 = 40.
    void colourMeasures_data()
    {
        QTest::addColumn<Colour>("a");
        QTest::addColumn<Colour>("b");
        QTest::addColumn<int>("sumA");
        QTest::addColumn<bool>("rangeA");
        QTest::addColumn<int>("difference");
        QTest::newRow("white, black") << colour::white << colour::black << 765 << true << 765;
        QTest::newRow("black, white") << colour::black << colour::white << 0 << false << 765;
        QTest::newRow("sum 201 in range") << colour::rgb(67, 67, 67) << colour::rgb(67, 67, 67) << 201 << true << 0;
        QTest::newRow("sum 200 not") << colour::rgb(66, 67, 67) << colour::rgb(67, 67, 67) << 200 << false << 1;
        QTest::newRow("channels apart") << colour::rgb(10, 20, 30) << colour::rgb(30, 20, 10) << 60 << false << 40;
    }
    void colourMeasures()
    {
        QFETCH(Colour, a);
        QFETCH(Colour, b);
        QFETCH(int, sumA);
        QFETCH(bool, rangeA);
        QFETCH(int, difference);
        QCOMPARE(Filler::Add(a), sumA);
        QCOMPARE(Filler::WhileRange(a), rangeA);
        // Both argument orders must give the same difference.
        QCOMPARE(Filler::compareColors(a, b), difference);
        QCOMPARE(Filler::compareColors(b, a), difference);
    }

    void fillOnItsOwnMask_data()
    {
        QTest::addColumn<bool>("tint");
        QTest::addColumn<QStringList>("expected");
        // Tinting multiplies every non-white neighbour once per written neighbour: the
        // grey pixel has one and becomes grey times red; black stays black.
        QTest::newRow("plain") << false << QStringList{"#####g", "#RR#..", "#RRg..", "######"};
        QTest::newRow("tinted") << true << QStringList{"#####g", "#RR#..", "#RRm..", "######"};
    }
    // The picture is its own mask here. Fill is passed the click point, the fill colour, the seed
    // colour, the picture, the mask and two flags: the first is tint, the second stays off here.
    void fillOnItsOwnMask()
    {
        QFETCH(bool, tint);
        QFETCH(QStringList, expected);
        auto p = draw(QStringList{"#####g", "#..#..", "#..g..", "######"});
        Filler f;
        f.Fill(1, 1, inkColour('R'), colour::white, *p, *p, tint, false);
        QCOMPARE(text(*p), expected);
        // An empty fill stack shows that every pushed span was taken off again before Fill
        // returned.
        QCOMPARE(f.mFillStackPtr, 0);
        // Fill keeps the picture's height, 4 rows here, in mHeight.
        QCOMPARE(f.mHeight, 4);
    }

    void fillTintsEachTimeANeighbourIsWritten()
    {
        // The grey pixel has two written neighbours, so it is multiplied twice.
        auto p = draw(QStringList{"#####", "#.g.#", "#...#", "#####"});
        Filler().Fill(1, 1, 0x808080, colour::white, *p, *p, true, false);
        QCOMPARE(at(*p, 2, 1), Filler::Multiply(Filler::Multiply(Filler::Multiply(0x808080, 0x808080), 0x808080),
                                                0x808080));
        // That is three written neighbours: (1,1), (3,1) and (2,2).
    }

    // Each row is one reason for Fill to write nothing. These are: the fill equals the seed; x 9
    // is past the 4-wide art; the seed is not the clicked pixel's colour; (0,0) is a black line
    // pixel; the mask is a separate picture.
    void fillRefusals_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<Colour>("fill");
        QTest::addColumn<Colour>("seed");
        QTest::addColumn<bool>("ownMask");
        QTest::newRow("fill is seed") << 1 << 1 << colour::white << colour::white << true;
        QTest::newRow("outside") << 9 << 1 << 0xFF0000u << colour::white << true;
        QTest::newRow("seed not the pixel") << 1 << 1 << 0xFF0000u << 0x00FF00u << true;
        QTest::newRow("mask pixel not white") << 0 << 0 << 0xFF0000u << colour::black << true;
        QTest::newRow("separate mask would never end") << 1 << 1 << 0xFF0000u << colour::white << false;
    }
    void fillRefusals()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(Colour, fill);
        QFETCH(Colour, seed);
        QFETCH(bool, ownMask);
        const QStringList art{"####", "#..#", "####"};
        auto p = draw(art);
        auto mask = draw(art);
        // Both flags are on, so even tinting and speckling must leave the picture untouched.
        Filler().Fill(x, y, fill, seed, *p, ownMask ? *p : *mask, true, true);
        QCOMPARE(text(*p), art);
    }

    // The 40×30 white picture with a black ring leaves 38×28 = 1064 open pixels.
    void fillSpecklesWithTheRandomSource()
    {
        auto p = Picture::create(40, 30);
        Filler().MakeBorder(*p);
        int calls = 0;
        // The random source insists on being asked for 1..200. It answers 1 on every fiftieth call
        // and 2 otherwise, and the checks below expect some white to remain while over nine tenths
        // turns blue.
        Filler f([&](int low, int high) {
            if (low != 1 || high != 200)
                qFatal("speckle draws 1..200");
            return ++calls % 50 == 0 ? 1 : 2;
        });
        f.Fill(5, 5, 0x0000FF, colour::white, *p, *p, false, true);
        const int blue = count(*p, 0x0000FF);
        const int white = count(*p, colour::white);
        // The black ring is never counted, so every open pixel ends either blue or still white.
        QCOMPARE(blue + white, 38 * 28);
        QVERIFY(white > 0);
        QVERIFY(blue > 38 * 28 * 9 / 10);
        QCOMPARE(f.mFillStackPtr, 0);
    }

    // A source that always answers 1 leaves all 80 open pixels white. Those pixels still match the
    // seed colour, yet the fill must return with its stack empty.
    void fillSpeckleEndsEvenWhenEveryPixelComesBackWhite()
    {
        auto p = Picture::create(12, 10);
        Filler().MakeBorder(*p);
        Filler f([](int, int) { return 1; });
        f.Fill(5, 5, 0x0000FF, colour::white, *p, *p, false, true);
        QCOMPARE(count(*p, colour::white), 10 * 8);
        QCOMPARE(f.mFillStackPtr, 0);
    }

    // PaintFill stays inside the region and within the radius of (4,2). Radius 0 writes only the
    // clicked pixel. Radius 50 fills the region but never the black frame. A fill equal to the
    // seed leaves the art unchanged.
    void paintFill_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<Colour>("fill");
        QTest::addColumn<QStringList>("expected");
        const QStringList art{"#########", "#.......#", "#.......#", "#.......#", "#########"};
        QTest::newRow("radius 0") << 0 << inkColour('R')
            << QStringList{"#########", "#.......#", "#...R...#", "#.......#", "#########"};
        QTest::newRow("radius 2: a diamond") << 2 << inkColour('R')
            << QStringList{"#########", "#..RRR..#", "#.RRRRR.#", "#..RRR..#", "#########"};
        QTest::newRow("large radius: the region only") << 50 << inkColour('R')
            << QStringList{"#########", "#RRRRRRR#", "#RRRRRRR#", "#RRRRRRR#", "#########"};
        QTest::newRow("fill is seed: ends all the same") << 3 << colour::white << art;
    }
    void paintFill()
    {
        QFETCH(int, radius);
        QFETCH(Colour, fill);
        QFETCH(QStringList, expected);
        auto p = draw(QStringList{"#########", "#.......#", "#.......#", "#.......#", "#########"});
        Filler f;
        // PaintFill takes no mask or paper: the picture's own colours bound the region.
        f.PaintFill(4, 2, fill, colour::white, *p, radius);
        QCOMPARE(text(*p), expected);
        QCOMPARE(f.mFillStackPtr, 0);
    }

    // The art has two light grey 'l' pixels inside the frame. Tolerance 0 fills around them, and
    // tolerance 60 takes them too. Clicking the grey at x 2 with tolerance 10 refuses. So does a
    // fill of 0xF0F0F0, which lies within 20 of white in every channel.
    void fillWithTolerance_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<Colour>("fill");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<QStringList>("expected");
        const QStringList art{"######", "#.l..#", "#...l#", "######"};
        QTest::newRow("tolerance 0: exact colour") << 1 << inkColour('R') << 0
            << QStringList{"######", "#RlRR#", "#RRRl#", "######"};
        QTest::newRow("tolerance 60 takes light grey") << 1 << inkColour('R') << 60
            << QStringList{"######", "#RRRR#", "#RRRR#", "######"};
        QTest::newRow("seed not near") << 2 << inkColour('R') << 10 << art;
        QTest::newRow("fill near the reference: refused") << 1 << 0xF0F0F0u << 20 << art;
    }
    void fillWithTolerance()
    {
        QFETCH(int, x);
        QFETCH(Colour, fill);
        QFETCH(int, tolerance);
        QFETCH(QStringList, expected);
        auto p = draw(QStringList{"######", "#.l..#", "#...l#", "######"});
        Filler f;
        // Only x varies between rows; every click is on row 1.
        f.FillWithTolerance(x, 1, fill, colour::white, tolerance, *p);
        QCOMPARE(text(*p), expected);
        QCOMPARE(f.mFillStackPtr, 0);
    }

    // Rows show which black pixels reach to grey neighbours. A black pixel with one black
    // neighbour or none takes its darkest grey neighbour, choosing the first in reading order on a
    // tie. Two black neighbours or no grey neighbour leaves it alone. Row 0 and column 0 are
    // skipped.
    void connectTheDots_data()
    {
        QTest::addColumn<QStringList>("art");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("loose end joins its grey neighbour")
            << QStringList{".....", ".#...", "..g..", "....."} << QStringList{".....", ".#...", "..#..", "....."};
        QTest::newRow("the darkest grey neighbour")
            << QStringList{"..l..", ".#...", "g....", "....."} << QStringList{"..l..", ".#...", "#....", "....."};
        QTest::newRow("two black neighbours: left alone")
            << QStringList{".....", ".##..", "..#g.", "....."} << QStringList{".....", ".##..", "..#g.", "....."};
        QTest::newRow("lone black pixel stays")
            << QStringList{".....", "..#..", ".....", "....."} << QStringList{".....", "..#..", ".....", "....."};
        QTest::newRow("first of equal greys, in reading order")
            << QStringList{".....", ".g.g.", "..#..", "....."} << QStringList{".....", ".#.g.", "..#..", "....."};
        QTest::newRow("first row and column never examined")
            << QStringList{"#g...", "g....", ".....", "....."} << QStringList{"#g...", "g....", ".....", "....."};
        QTest::newRow("last column and row use the neighbours inside")
            << QStringList{".....", ".....", "...g.", "....#"} << QStringList{".....", ".....", "...#.", "....#"};
        // (2,1) turns black from (1,1). Later in the scan it is itself a loose end and blackens
        // (3,2).
        QTest::newRow("a pixel made black counts later")
            << QStringList{".....", ".#g..", "...g.", "....."} << QStringList{".....", ".##..", "...#.", "....."};
    }
    void connectTheDots()
    {
        QFETCH(QStringList, art);
        QFETCH(QStringList, expected);
        auto p = draw(art);
        Filler().ConnectTheDots(*p);
        QCOMPARE(text(*p), expected);
    }

    // Picture, mask and paper sizes that differ in width, height or both. The fill must stay
    // within its bounds.
    void unequalSizesStaySafe_data()
    {
        QTest::addColumn<QSize>("pict");
        QTest::addColumn<QSize>("mask");
        QTest::addColumn<QSize>("paper");
        QTest::newRow("mask narrower") << QSize(40, 30) << QSize(25, 30) << QSize(40, 30);
        QTest::newRow("mask shorter") << QSize(40, 30) << QSize(40, 12) << QSize(40, 30);
        QTest::newRow("paper smaller") << QSize(40, 30) << QSize(40, 30) << QSize(20, 10);
        QTest::newRow("both smaller") << QSize(40, 30) << QSize(17, 23) << QSize(31, 9);
        QTest::newRow("picture smaller") << QSize(20, 10) << QSize(40, 30) << QSize(40, 30);
    }
    void unequalSizesStaySafe()
    {
        QFETCH(QSize, pict);
        QFETCH(QSize, mask);
        QFETCH(QSize, paper);
        // Pictures from create start white. That white is the open colour, the seed colour and
        // what unwritten pixels are checked against.
        auto p = Picture::create(pict.width(), pict.height());
        auto m = Picture::create(mask.width(), mask.height());
        auto pp = Picture::create(paper.width(), paper.height());
        Filler f;
        f.FillNew4(1, 1, 0xFF0000, colour::white, *p, *m, *pp, 3);
        QCOMPARE(f.mFillStackPtr, 0);
        // w and h are the overlap of all three pictures. That overlap is the only area that must
        // come out fully filled.
        const int w = std::min({pict.width(), mask.width(), paper.width()});
        const int h = std::min({pict.height(), mask.height(), paper.height()});
        for (int y = 0; y < pict.height(); ++y) {
            for (int x = 0; x < pict.width(); ++x) {
                // Filled where all three pictures reach; nothing written beyond the paper
                // or the mask (there the positions are line pixels of no paper colour, or
                // line pixels the scans stop at).
                const bool inAll = x < w && y < h;
                const bool inPaper = x < paper.width() && y < paper.height();
                const Colour c = at(*p, x, y);
                if (inAll)
                    QCOMPARE(c, 0xFF0000u);
                else if (!inPaper)
                    QCOMPARE(c, colour::white);
                else
                    QVERIFY(c == 0xFF0000u || c == colour::white);
            }
        }
        // Open positions beyond the mask are never filled as open ones: at most the
        // first column/row past the mask (a line pixel met by a scan) and its bleed.
        for (int y = 0; y < std::min(pict.height(), paper.height()); ++y)
            for (int x = std::min(mask.width(), pict.width()) + 4; x < std::min(pict.width(), paper.width()); ++x)
                QCOMPARE(at(*p, x, y), colour::white);
        // The textured fill speckles only what the plain fill wrote, and ends as well.
        auto speckled = Picture::create(pict.width(), pict.height());
        // A source that always answers 42. The textured pass must write only pixels the plain pass
        // wrote, in the same colour, and at least one.
        Filler textured([](int, int) { return 42; });
        textured.iFillMode = 2;
        textured.FillNew4(1, 1, 0xFF0000, colour::white, *speckled, *m, *pp, 3);
        QCOMPARE(textured.mFillStackPtr, 0);
        int coloured = 0;
        for (int y = 0; y < pict.height(); ++y)
            for (int x = 0; x < pict.width(); ++x)
                if (at(*speckled, x, y) != colour::white) {
                    QCOMPARE(at(*speckled, x, y), at(*p, x, y));
                    ++coloured;
                }
        QVERIFY(coloured > 0);
        // The picture is whitened again so the dab below is checked on its own.
        p->fill(colour::white);
        // A radius-15 dab at (30,20) spills past the smaller masks. Nothing may be written where
        // the mask does not reach.
        f.Paint(30, 20, 0x00FF00, *p, *m, 15);
        for (int y = 0; y < pict.height(); ++y)
            for (int x = 0; x < pict.width(); ++x)
                if (x >= mask.width() || y >= mask.height())
                    QCOMPARE(at(*p, x, y), colour::white);
    }

    // The overloads that take shared pointers. With an empty paper the fill writes nothing; with
    // the page's paper it fills the room.
    void sharedPictureForms()
    {
        Page p = page(QStringList{"#####", "#...#", "#####"});
        Filler f;
        f.FillNew4(1, 1, inkColour('R'), colour::white, p.pict, p.mask, PicturePtr(), 3);
        QCOMPARE(text(*p.pict), (QStringList{"#####", "#...#", "#####"}));
        f.FillNew4(1, 1, inkColour('R'), colour::white, p.pict, p.mask, p.paper, 3);
        QCOMPARE(text(*p.pict), (QStringList{"#####", "#RRR#", "#####"}));
        // Radius 0 paints the single clicked pixel, blue, over the red fill.
        f.Paint(2, 1, inkColour('B'), p.pict, p.mask, 0);
        QCOMPARE(text(*p.pict), (QStringList{"#####", "#RBR#", "#####"}));
    }

    void sharedImageDataIsDetachedBeforeWriting()
    {
        // The paper is a shallow copy of the picture: a fill of one must leave the other.
        auto art = draw(QStringList{"#####", "#...#", "#####"});
        // Picture is built from the art's image, so paper and mask start out sharing its pixel
        // data.
        auto paper = std::make_shared<Picture>(art->image());
        auto mask = std::make_shared<Picture>(art->image());
        Filler().FillNew4(1, 1, inkColour('R'), colour::white, *art, *mask, *paper, 3);
        QCOMPARE(text(*art), (QStringList{"#####", "#RRR#", "#####"}));
        // The paper still shows the open room. Writing the art did not change the data it shared.
        QCOMPARE(text(*paper), (QStringList{"#####", "#...#", "#####"}));
    }
};

// Runs the tests without a GUI. The moc include supplies the Q_OBJECT code for a class declared in
// this file.
QTEST_GUILESS_MAIN(TestFillerTools)
#include "tst_filler_tools.moc"

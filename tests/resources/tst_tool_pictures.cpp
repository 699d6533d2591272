/*
 * Qt Test cases for the window, menu and tool pictures and the painting cursors, read from the
 * source resources folder. The tests check exact file names by folder listing, and check each
 * picture accessor's size, caching and mask against its companion. Pixel tests check that menu
 * icons have dark ink, that tool seed points lie in closed white regions, that crayon dabs grow
 * and are round, and that the banner's label side is light. The helpers measure each picture as
 * toDisplayImage returns it. The last tests check cursors by number and a CursorItem's lookups,
 * using file-scope counter state that the test resets.
 */
#include "TestServices.h"
#include "resources/Cursors.h"
#include "resources/ToolPictures.h"
#include "resources/WindowPictures.h"

#include <QDir>
#include <QPixmap>
#include <QtTest>
#include <cmath>
#include <algorithm>
#include <deque>
#include <vector>

using namespace resources;

namespace {
using Accessor = PicturePtr (*)();
using CursorAccessor = CursorPtr (*)();

// A seed pixel for a data row, given inside the crayon or bucket picture.
struct Seed {
    int x;
    int y;
};

// How the fill mask sees a pixel: channel sum 400 or more counts as open.
bool light(QRgb px)
{
    // Example: (200, 200, 0) sums to 400 and is light; mid grey (128, 128, 128) sums to 384 and is
    // not.
    return qRed(px) + qGreen(px) + qBlue(px) >= 400;
}

// The 4-connected region of light pixels around a seed; empty when the seed is not light.
std::vector<QPoint> lightRegion(const Picture& pic, QPoint seed)
{
    std::vector<QPoint> region;
    // A seed that is not light gives an empty region, which the caller treats as a failed seed.
    if (!light(pic.constScanLine(seed.y())[seed.x()]))
        return region;
    const int w = pic.width();
    const int h = pic.height();
    // One flag per pixel, indexed row-major as y × w + x. A pixel is flagged when queued, so it
    // enters the queue at most once.
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    // Breadth-first search: pop from the front, push newly found neighbours at the back.
    std::deque<QPoint> todo{seed};
    seen[size_t(seed.y()) * size_t(w) + size_t(seed.x())] = 1;
    while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop_front();
        region.push_back(p);
        // Four neighbours only. Light pixels that touch only at a corner are not joined, so an
        // outline drawn in diagonal steps still closes a region.
        for (const QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            // Neighbours outside the picture are skipped, so a region can run up to the edge but
            // not beyond it.
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                continue;
            char& s = seen[size_t(n.y()) * size_t(w) + size_t(n.x())];
            if (!s && light(pic.constScanLine(n.y())[n.x()])) {
                s = 1;
                todo.push_back(n);
            }
        }
    }
    // Pixels in the order they were reached, with the seed first.
    return region;
}

// Total alpha over every pixel of the shown image. For example, a fully opaque 2 × 2 picture gives
// 4 × 255 = 1020.
qint64 shownAmount(const Picture& pic)
{
    const QImage shown = pic.toDisplayImage().convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            sum += qAlpha(row[x]);
    }
    return sum;
}

// Columns in which the picture shows at least half strong somewhere.
int shownWidth(const Picture& pic)
{
    // A column counts if any pixel in it has alpha of 128 or more.
    const QImage shown = pic.toDisplayImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> used(size_t(shown.width()), false);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            used[size_t(x)] = used[size_t(x)] || qAlpha(row[x]) >= 128;
    }
    // This is a count of columns, not a span. If columns 3 to 10 are used except column 6, the
    // width is 7.
    return int(std::count(used.begin(), used.end(), true));
}

// Pixels that stand out on a light menu: nearly opaque and darker than mid grey.
int strongPixels(const Picture& pic)
{
    // A pixel counts when its alpha is 200 or more and its grey is 140 or less.
    const QImage shown = pic.toDisplayImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            count += qAlpha(row[x]) >= 200 && qGray(row[x]) <= 140;
    }
    return count;
}

// Number of calls to countingLookup, and what each call returns. The cursor number argument is
// ignored, and the result is null until a test sets foundCursor.
int lookups = 0;
CursorPtr foundCursor;
CursorPtr countingLookup(int)
{
    ++lookups;
    return foundCursor;
}
} // namespace

// Registering the function pointer types lets them serve as QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(Accessor)
Q_DECLARE_METATYPE(CursorAccessor)

class TestToolPictures : public QObject {
    Q_OBJECT
private slots:
    void fileIsShippedUnderItsExactName_data()
    {
        QTest::addColumn<QString>("file");
        // One data row per file name, named after the file.
        const char* files[] = {
            // Window, menu and toolbar pictures.
            "programsplash.jpg", "programbanner.jpg", "Symbol-Information.png", "Symbol-Help.png",
            "v_1_0907.png", "v_1_0709.png", "v_1_0608.png", "v_1_0610.png", "v_1_0609.png",
            "v_1_0809.png", "v_1_0904.png", "v_1_0413.png", "paintbucket32.png", "rubberStamp.png",
            "ColorWheel.png", "v_1_1007.png", "v_1_07091.png", "v_1_0801.png", "v_1_09071.png",
            "v_1_0201.png", "v_1_0308.png", "size0.png", "size1.png", "size2.png", "size3.png", "size4.png",
            "paintbucket32Mask.png", "rubberStampMask.png", "ColorWheelMask.png", "v_1_1007Mask.png",
            "v_1_0709Mask.png", "v_1_0801Mask.png", "v_1_0907Mask.png", "v_1_0201Mask.png",
            "v_1_0308Mask1.png",
            // Tool pictures and further icons.
            "CrayonMask.png", "Crayon.png", "CrayonMultiply.png", "v_1_1009Mask1.png",
            "v_1_02011.png", "v_1_0201Mask1.png", "v_1_03101.png", "v_1_0310Mask1.png",
            "v_1_10091.png", "crayonsMask.png", "crayons.png", "BucketMask.png", "Bucket.png",
            "BucketMultiply.png", "v_1_0806.png", "v_1_0808.png", "Textured.png",
            "v_1_0801Mask1.png", "v_1_08011.png", "v_1_0902Mask.png", "v_1_0901.png",
            "v_1_0901Mask.png", "v_1_0902.png", "v_1_0906Mask.png", "v_1_0906.png",
        };
        for (const char* f : files)
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void fileIsShippedUnderItsExactName()
    {
        QFETCH(QString, file);
        // Listed, not just opened, so that the letter case is checked as well.
        const QStringList entries = QDir(sourceResourcesFolder()).entryList(QDir::Files);
        // contains compares exact strings, so a file whose name differs only in case fails even on
        // a case-insensitive file system.
        QVERIFY2(entries.contains(file), qPrintable(file));
    }

    void noFileIsNamedAfterTheWebsiteItem()
    {
        // The v_1_03081 item still loads in pictureLoadsAtItsSize, but no file may carry that
        // name.
        QVERIFY(!QDir(sourceResourcesFolder()).exists(QStringLiteral("v_1_03081.png")));
    }

    void pictureLoadsAtItsSize_data()
    {
        QTest::addColumn<Accessor>("item");
        // A null companion means a plain picture, which the test then checks carries no mask.
        QTest::addColumn<Accessor>("companion"); // null for plain pictures
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Puts each item, its companion and its expected size on one line.
        const auto row = [](const char* name, Accessor item, Accessor companion, int w, int h) {
            QTest::newRow(name) << item << companion << w << h;
        };
        row("programsplash", programsplash, nullptr, 480, 320);
        row("programbanner", programbanner, nullptr, 501, 73);
        row("SymbolInformation", SymbolInformation, nullptr, 16, 16);
        row("SymbolHelp", SymbolHelp, nullptr, 16, 16);
        row("v_1_0907", v_1_0907, nullptr, 16, 16);
        row("v_1_0709", v_1_0709, nullptr, 16, 16);
        row("v_1_0608", v_1_0608, nullptr, 16, 16);
        row("v_1_0610", v_1_0610, nullptr, 16, 16);
        row("v_1_0609", v_1_0609, nullptr, 16, 16);
        row("v_1_0809", v_1_0809, nullptr, 16, 16);
        row("v_1_0904", v_1_0904, nullptr, 16, 16);
        row("v_1_0413", v_1_0413, nullptr, 16, 16);
        // The companion's name does not always follow the item's; for example, v_1_07091 is paired
        // with v_1_0709Mask.
        row("paintbucket32", paintbucket32, paintbucket32Mask, 32, 32);
        row("rubberStamp", rubberStamp, rubberStampMask, 32, 32);
        row("ColorWheel", ColorWheel, ColorWheelMask, 32, 32);
        row("v_1_1007", v_1_1007, v_1_1007Mask, 32, 32);
        row("v_1_07091", v_1_07091, v_1_0709Mask, 32, 32);
        row("v_1_0801", v_1_0801, v_1_0801Mask, 32, 32);
        row("v_1_09071", v_1_09071, v_1_0907Mask, 32, 32);
        row("v_1_0201", v_1_0201, v_1_0201Mask, 32, 32);
        row("v_1_03081", v_1_03081, v_1_0308Mask1, 32, 32);
        row("size0", size0, nullptr, 32, 32);
        row("size1", size1, nullptr, 32, 32);
        row("size2", size2, nullptr, 32, 32);
        row("size3", size3, nullptr, 32, 32);
        row("size4", size4, nullptr, 32, 32);

        // Tool pictures are 100 × 190. CrayonMultiply and BucketMultiply are plain shading layers
        // with no companion.
        row("Crayon", Crayon, CrayonMask, 100, 190);
        row("CrayonMultiply", CrayonMultiply, nullptr, 100, 190);
        row("Bucket", Bucket, BucketMask, 100, 190);
        row("BucketMultiply", BucketMultiply, nullptr, 100, 190);
        row("v_1_02011", v_1_02011, v_1_0201Mask1, 16, 16);
        row("v_1_03101", v_1_03101, v_1_0310Mask1, 16, 16);
        row("v_1_10091", v_1_10091, v_1_1009Mask1, 16, 16);
        row("v_1_08011", v_1_08011, v_1_0801Mask1, 16, 16);
        row("crayons", crayons, crayonsMask, 32, 32);
        row("v_1_0806", v_1_0806, nullptr, 24, 24);
        row("v_1_0808", v_1_0808, nullptr, 24, 24);
        row("Textured", Textured, nullptr, 32, 32);
        row("v_1_0901", v_1_0901, v_1_0901Mask, 48, 48);
        row("v_1_0902", v_1_0902, v_1_0902Mask, 48, 48);
        row("v_1_0906", v_1_0906, v_1_0906Mask, 48, 48);
    }
    // A 16 px menu icon needs some strong ink, or it is a pale smudge beside its menu text.
    void menuIconStandsOut_data()
    {
        QTest::addColumn<Accessor>("item");
        QTest::newRow("SymbolInformation") << Accessor(SymbolInformation);
        QTest::newRow("SymbolHelp") << Accessor(SymbolHelp);
        QTest::newRow("v_1_0907") << Accessor(v_1_0907);
        QTest::newRow("v_1_0709") << Accessor(v_1_0709);
        QTest::newRow("v_1_0608") << Accessor(v_1_0608);
        QTest::newRow("v_1_0610") << Accessor(v_1_0610);
        QTest::newRow("v_1_0609") << Accessor(v_1_0609);
        QTest::newRow("v_1_0809") << Accessor(v_1_0809);
        QTest::newRow("v_1_0904") << Accessor(v_1_0904);
        QTest::newRow("v_1_0413") << Accessor(v_1_0413);
    }
    void menuIconStandsOut()
    {
        QFETCH(Accessor, item);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const PicturePtr pic = item();
        QVERIFY(pic);
        const int strong = strongPixels(*pic);
        // At least 24 of the 256 pixels of a 16 × 16 icon must be strong ink.
        QVERIFY2(strong >= 24, qPrintable(QStringLiteral("%1 strong pixels").arg(strong)));
    }

    void pictureLoadsAtItsSize()
    {
        QFETCH(Accessor, item);
        QFETCH(Accessor, companion);
        QFETCH(int, width);
        QFETCH(int, height);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();

        const PicturePtr pic = item();
        QVERIFY(pic);
        QCOMPARE(pic->width(), width);
        QCOMPARE(pic->height(), height);
        // The same object on a second call: the accessor caches its picture.
        QCOMPARE(item().get(), pic.get());
        if (!companion) {
            QVERIFY2(!pic->mask(), "a plain picture carries no mask");
            return;
        }
        const PicturePtr mask = companion();
        QVERIFY(mask);
        QCOMPARE(mask->width(), width);
        QCOMPARE(mask->height(), height);
        // A masked item must carry its mask as well as having a loadable companion.
        QVERIFY(pic->mask());
        // The item's mask holds the companion's pixels, and the companion hides something
        // and shows something: it is a real outline, not a plain square.
        int shown = 0;
        int hidden = 0;
        for (int y = 0; y < height; ++y) {
            const QRgb* m = pic->mask()->constScanLine(y);
            const QRgb* c = mask->constScanLine(y);
            for (int x = 0; x < width; ++x) {
                // The mask must match the companion pixel for pixel.
                QCOMPARE(colour::of(m[x]), colour::of(c[x]));
                // Grey below 64 counts as shown and above 192 as hidden; pixels in between count
                // as neither.
                shown += qGray(c[x]) < 64;
                hidden += qGray(c[x]) > 192;
            }
        }
        QVERIFY(shown > 0);
        QVERIFY2(hidden > 0, "the mask leaves the corners transparent");
    }

    void toolSeedLiesInALightClosedRegionThatShows_data()
    {
        QTest::addColumn<Accessor>("tool");
        QTest::addColumn<Accessor>("mask");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // Each seed becomes a row named like "Crayon 48,10".
        const Seed crayon[] = {{48, 10}, {48, 28}, {48, 51}, {48, 58}, {48, 69}, {48, 110}, {48, 167}, {48, 177}};
        const Seed bucket[] = {{48, 80}, {48, 165}, {88, 150}};
        for (const Seed& p : crayon)
            QTest::addRow("Crayon %d,%d", p.x, p.y) << Accessor(Crayon) << Accessor(CrayonMask) << p.x << p.y;
        for (const Seed& p : bucket)
            QTest::addRow("Bucket %d,%d", p.x, p.y) << Accessor(Bucket) << Accessor(BucketMask) << p.x << p.y;
    }
    void toolSeedLiesInALightClosedRegionThatShows()
    {
        QFETCH(Accessor, tool);
        QFETCH(Accessor, mask);
        QFETCH(int, x);
        QFETCH(int, y);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const PicturePtr pic = tool();
        const PicturePtr outline = mask();
        QVERIFY(pic && outline);

        const std::vector<QPoint> region = lightRegion(*pic, QPoint(x, y));
        QVERIFY2(!region.empty(), "the seed is light");
        for (const QPoint& p : region) {
            // Strict bounds: if the region touched the outermost row or column, the flood would
            // have escaped the outline.
            QVERIFY2(p.x() > 0 && p.y() > 0 && p.x() < pic->width() - 1 && p.y() < pic->height() - 1,
                     "the region is closed by the outlines");
            // A mask grey below 32 means the pixel shows, matching the dark-shows sense of the
            // counts above.
            QVERIFY2(qGray(outline->constScanLine(p.y())[p.x()]) < 32, "the whole region shows through the mask");
            // Paintable parts are white with grey edges; a tinted pixel would mean the
            // region has run into metal or handle that keeps its own colour.
            const QRgb px = pic->constScanLine(p.y())[p.x()];
            // Equal red, green and blue means a neutral white or grey.
            QVERIFY2(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px), "the region holds no tinted pixel");
        }
        // The region is a small share of the tool, not the whole of it.
        QVERIFY(region.size() < size_t(pic->width()) * size_t(pic->height()) / 2);
    }

    void shadingIsWhiteAtTheTestPixel_data()
    {
        QTest::addColumn<Accessor>("shading");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // These are the first crayon seed and the first bucket seed from the region test.
        QTest::newRow("crayon") << Accessor(CrayonMultiply) << 48 << 10;
        QTest::newRow("bucket") << Accessor(BucketMultiply) << 48 << 80;
    }
    void shadingIsWhiteAtTheTestPixel()
    {
        // Then a recolouring with the tool's current colour finds it already there.
        QFETCH(Accessor, shading);
        QFETCH(int, x);
        QFETCH(int, y);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const PicturePtr pic = shading();
        QVERIFY(pic);
        // colour::of must give exactly white, not just a light colour.
        QCOMPARE(colour::of(pic->constScanLine(y)[x]), colour::white);
    }

    void crayonSizesGrow()
    {
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        // Five dabs, each larger than the one before; none of them is the stamp tool's picture.
        qint64 last = 0;
        int lastWidth = 0;
        // Accessors in growing order; each is compared with the one before it.
        for (Accessor size : {size0, size1, size2, size3, size4}) {
            const PicturePtr pic = size();
            QVERIFY(pic);
            const qint64 shown = shownAmount(*pic);
            QVERIFY2(shown > last, "each crayon size shows a larger dab than the one before");
            last = shown;
            const int width = shownWidth(*pic);
            QVERIFY2(width > lastWidth, qPrintable(QStringLiteral("%1 px wide after %2").arg(width).arg(lastWidth)));
            lastWidth = width;
            // A round dab, not the stamp tool's rubber stamp: solid within a disc as wide as
            // it is around the picture's centre, clear outside it.
            const QImage dab = pic->toDisplayImage().convertToFormat(QImage::Format_ARGB32);
            // Radius is half the shown width. For example, a 9 px wide dab gives r = 4.5.
            const double r = width / 2.0;
            const QPointF centre(dab.width() / 2.0, dab.height() / 2.0);
            for (int y = 0; y < dab.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(dab.constScanLine(y));
                for (int x = 0; x < dab.width(); ++x) {
                    // Distance from the pixel's centre, hence the + 0.5, to the picture's centre.
                    const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                    const int alpha = qAlpha(row[x]);
                    // A band 1.5 px either side of r may hold any alpha; inside it alpha must be
                    // at least 224, outside at most 32. With r = 4.5: d = 2 needs ≥ 224, d = 6.5
                    // needs ≤ 32, and d = 4 may be anything.
                    QVERIFY2((d > r - 1.5 || alpha >= 224) && (d < r + 1.5 || alpha <= 32),
                             qPrintable(QStringLiteral("alpha %1 at %2,%3, %4 px from the centre of a %5 px dab")
                                            .arg(alpha).arg(x).arg(y).arg(d).arg(width)));
                }
            }
        }
    }

    void bannerLeavesItsLabelSideLight()
    {
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const PicturePtr pic = programbanner();
        QVERIFY(pic);
        // A black label is drawn over the left side: it must stay light there.
        qint64 sum = 0;
        int count = 0;
        // Rows above the bottom 8, across the left 330 columns. For the 501 × 73 banner, that is
        // rows 0 to 64.
        for (int y = 0; y < pic->height() - 8; ++y) {
            const QRgb* row = pic->constScanLine(y);
            // count advances only in this first loop, once per pixel summed.
            for (int x = 0; x < 330; ++x, ++count)
                sum += qGray(row[x]);
            for (int x = 0; x < 330; ++x)
                QVERIFY(qGray(row[x]) > 150);
        }
        // The mean grey, by integer division, must be above 225, on top of every pixel being above
        // 150.
        QVERIFY(sum / count > 225);
    }

    void cursorHasItsNumberAndHotSpot_data()
    {
        QTest::addColumn<CursorAccessor>("item");
        QTest::addColumn<int>("number");
        // Each cursor item is tied to a stored cursor number from 168 to 170.
        QTest::newRow("stamp") << CursorAccessor(&XMLcursorStamp) << 168;
        QTest::newRow("bucket") << CursorAccessor(&XMLcursorBucket) << 169;
        QTest::newRow("crayon") << CursorAccessor(&XMLcursorCrayon) << 170;
    }
    void cursorHasItsNumberAndHotSpot()
    {
        QFETCH(CursorAccessor, item);
        QFETCH(int, number);
        const CursorPtr cursor = item();
        QVERIFY(cursor);
        QCOMPARE(item().get(), cursor.get());
        // A bitmap shape, so the pixmap and hot spot below come from a picture rather than a
        // built-in cursor shape.
        QCOMPARE(cursor->shape(), Qt::BitmapCursor);

        const QImage image = cursor->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(32, 32));
        // The stored picture of that number is the item's picture.
        const CursorPtr stored = cursorResource(number);
        QVERIFY(stored);
        // The pixels and hot spot must agree with the stored cursor of that number.
        QCOMPARE(stored->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), image);
        QCOMPARE(stored->hotSpot(), cursor->hotSpot());
        // The hot spot is the point that paints: on the drawing, not beside it.
        const QPoint hot = cursor->hotSpot();
        QVERIFY(QRect(0, 0, 32, 32).contains(hot));
        // The pixel under the hot spot must be drawn, with alpha above 100.
        QVERIFY(qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(hot.y()))[hot.x()]) > 100);
    }

    void cursorNumbersAreDistinctPictures()
    {
        const QImage a = cursorResource(168)->pixmap().toImage();
        const QImage b = cursorResource(169)->pixmap().toImage();
        const QImage c = cursorResource(170)->pixmap().toImage();
        QVERIFY(a != b && b != c && a != c);
        // Numbers outside 168 to 170, as tried here with 0 and 171, give a null cursor.
        QVERIFY(!cursorResource(171));
        QVERIFY(!cursorResource(0));
    }

    void missingCursorIsAskedForAgainUntilFound()
    {
        lookups = 0;
        foundCursor.reset();
        // The item takes its number and a lookup function, so the test can count how often it
        // looks.
        CursorItem item(168, &countingLookup);
        QVERIFY(!item.get());
        QVERIFY(!item.get());
        // Each get that finds nothing calls the lookup again: two gets make two lookups.
        QCOMPARE(lookups, 2);

        foundCursor = std::make_shared<QCursor>(Qt::CrossCursor);
        const CursorPtr first = item.get();
        QCOMPARE(first.get(), foundCursor.get());
        foundCursor = std::make_shared<QCursor>(Qt::ArrowCursor);
        // Once found, the cursor is kept. A new foundCursor is ignored, and the lookup count stays
        // at 3.
        QCOMPARE(item.get().get(), first.get());
        QCOMPARE(lookups, 3);

        item.release();
        // release drops the kept cursor, so the next get looks up again and returns the new arrow
        // cursor. That makes 4 lookups.
        QCOMPARE(item.get().get(), foundCursor.get());
        QCOMPARE(lookups, 4);
    }
};

QTEST_MAIN(TestToolPictures)
#include "tst_tool_pictures.moc"

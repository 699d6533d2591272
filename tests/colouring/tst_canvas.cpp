// The canvas of the main window: bucket, crayon and stamp presses on small pages made here,
// checked in the working picture, the display copy and on the canvas widget; and the one
// step of undo and redo.
#include "MainWindowKit.h"
#include "books/ColoringBookFormat.h"
#include "TestFiles.h"
#include "app/ProgramHooks.h"
#include "colouring/Filler.h"
#include "resources/StampResources.h"

#include <QMap>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <random>

using namespace mwkit;

namespace {
// Two rooms in the top-left corner of a page narrower than the canvas, so a press right of
// the picture lies outside it. Room B has tinted paper that is still open in the mask.
const QRect kRoomA(22, 22, 97, 77);
// Room B starts 23 pixels right of room A's last column (22 + 97 = 119), so the two are separate
// regions, and it still ends well inside the 400-pixel page.
const QRect kRoomB(142, 22, 97, 77);
// A light tint. The fill's expected result is this paper multiplied by the chosen colour, so the
// tint must show through every colour put on room B.
const QColor kTintedPaper(230, 200, 180);
// The page is narrower than the canvas. A press at x 450, or a crayon disc centred past x 400,
// lands on canvas that has no picture under it.
constexpr int kPageWidth = 400;

// The height is taken from the paint area, so the page fills the canvas vertically and only its
// width falls short.
QImage roomsPage(const frmMain* w)
{
    QImage page(kPageWidth, w->PaintArea->height(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    drawRoom(p, kRoomA);
    drawRoom(p, kRoomB, kTintedPaper);
    return page;
}

// The picture with crayon discs of radius r at the points: every pixel of a disc that lies in
// the picture takes the mask's pixel multiplied with c.
QImage withDiscs(QImage page, const QImage& mask, const QList<QPoint>& points, int r, Colour c)
{
    // The page arrives by value and is converted, so the caller's image is never written and every
    // row can be read as QRgb words.
    page = rgb32(page);
    const QImage m = rgb32(mask);
    // Each pixel is tested against every point, so the cost is width × height × points.
    // Overlapping discs write the same value, because it depends only on the mask pixel and c.
    // Pixels of a disc beyond the page are never visited, so they are dropped.
    for (int y = 0; y < page.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(page.scanLine(y));
        const QRgb* maskRow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            for (const QPoint& p : points)
                if ((x - p.x()) * (x - p.x()) + (y - p.y()) * (y - p.y()) <= r * r)
                    row[x] = colour::opaque(multiplied(colour::of(maskRow[x]), c));
    }
    // For example, a black wall pixel stays black under any colour, and a white mask pixel takes c
    // itself.
    return page;
}

// Stamp 0 becomes a solid 128 x 128 square that shows whole through its mask.
void useSolidStamp(Colour c)
{
    // A solid stamp makes every covered pixel differ from a white page, so the changed area equals
    // the stamp's printed area exactly.
    auto stamp = Picture::create(128, 128);
    stamp->fill(c);
    auto mask = Picture::create(128, 128);
    mask->fill(colour::black);
    // The stamp tables are indexed one above iStamp, here and for the shipped stamps below (iStamp
    // = number − 1, tables at number). Stamp 0 therefore lives in slot 1.
    modProgramSpecific::iStamp = 0;
    modProgramSpecific::pStamps[1] = stamp;
    modProgramSpecific::pMasks[1] = mask;
}

// Stamp 0 becomes a red disc with an anti-aliased edge on a clear 128 x 128 picture, its
// mask two-level and black wherever the disc covers anything.
void useSoftDisc()
{
    // Premultiplied ARGB with a transparent fill keeps the edge's anti-aliasing in alpha, so
    // outside the disc nothing but alpha zero remains.
    QImage disc(128, 128, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter p(&disc);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        // At this 128-pixel size the disc has radius about 50. The edge data expects radius 25, 50
        // and 100 for sizes 0, 1 and 2, the stamp scaled to 64, 128 and 256 pixels.
        p.drawEllipse(QPointF(64, 64), 50.3, 50.3);
    }
    // The painter is closed in the block above before the image is read, so the drawing is
    // complete.
    auto stamp = Picture::fromImage(disc);
    auto mask = Picture::create(128, 128);
    // Any pixel with alpha above zero is black in the mask, even a faint edge pixel. The mask
    // therefore only bounds the stamp and leaves the softness to the stamp's own alpha.
    for (int y = 0; y < 128; ++y) {
        const QRgb* row = stamp->constScanLine(y);
        QRgb* maskRow = mask->scanLine(y);
        for (int x = 0; x < 128; ++x)
            maskRow[x] = colour::opaque(qAlpha(row[x]) > 0 ? colour::black : colour::white);
    }
    // Set the same way as the solid stamp, replacing whatever stamp 0 held before.
    modProgramSpecific::iStamp = 0;
    modProgramSpecific::pStamps[1] = stamp;
    modProgramSpecific::pMasks[1] = mask;
}

// The move reports no changing button but the left button held, as a drag does. The same event is
// sent after the release, so only the canvas's own gesture state can keep that late move from
// painting.
void sendDrag(QWidget* canvas, QPoint at)
{
    // The global position is mapped from the canvas so the event is consistent wherever the window
    // sits.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // sendEvent delivers at once, so the canvas has handled the move before the next one is sent.
    QApplication::sendEvent(canvas, &move);
}
} // namespace

// One main window serves every function. Each one shows its own page through showDocument, and
// most put the bucket back at the end, because tool, rotation and song are kept on the window
// between functions and rows.
class TestCanvas : public QObject {
    Q_OBJECT
    Session session;
    // Set by initTestCase from the session and used by every function after it.
    frmMain* w = nullptr;

    // Sets the tool on the document directly, without the tool buttons. Any name other than
    // "bucket" or "stamp" selects the crayon.
    void useTool(const char* tool)
    {
        const QLatin1String name(tool);
        w->document().tool = name == QLatin1String("bucket") ? Tool::Bucket
                             : name == QLatin1String("stamp") ? Tool::Stamp
                                                              : Tool::Crayon;
    }

    // The down must be claimed, and the up ends the press, so each call makes one whole crayon
    // press, one undo step.
    void crayonPress(QPoint at)
    {
        QVERIFY(w->PaintArea_MouseDown(at.x(), at.y()));
        w->PaintArea_MouseUp(at.x(), at.y());
    }

private slots:
    // Every bucket press goes through mFiller, so nothing after this can run without it.
    void initTestCase()
    {
        w = session.open();
        QVERIFY(w->document().mFiller);
    }
    void cleanupTestCase() { session.close(); }

    // The pairing of region and colouredBefore decides the case. An empty region means the press
    // must change no pixel and play no sound.
    void bucketFillsExactlyTheRegion_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<Colour>("colour");
        QTest::addColumn<QRect>("region"); // empty: nothing may change
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<Colour>("colouredBefore"); // the room's colour before the press, 0: none
        // The press is well inside room A, so the whole 97 × 77 room is the expected change.
        QTest::newRow("plain room") << QPoint(60, 60) << colour::rgb(200, 100, 50) << kRoomA << QColor(Qt::white) << true << Colour(0);
        // The bottom-left pixel of room A (22, 22 + 77 − 1). The fill has to spread from a corner
        // to the whole room.
        QTest::newRow("room corner") << QPoint(22, 98) << colour::rgb(10, 250, 90) << kRoomA << QColor(Qt::white) << true << Colour(0);
        // Room B, whose tinted paper is still open in the mask, so the bucket treats it as a room.
        QTest::newRow("tinted paper") << QPoint(180, 50) << colour::rgb(200, 100, 50) << kRoomB << kTintedPaper << true << Colour(0);
        // One column left of room A, on its wall. A line is not a region, so the press is not
        // claimed.
        QTest::newRow("on a line") << QPoint(21, 60) << colour::rgb(200, 100, 50) << QRect() << QColor() << false << Colour(0);
        // No picture lies under this press, so nothing is claimed or changed.
        QTest::newRow("right of the picture") << QPoint(kPageWidth + 50, 60) << colour::rgb(200, 100, 50) << QRect()
                                              << QColor() << false << Colour(0);
        // Room A is first filled at its centre, then pressed near its top. The expected colour is
        // white times the new colour, so the old colour is replaced, not multiplied in.
        QTest::newRow("refilling a coloured room") << QPoint(100, 30) << colour::rgb(10, 250, 90) << kRoomA
                                                   << QColor(Qt::white) << true << colour::rgb(200, 100, 50);
        // Expected is tinted paper times blue, not the yellowed room times blue. The result comes
        // from the paper under the colour.
        QTest::newRow("refilling tinted paper") << QPoint(150, 90) << colour::rgb(0, 0, 255) << kRoomB << kTintedPaper
                                                << true << colour::rgb(255, 255, 0);
        // A white bucket is refused outright, even on an open room.
        QTest::newRow("pure white stops") << QPoint(60, 60) << colour::white << QRect() << QColor() << false << Colour(0);
    }

    void bucketFillsExactlyTheRegion()
    {
        QFETCH(QPoint, press);
        QFETCH(Colour, colour);
        QFETCH(QRect, region);
        QFETCH(QColor, paper);
        QFETCH(bool, claimed);
        QFETCH(Colour, colouredBefore);
        // A fresh page for each row, so no earlier row's colouring or undo step remains.
        showDocument(w, {roomsPage(w)});
        useTool("bucket");
        // The earlier colour goes on through the same press path, at the room's centre, before the
        // snapshots below. The snapshots therefore hold the coloured room and its undo step.
        if (colouredBefore) {
            w->document().mColor = colouredBefore;
            QVERIFY(w->PaintArea_MouseDown(region.center().x(), region.center().y()));
        }
        w->document().mColor = colour;
        // A deep copy. The picture is about to change in place.
        const QImage before = w->document().mPict->image().copy();
        const bool undoBefore = w->document().canUndo();
        // The count is read before changeSong(1). A claimed fill must then add exactly one played
        // sound, and an unclaimed press none.
        const size_t notes = session.s().playedSounds.size();
        w->changeSong(1);

        // Whether the window claims the press must agree with the row: claimed only for a real
        // region.
        QCOMPARE(w->PaintArea_MouseDown(press.x(), press.y()), claimed);

        const Difference d = differenceOf(before, w->document().mPict->image());
        const QImage screen = onScreen(w);
        if (region.isEmpty()) {
            QCOMPARE(d.count, 0);
            QCOMPARE(session.s().playedSounds.size(), notes);
            // A press that changed nothing leaves the undo step as it was.
            QCOMPARE(w->document().canUndo(), undoBefore);
            // Nothing else applies when no region was filled.
            return;
        }
        // Matching bounds and a count equal to the area mean every pixel of the room changed and
        // none outside it. For room A that is 97 × 77 = 7469 pixels.
        QCOMPARE(d.bounds, region);
        QCOMPARE(d.count, region.width() * region.height());
        // For example, white paper times (200, 100, 50) gives (200, 100, 50) itself. The tint
        // gives its own product.
        const Colour expected = multiplied(colour::of(paper.rgb()), colour);
        // Corners, centre and the press point are checked in the picture and on the screen, so a
        // partly drawn screen is caught.
        for (const QPoint p : {region.topLeft(), region.bottomRight(), region.center(), press}) {
            QCOMPARE(pixelAt(w->document().mPict->image(), p), expected);
            QCOMPARE(pixelAt(screen, p), expected);
        }
        // The display copy must match the working picture pixel for pixel after a fill.
        QVERIFY(samePixels(w->document().mBigMap->image(), w->document().mPict->image()));
        // The screen grab is larger than the page, so only the page's rectangle is compared.
        QVERIFY(samePixels(screen.copy(w->document().mPict->image().rect()), w->document().mPict->image()));
        // Exactly one sound per claimed fill, not one per filled run.
        QCOMPARE(session.s().playedSounds.size(), notes + 1);
        // Undo brings back the page from before this press, on the screen too.
        w->loadUndo();
        // The snapshot holds any colouredBefore fill, so undo must return to that page, not to the
        // blank one.
        QVERIFY(samePixels(w->document().mPict->image(), before));
        // The screen must follow the undo, not only the working picture.
        QVERIFY(samePixels(onScreen(w).copy(before.rect()), before));
    }

    void texturedFillSpecklesOnlyTheRegion()
    {
        // A fixed seed makes the speckle pattern, and so the counts below, the same on every run.
        std::mt19937 generator(7);
        // The hook captures the local generator by reference, so it must be cleared before the
        // function returns.
        session.s().random = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(generator); };
        showDocument(w, {roomsPage(w)});
        useTool("bucket");
        // Clicking this control sets fill mode 2 (fillModeControls shows it), the speckled fill.
        QTest::mouseClick(w->Canvas2, Qt::LeftButton);
        w->document().mColor = colour::rgb(90, 0, 160);
        const QImage before = w->document().mPict->image().copy();
        QVERIFY(w->PaintArea_MouseDown(60, 60));
        const Difference d = differenceOf(before, w->document().mPict->image());
        // The speckles stay inside room A, whatever their number.
        QVERIFY(kRoomA.contains(d.bounds));
        // 7469 pixels. The count must lie between 746 and 6722, so neither a solid fill nor an
        // empty one passes.
        const int area = kRoomA.width() * kRoomA.height();
        // Speckled: each write happens one time in four, and a pixel can be passed more than once.
        QVERIFY2(d.count > area / 10 && d.count < area * 9 / 10, qPrintable(QString::number(d.count)));
        // No blends or other colours: on white paper each speckle is the chosen colour and every
        // other pixel stays white.
        for (int y = kRoomA.top(); y <= kRoomA.bottom(); ++y)
            for (int x = kRoomA.left(); x <= kRoomA.right(); ++x) {
                const Colour now = pixelAt(w->document().mPict->image(), {x, y});
                QVERIFY(now == colour::white || now == w->document().mColor);
            }
        // The tool preview is still recoloured solidly.
        w->reColorBucket(colour::rgb(0, 200, 0));
        // A point inside the bucket preview. The preview is its multiply picture times the new
        // colour, with no speckle.
        const QPoint seed(48, 80);
        QCOMPARE(pixelAt(w->mPictBucket->image(), seed),
                 multiplied(pixelAt(w->multiBucket->image(), seed), colour::rgb(0, 200, 0)));
        // Back to solid fill (mode 0), so later bucket presses fill solidly.
        QTest::mouseClick(w->rFill[0], Qt::LeftButton);
        // Cleared while the generator the hook refers to still exists.
        session.s().random = nullptr;
    }

    // Each row gives only a shape and a press. The expected region is found by flooding the mask,
    // so the rows hold whichever side of the walls the press is on.
    void bucketFillsNarrowPassages_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QPoint>("press");
        QTest::newRow("diagonal corridor, pressed at its start") << "corridor" << QPoint(31, 30);
        QTest::newRow("diagonal corridor, pressed at its end") << "corridor" << QPoint(229, 228);
        // The two rooms share the wall at x 100, and one white pixel at (100, 300) opens it. A
        // press on either side must fill both rooms through that single pixel.
        QTest::newRow("rooms joined by a one-pixel gap, left") << "gap" << QPoint(60, 300);
        QTest::newRow("rooms joined by a one-pixel gap, right") << "gap" << QPoint(160, 300);
    }

    // Every open pixel 4-connected to the press takes the colour, and nothing else changes
    // (the walls are pure black, so the bleed at a run's end leaves them as they are).
    void bucketFillsNarrowPassages()
    {
        QFETCH(QString, shape);
        QFETCH(QPoint, press);
        // A white page with walls drawn by a one-pixel black pen, so wall pixels are pure black.
        QImage page(kPageWidth, w->PaintArea->height(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            p.setPen(QPen(Qt::black, 1));
            if (shape == QLatin1String("corridor")) {
                // Two one-pixel diagonal walls three pixels apart, closed at both ends.
                p.drawLine(20, 30, 220, 230);
                p.drawLine(23, 30, 223, 230);
                p.drawLine(20, 30, 23, 30);
                p.drawLine(220, 230, 223, 230);
                // A second cap line one row above the first, doubling the top closure.
                p.drawLine(20, 29, 23, 29);
            } else {
                p.drawRect(20, 250, 80, 100);
                p.drawRect(100, 250, 80, 100);
                // The gap is painted white after the walls, so it overrides the shared wall at
                // that one pixel.
                p.setPen(Qt::white);
                p.drawPoint(100, 300); // the gap in the shared wall
            }
        }
        // Shown like any page, so the mask the window builds is the one flooded below.
        showDocument(w, {page});
        useTool("bucket");
        w->document().mColor = colour::rgb(40, 90, 200);
        const QImage before = w->document().mPict->image().copy();

        // The region, found here independently: open (pure white) mask pixels.
        const QImage mask = rgb32(w->document().oPict->image());
        // One byte per pixel. Zero means not reached, and it doubles as the visited mark.
        QImage region(mask.size(), QImage::Format_Grayscale8);
        region.fill(0);
        // A stack flood (takeLast) over the four neighbours, so diagonal contact never joins
        // regions.
        QList<QPoint> todo{press};
        int area = 0;
        while (!todo.isEmpty()) {
            const QPoint q = todo.takeLast();
            // Pixels off the page, already marked, or not pure white in the mask end that branch.
            if (!mask.rect().contains(q) || region.constScanLine(q.y())[q.x()] || pixelAt(mask, q) != colour::white)
                continue;
            region.scanLine(q.y())[q.x()] = 1;
            ++area;
            todo << q + QPoint(1, 0) << q - QPoint(1, 0) << q + QPoint(0, 1) << q - QPoint(0, 1);
        }
        // More than 100 pixels shows the press is in an open region, so the comparison below has
        // something to find.
        QVERIFY(area > 100);

        // The real bucket fill runs only after the independent region is complete.
        QVERIFY(w->PaintArea_MouseDown(press.x(), press.y()));
        const QImage after = rgb32(w->document().mPict->image());
        // missed counts region pixels without the colour. outside counts any other pixel that
        // changed.
        int missed = 0, outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                const Colour now = pixelAt(after, {x, y});
                if (region.constScanLine(y)[x])
                    missed += now != w->document().mColor;
                else
                    outside += now != pixelAt(before, {x, y});
            }
        QCOMPARE(missed, 0);
        QCOMPARE(outside, 0);
    }

    void crayonStrokeIsALine()
    {
        // A blank page, so every painted pixel is the crayon's colour.
        showDocument(w, {canvasPage(w)});
        const QImage blank = w->document().mPict->image().copy(); // the page as shown, framed
        // The tool is chosen through the window, as a click on its button would choose it.
        w->doCrayon();
        // Size 1 gives radius 10, as the next line requires.
        w->changeSize(1);
        QCOMPARE(w->document().iRad, 10);
        w->document().mColor = colour::rgb(10, 120, 230);
        // A fast stroke: the mouse reports points far more than a radius apart.
        const QList<QPoint> stroke = {{100, 300}, {160, 300}, {220, 340}};

        // Real mouse events to the paint area, so the stroke passes through the canvas's own
        // press, move and release handling.
        QTest::mousePress(w->PaintArea, Qt::LeftButton, {}, stroke[0]);
        sendDrag(w->PaintArea, stroke[1]);
        sendDrag(w->PaintArea, stroke[2]);
        QTest::mouseRelease(w->PaintArea, Qt::LeftButton, {}, stroke[2]);
        sendDrag(w->PaintArea, {300, 300}); // after the release: no gesture, no disc

        // Every pixel near the line is painted, none far from it.
        auto distanceToStroke = [&](QPointF p) {
            double best = 1e9;
            for (int i = 0; i + 1 < stroke.size(); ++i) {
                const QPointF a = stroke[i], b = stroke[i + 1], ab = b - a;
                const double t = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
                const QPointF d = p - (a + t * ab);
                best = std::min(best, std::hypot(d.x(), d.y()));
            }
            return best;
        };
        const QImage painted = w->document().mPict->image();
        int gaps = 0, strays = 0;
        // The scanned window covers the stroke with a margin of at least 40 pixels on every side.
        for (int y = 250; y < 400; ++y)
            for (int x = 50; x < 280; ++x) {
                const bool on = pixelAt(painted, {x, y}) == w->document().mColor;
                const double d = distanceToStroke(QPointF(x, y));
                // Within 8 pixels (2 inside the radius) must be painted, beyond 11 must not. The
                // band between allows for the disc edge's rounding.
                gaps += d <= 8.0 && !on;
                strays += d > 11.0 && on;
            }
        QCOMPARE(gaps, 0);
        QCOMPARE(strays, 0);
        QVERIFY(samePixels(w->document().mBigMap->image(), painted));
        // Halfway between the first two reports, reached only if the segment between them is
        // filled.
        QCOMPARE(pixelAt(onScreen(w), {130, 300}), w->document().mColor);

        // One undo takes back the whole stroke.
        w->loadUndo();
        QVERIFY(samePixels(w->document().mPict->image(), blank));
        // The middle report's pixel is white on screen again.
        QCOMPARE(pixelAt(onScreen(w), stroke[1]), colour::white);
        // Back to the bucket for the functions after this one.
        w->doBucket();
    }

    void crayonPaintsThroughTheMask_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("paints");
        QTest::newRow("inside a room") << kRoomA.center() << 0 << true;
        QTest::newRow("across a line") << QPoint(kRoomA.left() - 1, 60) << 1 << true;
        // The disc at x 395 crosses the right edge. Only its part on the page can change, as
        // withDiscs clips it.
        QTest::newRow("across the picture's right edge") << QPoint(kPageWidth - 5, 200) << 2 << true;
        // 10 pixels right of the page. It paints only because the size 2 disc reaches back over
        // the edge.
        QTest::newRow("right of the picture") << QPoint(kPageWidth + 10, 200) << 2 << true;
        // 300 pixels right of the page. No disc reaches the page, yet the press is still claimed.
        QTest::newRow("far right of the picture") << QPoint(kPageWidth + 300, 200) << 2 << false;
    }

    void crayonPaintsThroughTheMask()
    {
        QFETCH(QPoint, press);
        QFETCH(int, size);
        QFETCH(bool, paints);
        // The page is shown first, so the size and tool set next apply to the new page.
        showDocument(w, {roomsPage(w)});
        const QImage before = w->document().mPict->image().copy();
        w->changeSize(size);
        useTool("crayon");
        w->document().mColor = colour::rgb(250, 20, 130);
        const size_t notes = session.s().playedSounds.size();
        w->changeSong(1);
        QVERIFY(w->PaintArea_MouseDown(press.x(), press.y()));
        w->PaintArea_MouseUp(press.x(), press.y());

        // The expected page is built independently: every disc pixel on the page becomes mask
        // pixel times colour. A tinted room keeps its tint and a wall stays black.
        const QImage expected = withDiscs(before, w->document().oPict->image(), {press}, w->document().iRad, w->document().mColor);
        QVERIFY(samePixels(w->document().mPict->image(), expected));
        QVERIFY(samePixels(w->document().mBigMap->image(), expected));
        const int changed = differenceOf(before, expected).count;
        // Whether anything changed must agree with the row. The far-right press must leave the
        // page exactly as it was.
        QCOMPARE(changed > 0, paints);
        // Black wall times any colour is still black.
        if (size == 1) // the wall stays black under the crayon
            QCOMPARE(pixelAt(w->document().mPict->image(), {kRoomA.left() - 1, 60}), colour::black);
        QCOMPARE(session.s().playedSounds.size(), notes + 1); // every press plays, painted or not
        useTool("bucket");
        // Song 0 again, so later sound counts start from the earlier setting.
        w->changeSong(0);
    }

    // The side printed for each size: 64, 128 and 256 pixels for sizes 0, 1 and 2, from the
    // 128-pixel stamp.
    void stampLandsCentredOnTheClick_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("side");
        for (int size : {0, 1, 2})
            for (double angle : {0.0, 45.0})
                QTest::addRow("size %d at %g degrees", size, angle) << size << angle << (size == 0 ? 64 : size == 1 ? 128 : 256);
    }

    void stampLandsCentredOnTheClick()
    {
        QFETCH(int, size);
        QFETCH(double, angle);
        QFETCH(int, side);
        // Solid red through a black mask, so the printed area is exactly the changed area.
        useSolidStamp(colour::rgb(255, 0, 0));

        showDocument(w, {canvasPage(w)});
        const QImage blank = w->document().mPict->image().copy();
        useTool("stamp");
        w->document().iStampSize = size;
        w->document().iStampRotate = angle;
        const QPoint click(400, 300);
        QVERIFY(w->PaintArea_MouseDown(click.x(), click.y()));

        const Difference d = differenceOf(blank, w->document().mPict->image());
        if (angle == 0.0) {
            // Centred on the click. At size 1 that is (336, 236, 128, 128). Every pixel changes
            // because red differs from the white page.
            QCOMPARE(d.bounds, QRect(click.x() - side / 2, click.y() - side / 2, side, side));
            QCOMPARE(d.count, side * side);
        } else {
            // Turned, the print's bounding box must still be centred within a pixel of the click.
            const QPointF centre = QRectF(d.bounds).center();
            QVERIFY2(std::abs(centre.x() - click.x()) <= 1.0 && std::abs(centre.y() - click.y()) <= 1.0,
                     qPrintable(QStringLiteral("centred at %1, %2").arg(centre.x()).arg(centre.y())));
            // At 45 degrees the box grows to the diagonal. For size 1 that is 128 × 1.414 ≈ 181,
            // within 3.
            QVERIFY(std::abs(d.bounds.width() - side * std::sqrt(2.0)) <= 3.0);
            // Turning keeps the area: the count may differ from side² by at most a twentieth. For
            // size 1 that is 16384 ± 819.
            QVERIFY(std::abs(d.count - side * side) <= side * side / 20);
        }
        QCOMPARE(pixelAt(w->document().mPict->image(), click), colour::rgb(255, 0, 0));
        QCOMPARE(pixelAt(onScreen(w), click), colour::rgb(255, 0, 0));
        // Reset so later functions stamp upright.
        w->document().iStampRotate = 0.0;
        useTool("bucket");
    }

    // Scaled and turned, a stamp keeps its soft edge: every pixel is the paper, the stamp's
    // red or a blend of the two, never a white or dark fringe, and the edge is a smooth run
    // of blends.
    void stampEdgeBlendsWithThePaper_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<int>("radius"); // of the drawn disc
        for (const QColor& paper : {QColor(Qt::white), QColor(Qt::black)})
            for (int size : {0, 1, 2})
                for (double angle : {0.0, 45.0})
                    QTest::addRow("size %d at %g degrees on %s", size, angle, qPrintable(paper.name()))
                        << size << angle << paper << (size == 0 ? 25 : size == 1 ? 50 : 100);
    }

    void stampEdgeBlendsWithThePaper()
    {
        QFETCH(int, size);
        QFETCH(double, angle);
        QFETCH(QColor, paper);
        QFETCH(int, radius);
        useSoftDisc();
        // The page is painted in the row's paper colour before it is shown, so the stamp blends
        // onto that paper.
        showDocument(w, {canvasPage(w, [&](QPainter& p) { p.fillRect(p.window(), paper); })});
        useTool("stamp");
        w->document().iStampSize = size;
        w->document().iStampRotate = angle;
        const QPoint click(400, 300);
        QVERIFY(w->PaintArea_MouseDown(click.x(), click.y()));
        // Rotation and tool are reset before any check, so a failing check leaves neither for the
        // rows after it.
        w->document().iStampRotate = 0.0;
        useTool("bucket");

        // On white a blend keeps red at 255 with green equal to blue; on black green and
        // blue stay 0. The share of paper in it is the blend's position from red to paper.
        const bool white = paper == QColor(Qt::white);
        // A 400 × 400 window around the click holds even the largest, radius 100 disc with its
        // edge.
        const QImage page = rgb32(w->document().mPict->image());
        int blends = 0;
        for (int y = click.y() - 200; y < click.y() + 200; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
            for (int x = click.x() - 200; x < click.x() + 200; ++x) {
                const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
                // Any pixel off the line from red to the paper is a fringe and fails at once,
                // naming its values and position.
                const bool blend = white ? r >= 253 && std::abs(g - b) <= 2 : g <= 2 && b <= 2;
                if (!blend)
                    QFAIL(qPrintable(QStringLiteral("fringe %1,%2,%3 at %4,%5").arg(r).arg(g).arg(b).arg(x).arg(y)));
                // The paper's share grows from red toward paper: green on white (0 to 255), 255
                // minus red on black.
                const int paperShare = white ? g : 255 - r;
                // Only shares clearly between the two ends count as blends, so near-pure pixels at
                // either end are left out.
                blends += paperShare > 16 && paperShare < 239;
            }
        }
        const QString counted = QString::number(blends);
        // About one blended pixel per pixel of outline: soft, yet not a blur.
        const double outline = 2.0 * M_PI * radius;
        QVERIFY2(blends >= outline * 0.6, qPrintable(counted));
        QVERIFY2(blends <= outline * 3.0, qPrintable(counted));
        // The centre of the disc is full red.
        QCOMPARE(pixelAt(page, click), colour::rgb(255, 0, 0));
    }

    // A shipped stamp at the large size prints its own 256 px drawing, not the 128 px file
    // enlarged: on white paper the print is that drawing laid on white, to the level.
    void largeShippedStampPrintsItsOwnDrawing_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("Stamp03, drawn through its own mask") << 3;
        QTest::newRow("Stamp27, no own mask") << 27;
    }
    void largeShippedStampPrintsItsOwnDrawing()
    {
        QFETCH(int, number);
        // The accessor table counts from zero, so stamp number 3 is entry 2.
        const resources::StampAccessors& items = resources::stampAccessors[size_t(number - 1)];
        // Same indexing as stamp 0 above: iStamp is number − 1 and the tables use slot number.
        modProgramSpecific::iStamp = number - 1;
        modProgramSpecific::pStamps[number] = items.picture();
        modProgramSpecific::pMasks[number] = items.mask();
        // The 256-pixel drawing the large size must print. Without it there is nothing to compare.
        const PicturePtr large = items.large();
        QVERIFY(large);
        showDocument(w, {canvasPage(w, [&](QPainter& p) { p.fillRect(p.window(), Qt::white); })});
        useTool("stamp");
        // Size 2, the 256-pixel print.
        w->document().iStampSize = 2;
        w->document().iStampRotate = 0.0;
        const QPoint click(400, 300);
        QVERIFY(w->PaintArea_MouseDown(click.x(), click.y()));
        useTool("bucket");

        // The large drawing painted over white with the painter's default blending, the expected
        // look of the print on white paper.
        QImage expected(256, 256, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter(&expected).drawImage(0, 0, large->image());
        const QImage page = rgb32(w->document().mPict->image());
        int worst = 0;
        for (int y = 0; y < 256; ++y) {
            // The print's top-left is 128 pixels up and left of the click, at (272, 172).
            const QRgb* got = reinterpret_cast<const QRgb*>(page.constScanLine(click.y() - 128 + y)) + click.x() - 128;
            const QRgb* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < 256; ++x)
                worst = std::max({worst, std::abs(qRed(got[x]) - qRed(want[x])),
                                  std::abs(qGreen(got[x]) - qGreen(want[x])), std::abs(qBlue(got[x]) - qBlue(want[x]))});
        }
        // No channel may differ by more than 2 anywhere in the 256 × 256 print.
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    void stampPreviewIsCentredAndKept_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("stampSize");
        QTest::newRow("upright") << 0.0 << 1;
        QTest::newRow("upright, large size") << 0.0 << 2;
        QTest::newRow("turned 45 degrees") << 45.0 << 0;
    }

    void stampPreviewIsCentredAndKept()
    {
        QFETCH(double, angle);
        QFETCH(int, stampSize);
        useSolidStamp(colour::rgb(0, 0, 255));
        // The bucket's preview is captured first, to compare against after the stamp.
        w->doBucket();
        const QImage bucketPreview = rgb32(w->CrayonArea->grab().toImage());
        w->document().iStampSize = stampSize;
        w->document().iStampRotate = angle;
        // Size and rotation are set before the stamp is chosen, so the preview is drawn with them.
        w->doStamp();

        QImage preview = rgb32(w->CrayonArea->grab().toImage());
        // An area showing only its window colour, so the difference bounds the drawn preview.
        QImage empty(preview.size(), QImage::Format_RGB32);
        empty.fill(w->CrayonArea->palette().window().color());
        const Difference d = differenceOf(empty, preview);
        if (angle == 0.0) {
            // The box spans 18 to 81 and 53 to 116, centred near (50, 85), the centre the turned
            // case checks.
            QCOMPARE(d.bounds, QRect(QPoint(18, 53), QPoint(81, 116))); // 64 x 64 whatever the size
        } else {
            const QPointF centre = QRectF(d.bounds).center();
            QVERIFY(std::abs(centre.x() - 50.0) <= 1.0 && std::abs(centre.y() - 85.0) <= 1.0);
            // Turned, the preview is wider than its upright 64 pixels.
            QVERIFY(d.bounds.width() > 64);
        }
        // Drawn by the area's own paint handler, so every expose shows it again.
        w->CrayonArea->repaint();
        QVERIFY(samePixels(rgb32(w->CrayonArea->grab().toImage()), preview));
        w->document().iStampRotate = 0.0;
        // Choosing the bucket again must bring back the exact earlier bucket preview.
        w->doBucket();
        QVERIFY(samePixels(rgb32(w->CrayonArea->grab().toImage()), bucketPreview));
    }

    void fillModeControls()
    {
        // Starts from mode 0 so each control's change can be seen.
        w->setFillMode(0);
        // The Canvas2 control selects mode 2 and switches its radio button on.
        QTest::mouseClick(w->Canvas2, Qt::LeftButton);
        QCOMPARE(w->document().mFiller->iFillMode, 2);
        QVERIFY(w->rbBucket[2]->value());
        // The rFill[0] control returns to mode 0 with its radio button.
        QTest::mouseClick(w->rFill[0], Qt::LeftButton);
        QCOMPARE(w->document().mFiller->iFillMode, 0);
        QVERIFY(w->rbBucket[0]->value());
        // A click on the radio button acts like the control beside it.
        w->rbBucket[2]->click();
        QCOMPARE(w->document().mFiller->iFillMode, 2);
        w->rbBucket[0]->setValue(true); // from code: no action
        QCOMPARE(w->document().mFiller->iFillMode, 2);
        // A user click on the same button still switches the mode.
        w->rbBucket[0]->click();
        QCOMPARE(w->document().mFiller->iFillMode, 0);
    }

    // One undo step and one redo step are held. Each row lists presses and undos in order and
    // names the discs that must show.
    void undoAndRedo_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shows");
        auto row = [](const char* steps, const char* shows) {
            QTest::newRow(steps) << QString::fromLatin1(steps).split(' ') << QString::fromLatin1(shows);
        };
        row("undo", "");
        row("redo", "");
        row("A", "A");
        row("A undo", "");
        // Only one step is held, so a second undo does nothing.
        row("A undo undo", "");
        row("A undo redo", "A");
        row("A undo redo redo", "A");
        row("A undo redo undo", "");
        row("A B undo", "A");
        // The second undo finds nothing, so A stays.
        row("A B undo undo", "A");
        // A, undo, then B, and redo still brings back A. A new press keeps the redo step.
        row("A undo B redo", "A");
        // After that redo, undo gives the page with B, the one the redo replaced.
        row("A undo B redo undo", "B");
    }

    void undoAndRedo()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shows);
        showDocument(w, {canvasPage(w)});
        const QImage blank = w->document().mPict->image().copy();
        useTool("crayon");
        // Radius 20 is set directly, as no size control gives it.
        w->document().iRad = 20;
        w->document().mColor = colour::rgb(0, 160, 0);
        // 300 pixels apart, so the two discs never overlap.
        const QPoint a(150, 150), b(450, 150);
        for (const QString& step : steps) {
            if (step == QLatin1String("A"))
                crayonPress(a);
            else if (step == QLatin1String("B"))
                crayonPress(b);
            else if (step == QLatin1String("undo"))
                w->loadUndo();
            else if (step == QLatin1String("redo"))
                w->loadRedo();
        }
        // The discs named in the row, built over the blank page with the same mask and radius.
        QList<QPoint> discs;
        if (shows.contains('A'))
            discs << a;
        if (shows.contains('B'))
            discs << b;
        const QImage expected = withDiscs(blank, w->document().oPict->image(), discs, 20, w->document().mColor);
        QVERIFY(samePixels(w->document().mPict->image(), expected));
        QVERIFY(samePixels(w->document().mBigMap->image(), expected));
        const QImage screen = onScreen(w);
        // The disc centres are compared on the screen too.
        QCOMPARE(pixelAt(screen, a), pixelAt(expected, a));
        QCOMPARE(pixelAt(screen, b), pixelAt(expected, b));
        useTool("bucket");
    }

    // A fill of the page's background changes the whole page: its undo step keeps the
    // display's own pixels, and the display takes the memory of the step it replaces.
    void undoAndRedoOfWholePageFills_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shows");
        auto row = [](const char* steps, const char* shows) {
            QTest::newRow(steps) << QString::fromLatin1(steps).split(' ') << QString::fromLatin1(shows);
        };
        row("A", "A");
        row("A undo", "");
        row("A undo redo", "A");
        row("A B", "B");
        row("A B undo", "A");
        row("A B undo redo", "B");
        row("A B C undo", "B");
        row("A B undo undo", "A");
        row("A undo B redo", "A"); // the press keeps the redo step
        row("A undo B redo undo", "B");
        row("A B A", "A");
        row("A B A undo undo", "B");
        row("A A", "A"); // changes nothing: undo still takes back the first
        row("A A undo", "");
    }

    void undoAndRedoOfWholePageFills()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shows);
        // An ellipse on a blank page. A press at (30, 30), outside the ellipse, fills the
        // background, the whole page less the ellipse inside.
        showDocument(w, {canvasPage(w, [](QPainter& p) { p.drawEllipse(100, 100, 80, 60); })});
        useTool("bucket");
        const QPoint at(30, 30);
        // Three distinct colours, so each press changes the page except a repeat of the current
        // colour.
        const QMap<QChar, Colour> colours = {{'A', colour::rgb(200, 0, 0)}, {'B', colour::rgb(0, 0, 200)},
                                             {'C', colour::rgb(0, 150, 0)}};
        // The page after the first press of each colour, keyed by its letter. The empty key holds
        // the page before any press.
        QMap<QString, QImage> expected{{QString(), w->document().mPict->image().copy()}};
        for (const QString& step : steps) {
            if (step == QLatin1String("undo")) {
                w->loadUndo();
            } else if (step == QLatin1String("redo")) {
                w->loadRedo();
            } else {
                // The pixel before the press tells whether the press changes anything.
                const Colour before = colour::of(w->document().mPict->constScanLine(at.y())[at.x()]);
                w->document().mColor = colours.value(step.at(0));
                w->PaintArea_MouseDown(at.x(), at.y());
                w->PaintArea_MouseUp(at.x(), at.y());
                // A press that changed the page really took the whole-page path.
                if (before != w->document().mColor)
                    QCOMPARE(w->document().mFiller->lastFillBounds(), w->document().mPict->image().rect());
                // Only the first press of each colour is kept. A later press of that colour must
                // give that same page.
                if (!expected.contains(step))
                    expected[step] = w->document().mPict->image().copy();
            }
            // The display copy must match the working picture after every step, including undo and
            // redo.
            QVERIFY(samePixels(w->document().mBigMap->image(), w->document().mPict->image()));
        }
        // The row must name a page some step actually produced.
        QVERIFY(expected.contains(shows));
        QVERIFY(samePixels(w->document().mPict->image(), expected[shows]));
        QVERIFY(samePixels(w->document().mBigMap->image(), expected[shows]));
        const QImage screen = onScreen(w);
        QVERIFY(samePixels(screen.copy(expected[shows].rect()), expected[shows]));
    }

    // A double-click as the platform delivers it (a press, then a double-click event for the
    // second press) through the canvas: the second press lands a pixel away and darkens the
    // soft edge, yet one undo shows the page before the first. Later than the double-click
    // time, the second press is a step of its own.
    void doubleClickOnTheCanvas_data()
    {
        QTest::addColumn<bool>("inTime");
        QTest::newRow("double-click") << true;
        QTest::newRow("two clicks") << false;
    }

    void doubleClickOnTheCanvas()
    {
        QFETCH(bool, inTime);
        // The soft disc, so a second print a pixel away deepens the blended edge and the page
        // changes.
        useSoftDisc();
        showDocument(w, {canvasPage(w)});
        const QImage blank = w->document().mPict->image().copy();
        useTool("stamp");
        w->document().iStampSize = 1;
        w->document().iStampRotate = 0.0;
        // The platform's own double-click time, so in-time and late presses are judged against it.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // Only the release reports no held button. A press or double-click reports the left button
        // held.
        auto send = [&](QEvent::Type type, QPoint at, qint64 time) {
            QMouseEvent e(type, QPointF(at), w->PaintArea->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // Timestamps are set by hand, so the window sees the intended gap whatever the real
            // clock.
            e.setTimestamp(quint64(time));
            QApplication::sendEvent(w->PaintArea, &e);
        };
        const qint64 t0 = 5000000;
        // A third of the interval counts as a double-click. 50 ms past it, the second press is a
        // separate step.
        const qint64 t1 = t0 + (inTime ? interval / 3 : interval + 50);
        send(QEvent::MouseButtonPress, {300, 200}, t0);
        send(QEvent::MouseButtonRelease, {300, 200}, t0 + 20);
        // The page after the first print, before the second press.
        const QImage once = w->document().mPict->image().copy();
        // In time, the second press arrives as a double-click event instead of a press, as the
        // platform delivers it.
        send(inTime ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, {301, 201}, t1);
        send(QEvent::MouseButtonRelease, {301, 201}, t1 + 20);
        QVERIFY2(!samePixels(w->document().mPict->image(), once), "the second press changed nothing");

        w->loadUndo();
        // A double-click merges into the first press's step, so one undo reaches the blank page.
        // Two clicks undo only the second.
        const QImage& expected = inTime ? blank : once;
        QVERIFY(samePixels(w->document().mPict->image(), expected));
        QVERIFY(samePixels(onScreen(w).copy(expected.rect()), expected));
        useTool("bucket");
    }

    void nothingToUndoAfter_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("page step forward") << "forward";
        QTest::newRow("page step back") << "back";
        QTest::newRow("clear") << "clear";
        QTest::newRow("open book") << "open";
    }

    void nothingToUndoAfter()
    {
        QFETCH(QString, action);
        // Two pages of canvas size, so the two page steps and the book have something to show.
        const QImage blank = canvasPage(w);
        const QImage second = canvasPage(w, [](QPainter& p) { p.drawRect(50, 50, 100, 100); });
        showDocument(w, {blank, second});
        useTool("crayon");
        w->document().iRad = 20;
        // Press, undo, press: one undo step and one redo step are held at once.
        crayonPress({300, 300});
        w->loadUndo();
        crayonPress({200, 200}); // an undo and a redo step are both held now
        QVERIFY(w->document().canUndo() && w->document().canRedo());
        const QImage coloured = w->document().mPict->image().copy();

        QTemporaryDir dir;
        // The book file lives only as long as dir.
        const QString book = dir.filePath("Two.cb");
        // The book holds the second page first, so opening it shows a different page from the one
        // being coloured.
        QVERIFY(writeFile(book, modColoringbook::makeBookBytes("Two", {}, {pngOf(second), pngOf(blank)})));
        if (action == QLatin1String("forward"))
            w->goForward();
        else if (action == QLatin1String("back"))
            w->goBack();
        else if (action == QLatin1String("clear"))
            w->doClear();
        else
            QVERIFY(w->OpenBook(book));

        // Clearing keeps the colouring as its undo step, unlike the page changes and opening.
        if (action == QLatin1String("clear")) {
            // One click on the broom loses nothing: one undo step brings the colouring back.
            QVERIFY(w->document().canUndo() && !w->document().canRedo());
            QVERIFY(!samePixels(w->document().mPict->image(), coloured));
            w->loadUndo();
            QVERIFY(samePixels(w->document().mPict->image(), coloured));
            QVERIFY(samePixels(onScreen(w).copy(coloured.rect()), coloured));
            useTool("bucket");
            return;
        }
        // After a page step or opening a book, neither undo nor redo is held.
        QVERIFY(!w->document().canUndo() && !w->document().canRedo());
        const QImage shown = w->document().mPict->image().copy();
        // With nothing held, undo and redo must leave the shown page unchanged.
        w->loadUndo();
        QVERIFY(samePixels(w->document().mPict->image(), shown));
        w->loadRedo();
        QVERIFY(samePixels(w->document().mPict->image(), shown));
        useTool("bucket");
    }
};

// Runs the functions in the order they are declared, against the one window that initTestCase
// opens.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"

// The colouring document without a window: presses, crayon strokes, the one step of undo and
// redo, Clear, and stepping between pages with their kept colouring. Pages are drawn here;
// after every step both the working picture and the display copy are compared with the
// picture expected, and each returned rectangle with the pixels that really changed.
#include "PixelCompare.h"
#include "TestFiles.h"
#include "TestServices.h"
#include "colouring/ColouringDocument.h"
#include "colouring/Filler.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

const QSize kPageSize(200, 120);
const QRect kPageRect(QPoint(0, 0), kPageSize);
// Two rooms with black walls 3 px thick; around them the page is open paper.
const QRect kRoomA(20, 20, 70, 80);
const QRect kRoomB(110, 20, 70, 80);
const QPoint kInA = kRoomA.center();
const QPoint kInB = kRoomB.center();
const QPoint kOnWallA = kRoomA.topLeft() + QPoint(1, 1);
constexpr Colour kRed = 0xE02020;
constexpr Colour kBlue = 0x2040E0;
constexpr Colour kGreen = 0x20A040;

QImage roomsPage(QSize size, const QList<QRect>& rooms)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    for (const QRect& room : rooms) {
        p.fillRect(room, Qt::black);
        p.fillRect(room.adjusted(3, 3, -3, -3), Qt::white);
    }
    return page;
}

// Opens the pages as a book, the canvas as large as the first page so nothing is scaled.
bool open(ColouringDocument& doc, const QList<QImage>& pages, QSize canvas = kPageSize)
{
    QList<QByteArray> bytes;
    for (const QImage& page : pages)
        bytes << pngOf(page);
    doc.canvasSize = canvas;
    return doc.openPages(bytes) && doc.hasPicture() && doc.mBigMap;
}

// The bounding rectangle of the pixels whose colours differ; the whole of both when the
// sizes differ.
QRect differing(const QImage& a, const QImage& b)
{
    return a.size() != b.size() ? a.rect() | b.rect() : differenceOf(a, b).bounds;
}

QString text(const QRect& r)
{
    return r.isNull() ? QStringLiteral("nothing")
                      : QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Empty when both the working picture and the display copy show exactly `expected`.
QString mismatch(const ColouringDocument& doc, const QImage& expected)
{
    if (!doc.mPict || !doc.mBigMap)
        return QStringLiteral("no working picture or no display copy");
    const std::pair<const char*, const PicturePtr*> shown[] = {{"mPict", &doc.mPict}, {"mBigMap", &doc.mBigMap}};
    for (const auto& [name, picture] : shown) {
        const QImage& image = (*picture)->image();
        if (image.size() != expected.size())
            return QStringLiteral("%1 is %2x%3, expected %4x%5")
                .arg(QLatin1String(name))
                .arg(image.width())
                .arg(image.height())
                .arg(expected.width())
                .arg(expected.height());
        const QRect d = differing(image, expected);
        if (!d.isNull())
            return QStringLiteral("%1 differs from the expected picture in %2").arg(QLatin1String(name), text(d));
    }
    return {};
}

// A returned rectangle must hold every pixel that changed.
QString uncovered(const QRect& returned, const QRect& changed)
{
    if (changed.isNull() || returned.contains(changed))
        return {};
    return QStringLiteral("returned %1 but pixels changed in %2").arg(text(returned), text(changed));
}

QImage copyOf(const PicturePtr& picture)
{
    return picture ? picture->image().copy() : QImage();
}

// Stamp of a solid colour that shows whole through its mask.
void useSolidStamp(ColouringDocument& doc, Colour c)
{
    doc.stamp = Picture::create(128, 128);
    doc.stamp->fill(c);
    doc.stampMask = Picture::create(128, 128);
    doc.stampMask->fill(colour::black);
    doc.iStampSize = 0;
    doc.iStampRotate = 0.0;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// One user action: A and B bucket presses in the rooms, L a bucket press on a wall, u undo,
// r redo, c the broom (Clear).
struct Outcome {
    QRect changed;
    bool isPress = false;
    bool hadStep = false; // for undo and redo: whether there was a step to take
    ColouringDocument::Press press;
};

Outcome act(ColouringDocument& doc, const QString& action)
{
    Outcome o;
    doc.tool = Tool::Bucket;
    auto pressAt = [&](QPoint at, Colour c) {
        doc.mColor = c;
        o.isPress = true;
        o.press = doc.press(at.x(), at.y());
        o.changed = o.press.changed;
    };
    if (action == QLatin1String("A"))
        pressAt(kInA, kRed);
    else if (action == QLatin1String("B"))
        pressAt(kInB, kBlue);
    else if (action == QLatin1String("L"))
        pressAt(kOnWallA, kRed);
    else if (action == QLatin1String("u")) {
        o.hadStep = doc.canUndo();
        o.changed = doc.loadUndo();
    } else if (action == QLatin1String("r")) {
        o.hadStep = doc.canRedo();
        o.changed = doc.loadRedo();
    } else if (action == QLatin1String("c")) {
        o.hadStep = true; // what it changed is checked like a step taken
        o.changed = doc.doClear();
    } else
        qFatal("unknown action %s", qPrintable(action));
    return o;
}

} // namespace

Q_DECLARE_METATYPE(Tool)

class tst_ColouringDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void undoRedoSequences_data();
    void undoRedoSequences();
    void pressChangingNothingKeepsUndo_data();
    void pressChangingNothingKeepsUndo();
    void doubleClickIsOneStep_data();
    void doubleClickIsOneStep();
    void clearCanBeUndone_data();
    void clearCanBeUndone();
    void clearAfterCanvasResizeCanBeUndone();
    void crayonStrokeIsALine_data();
    void crayonStrokeIsALine();
    void crayonStrokeKeepsRedo_data();
    void crayonStrokeKeepsRedo();
    void undoKeepsOnlyWhatChanged_data();
    void undoKeepsOnlyWhatChanged();
    void pageSteps();

private:
    ScopedTestServices m_services;
    // The rooms page uncoloured ("-"), with room A red, room B blue, or both.
    QMap<QString, QImage> m_states;
};

void tst_ColouringDocument::initTestCase()
{
    const QImage rooms = roomsPage(kPageSize, {kRoomA, kRoomB});
    ColouringDocument doc;
    QVERIFY(open(doc, {rooms}));
    m_states["-"] = copyOf(doc.mPict);
    QVERIFY(!act(doc, "A").changed.isEmpty());
    m_states["A"] = copyOf(doc.mPict);
    QVERIFY(!act(doc, "B").changed.isEmpty());
    m_states["AB"] = copyOf(doc.mPict);
    ColouringDocument onlyB;
    QVERIFY(open(onlyB, {rooms}));
    QVERIFY(!act(onlyB, "B").changed.isEmpty());
    m_states["B"] = copyOf(onlyB.mPict);

    // The pictures the sequences expect: each fill stays in its own room.
    QCOMPARE(m_states["-"].size(), kPageSize);
    QCOMPARE(pixelAt(m_states["-"], kInA), colour::white);
    QCOMPARE(pixelAt(m_states["A"], kInA), kRed);
    QCOMPARE(pixelAt(m_states["A"], kInB), colour::white);
    QCOMPARE(pixelAt(m_states["B"], kInB), kBlue);
    QCOMPARE(pixelAt(m_states["B"], kInA), colour::white);
    QVERIFY(kRoomA.contains(differing(m_states["-"], m_states["A"])));
    QVERIFY(kRoomB.contains(differing(m_states["-"], m_states["B"])));
    QVERIFY(kRoomB.contains(differing(m_states["A"], m_states["AB"])));
    QVERIFY(kRoomA.contains(differing(m_states["B"], m_states["AB"])));
}

void tst_ColouringDocument::undoRedoSequences_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("states"); // what shows after each action

    QTest::newRow("click, undo") << "A,u" << "A,-";
    QTest::newRow("undo twice") << "A,u,u" << "A,-,-";
    QTest::newRow("undo, redo") << "A,u,r" << "A,-,A";
    QTest::newRow("undo, redo, undo") << "A,u,r,u" << "A,-,A,-";
    QTest::newRow("redo twice") << "A,u,r,r" << "A,-,A,A";
    QTest::newRow("two clicks, undo") << "A,B,u" << "A,AB,A";
    QTest::newRow("two clicks, undo twice") << "A,B,u,u" << "A,AB,A,A";
    QTest::newRow("two clicks, undo, redo") << "A,B,u,r" << "A,AB,A,AB";
    QTest::newRow("click after undo, redo") << "A,u,B,r" << "A,-,B,A";
    QTest::newRow("click after undo, redo, undo") << "A,u,B,r,u" << "A,-,B,A,B";
    QTest::newRow("click after undo, redo, undo, redo") << "A,u,B,r,u,r" << "A,-,B,A,B,A";
    QTest::newRow("undo before any click") << "u" << "-";
    QTest::newRow("redo before any click") << "r" << "-";
    QTest::newRow("undo, redo before any click") << "u,r" << "-,-";
    QTest::newRow("redo before any undo") << "A,r" << "A,A";
    // A press that changes no pixel leaves undo and redo as they were.
    QTest::newRow("double-click, undo") << "A,A,u" << "A,A,-";
    QTest::newRow("double-click, undo, redo") << "A,A,u,r" << "A,A,-,A";
    QTest::newRow("press on a wall, undo") << "A,L,u" << "A,A,-";
    QTest::newRow("press on a wall keeps redo") << "A,u,L,r" << "A,-,-,A";
    QTest::newRow("press on a wall first") << "L,u" << "-,-";
    // Clear is a step too, and a Clear that changes nothing leaves undo and redo as they were.
    QTest::newRow("clear, undo") << "A,B,c,u" << "A,AB,-,AB";
    QTest::newRow("clear, undo, redo") << "A,c,u,r" << "A,-,A,-";
    QTest::newRow("undo, clear the clear page, redo") << "A,u,c,r" << "A,-,-,A";
    QTest::newRow("undo, clear the clear page, redo, undo") << "A,u,c,r,u" << "A,-,-,A,-";
    QTest::newRow("clear a page never coloured") << "c,u,r" << "-,-,-";
    QTest::newRow("clear twice, undo") << "A,c,c,u" << "A,-,-,A";
}

void tst_ColouringDocument::undoRedoSequences()
{
    QFETCH(QString, actions);
    QFETCH(QString, states);
    const QStringList steps = actions.split(',');
    const QStringList expected = states.split(',');
    QCOMPARE(steps.size(), expected.size());

    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    QImage before = m_states["-"];
    for (int i = 0; i < steps.size(); ++i) {
        const QString done = steps.mid(0, i + 1).join(',');
        const Outcome o = act(doc, steps[i]);
        const QImage& want = m_states[expected[i]];
        QVERIFY(!want.isNull());
        const QString wrong = mismatch(doc, want);
        QVERIFY2(wrong.isEmpty(), qPrintable(done + ": " + wrong));

        const QRect changed = differing(before, want);
        const QString missed = uncovered(o.changed, changed);
        QVERIFY2(missed.isEmpty(), qPrintable(done + ": " + missed));
        if (o.isPress) {
            QVERIFY2(changed.isNull() == o.changed.isEmpty(),
                     qPrintable(done + ": returned " + text(o.changed) + ", changed " + text(changed)));
            const bool onWall = steps[i] == QLatin1String("L");
            QCOMPARE(o.press.gesture, !onWall);
            QCOMPARE(o.press.playsNote, !onWall);
        } else if (!o.hadStep) {
            QVERIFY2(o.changed.isEmpty(), qPrintable(done + ": nothing to take, yet returned " + text(o.changed)));
        }
        before = want;
    }
}

void tst_ColouringDocument::pressChangingNothingKeepsUndo_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::newRow("bucket") << Tool::Bucket;
    QTest::newRow("crayon") << Tool::Crayon;
    QTest::newRow("stamp") << Tool::Stamp;
}

// A double-click: the second press changes nothing, still plays its note, and undo goes back
// to the page as it was before the first.
void tst_ColouringDocument::pressChangingNothingKeepsUndo()
{
    QFETCH(Tool, tool);
    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    doc.tool = tool;
    doc.mColor = kGreen;
    doc.iRad = 10;
    useSolidStamp(doc, kGreen);

    const ColouringDocument::Press first = doc.press(kInA.x(), kInA.y());
    QVERIFY(!first.changed.isEmpty());
    QVERIFY(first.playsNote);
    const QImage once = copyOf(doc.mPict);
    QVERIFY(!differing(m_states["-"], once).isNull());

    const ColouringDocument::Press second = doc.press(kInA.x(), kInA.y());
    QVERIFY2(second.changed.isEmpty(), qPrintable("returned " + text(second.changed)));
    QVERIFY(second.playsNote);
    QVERIFY(second.gesture);
    QCOMPARE(mismatch(doc, once), QString());
    QVERIFY(doc.canUndo());
    QVERIFY(!doc.canRedo());

    QVERIFY(!doc.loadUndo().isEmpty());
    QCOMPARE(mismatch(doc, m_states["-"]), QString());
    QVERIFY(!doc.loadRedo().isEmpty());
    QCOMPARE(mismatch(doc, once), QString());
}

void tst_ColouringDocument::doubleClickIsOneStep_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<bool>("textured");
    QTest::addColumn<QPoint>("offset");  // where the second press lands from the first
    QTest::addColumn<int>("delay");      // milliseconds between the presses
    QTest::addColumn<bool>("oneStep");   // one undo goes back to the page before the first

    const int in = 400; // the double-click interval the test sets
    QTest::newRow("stamp, same spot") << Tool::Stamp << false << QPoint(0, 0) << 80 << true;
    QTest::newRow("stamp, 1 px away") << Tool::Stamp << false << QPoint(1, 1) << 80 << true;
    QTest::newRow("stamp, 3 px away") << Tool::Stamp << false << QPoint(3, -3) << 80 << true;
    QTest::newRow("stamp, at the interval") << Tool::Stamp << false << QPoint(1, 0) << in << true;
    QTest::newRow("stamp, beyond the distance") << Tool::Stamp << false << QPoint(9, 0) << 80 << false;
    QTest::newRow("stamp, beyond the interval") << Tool::Stamp << false << QPoint(1, 0) << in + 1 << false;
    QTest::newRow("textured bucket, on a speck") << Tool::Bucket << true << QPoint() << 80 << true;
    QTest::newRow("textured bucket, on a speck later") << Tool::Bucket << true << QPoint() << in + 100 << false;
    QTest::newRow("crayon dot twice") << Tool::Crayon << false << QPoint(2, 1) << 60 << true;
    QTest::newRow("crayon dot twice, far apart") << Tool::Crayon << false << QPoint(12, 0) << 60 << false;
}

// Two presses within the double-click time and distance are one gesture, whatever the second
// changes (a stamp's soft edge darkens, a textured fill speckles again): one undo goes back to
// the page before the first. Outside them the second is a step of its own.
void tst_ColouringDocument::doubleClickIsOneStep()
{
    QFETCH(Tool, tool);
    QFETCH(bool, textured);
    QFETCH(QPoint, offset);
    QFETCH(int, delay);
    QFETCH(bool, oneStep);

    int draws = 0;
    m_services->random = [&](int low, int high) { return low + (++draws * 7919) % (high - low + 1); };
    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    doc.doubleClickInterval = 400;
    doc.doubleClickDistance = 5;
    doc.tool = tool;
    doc.mColor = kGreen;
    doc.iRad = 5;
    doc.mFiller->iFillMode = textured ? 2 : 0;
    QImage soft(24, 24, QImage::Format_ARGB32);
    soft.fill(QColor(0, 160, 0, 120));
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 18; ++x)
            soft.setPixel(x, y, qRgb(0, 160, 0));
    doc.stamp = Picture::fromImage(soft); // a soft edge: pressed again, it darkens
    doc.stampMask = nullptr;
    doc.iStampSize = 1;
    doc.iStampRotate = 0.0;

    const qint64 t0 = 100000;
    QVERIFY(!doc.press(kInA.x(), kInA.y(), t0).changed.isEmpty());
    const QImage once = copyOf(doc.mPict);
    QPoint second = kInA + offset;
    if (textured) {
        // A speck the first fill left white, near the first press.
        second = QPoint(-1, -1);
        for (int d = 1; d <= 4 && second.x() < 0; ++d)
            for (const QPoint& p : {kInA + QPoint(d, 0), kInA + QPoint(0, d), kInA + QPoint(-d, 0)})
                if (second.x() < 0 && pixelAt(once, p) == colour::white)
                    second = p;
        QVERIFY2(second.x() >= 0, "no speck left white beside the first press");
    }
    QVERIFY2(!doc.press(second.x(), second.y(), t0 + delay).changed.isEmpty(), "the second press changed nothing");
    const QImage twice = copyOf(doc.mPict);

    QVERIFY(!doc.loadUndo().isEmpty());
    QCOMPARE(mismatch(doc, oneStep ? m_states["-"] : once), QString());
    QVERIFY(!doc.loadRedo().isEmpty());
    QCOMPARE(mismatch(doc, twice), QString());
}

void tst_ColouringDocument::clearCanBeUndone_data()
{
    QTest::addColumn<bool>("kept"); // the colouring was kept by stepping away and back
    QTest::addColumn<int>("brooms"); // clicks on the broom
    QTest::newRow("coloured since shown") << false << 1;
    QTest::newRow("kept colouring") << true << 1;
    QTest::newRow("broom clicked twice") << false << 2;
    QTest::newRow("kept colouring, broom clicked twice") << true << 2;
}

void tst_ColouringDocument::clearCanBeUndone()
{
    QFETCH(bool, kept);
    QFETCH(int, brooms);
    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB}), roomsPage(kPageSize, {kRoomB})}));
    act(doc, "A");
    act(doc, "B");
    if (kept) {
        doc.goForward();
        doc.goBack();
        QVERIFY(!doc.ImageTempArray[0].isEmpty());
    }
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());

    const QRect cleared = doc.doClear();
    QVERIFY2(cleared.contains(kPageRect), qPrintable("returned " + text(cleared)));
    QCOMPARE(mismatch(doc, m_states["-"]), QString());
    QVERIFY(doc.ImageTempArray[0].isEmpty());
    QVERIFY(doc.canUndo());
    QVERIFY(!doc.canRedo());
    // A page already clear changes no more: the step that brings the colouring back stays.
    for (int i = 1; i < brooms; ++i) {
        QVERIFY2(doc.doClear().isEmpty(), "a clear page cleared again changed");
        QCOMPARE(mismatch(doc, m_states["-"]), QString());
        QVERIFY(doc.canUndo());
    }

    const QRect undone = doc.loadUndo();
    QCOMPARE(uncovered(undone, differing(m_states["-"], m_states["AB"])), QString());
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());
    QVERIFY(!doc.canUndo());
    QVERIFY(doc.canRedo());
    doc.loadRedo();
    QCOMPARE(mismatch(doc, m_states["-"]), QString());
    doc.loadUndo();
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());

    // The colouring that undo brought back is kept again when the page is left.
    doc.goForward();
    doc.goBack();
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());
}

// The window grew after the page was shown: Clear keeps the size the page is shown at.
void tst_ColouringDocument::clearAfterCanvasResizeCanBeUndone()
{
    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    act(doc, "A");
    act(doc, "B");
    doc.canvasSize = kPageSize * 3 / 2;
    doc.doClear();
    QVERIFY(doc.hasPicture());
    QCOMPARE(pixelAt(doc.mPict->image(), doc.mPict->image().rect().center()), colour::white);
    QVERIFY(doc.canUndo());
    doc.loadUndo();
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());
}

void tst_ColouringDocument::crayonStrokeIsALine_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("pressRepeats"); // the press lands on a dab of its own colour
    QTest::addColumn<bool>("pressPaints");

    QTest::newRow("across both rooms, radius 5") << 5 << QPoint(8, 60) << QPoint(192, 60) << false << true;
    QTest::newRow("corner to corner, radius 10") << 10 << QPoint(5, 5) << QPoint(195, 115) << false << true;
    QTest::newRow("steep, radius 20") << 20 << QPoint(95, 2) << QPoint(115, 118) << false << true;
    QTest::newRow("short hop, radius 10") << 10 << QPoint(50, 50) << QPoint(53, 52) << false << true;
    QTest::newRow("press on its own colour") << 10 << QPoint(30, 60) << QPoint(170, 100) << true << false;
    QTest::newRow("press off the page") << 5 << QPoint(-40, 60) << QPoint(150, 40) << false << false;
}

// One press and one drag far away paint a line, and one undo takes the whole stroke back.
void tst_ColouringDocument::crayonStrokeIsALine()
{
    QFETCH(int, radius);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, pressRepeats);
    QFETCH(bool, pressPaints);

    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    doc.tool = Tool::Crayon;
    doc.iRad = radius;
    doc.mColor = kGreen;
    if (pressRepeats)
        QVERIFY(!doc.press(from.x(), from.y()).changed.isEmpty()); // a stroke of one dab before
    const QImage before = copyOf(doc.mPict);

    const ColouringDocument::Press pressed = doc.press(from.x(), from.y());
    QVERIFY(pressed.gesture);
    QCOMPARE(!pressed.changed.isEmpty(), pressPaints);
    const QImage afterPress = copyOf(doc.mPict);
    QCOMPARE(uncovered(pressed.changed, differing(before, afterPress)), QString());

    const QRect dragged = doc.drag(to.x(), to.y());
    const QImage after = copyOf(doc.mPict);
    QVERIFY(!dragged.isEmpty());
    QCOMPARE(uncovered(dragged, differing(afterPress, after)), QString());
    QCOMPARE(mismatch(doc, after), QString());

    // Near the segment every pixel has the crayon's colour through the mask; far from it
    // nothing changed.
    const QImage mask = doc.oPict->image();
    QCOMPARE(mask.size(), after.size());
    for (int y = 0; y < after.height(); ++y) {
        const QRgb* now = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        const QRgb* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            const double d = distanceToSegment(QPointF(x, y), from, to);
            if (d <= 0.75 * radius) {
                const Colour want = Filler::Multiply(colour::of(m[x]), kGreen);
                QVERIFY2(colour::of(now[x]) == want,
                         qPrintable(QStringLiteral("gap in the line at %1,%2").arg(x).arg(y)));
            } else if (d > radius + 1.5) {
                QVERIFY2(now[x] == was[x], qPrintable(QStringLiteral("painted far off at %1,%2").arg(x).arg(y)));
            }
        }
    }

    QVERIFY(doc.canUndo());
    const QRect undone = doc.loadUndo();
    QCOMPARE(uncovered(undone, differing(after, before)), QString());
    QCOMPARE(mismatch(doc, before), QString());
    doc.loadRedo();
    QCOMPARE(mismatch(doc, after), QString());
}

void tst_ColouringDocument::crayonStrokeKeepsRedo_data()
{
    QTest::addColumn<int>("drags");
    QTest::newRow("short stroke") << 2;
    QTest::newRow("long stroke") << 40; // its steps hold more patches than the page has pixels
}

// Click A, undo, then a crayon stroke: redo brings back exactly the picture the undo replaced,
// and undo then shows the stroke again.
void tst_ColouringDocument::crayonStrokeKeepsRedo()
{
    QFETCH(int, drags);
    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    act(doc, "A");
    act(doc, "u");
    QVERIFY(doc.canRedo());

    doc.tool = Tool::Crayon;
    doc.iRad = 10;
    doc.mColor = kGreen;
    QVERIFY(!doc.press(10, 60).changed.isEmpty());
    for (int i = 0; i < drags; ++i)
        doc.drag(i % 2 ? 10 : 190, 10 + (i * 37) % 100);
    const QImage stroked = copyOf(doc.mPict);
    QCOMPARE(mismatch(doc, stroked), QString());
    QVERIFY(!differing(stroked, m_states["-"]).isNull());
    const qint64 pagePixels = qint64(kPageSize.width()) * kPageSize.height();
    QVERIFY2(doc.undoArea() <= pagePixels, qPrintable(QString::number(doc.undoArea())));
    QVERIFY2(doc.redoArea() <= pagePixels, qPrintable(QString::number(doc.redoArea())));

    const QRect redone = doc.loadRedo();
    QCOMPARE(mismatch(doc, m_states["A"]), QString());
    QCOMPARE(uncovered(redone, differing(stroked, m_states["A"])), QString());
    const QRect undone = doc.loadUndo();
    QCOMPARE(mismatch(doc, stroked), QString());
    QCOMPARE(uncovered(undone, differing(stroked, m_states["A"])), QString());
    doc.loadRedo();
    QCOMPARE(mismatch(doc, m_states["A"]), QString());
}

void tst_ColouringDocument::undoKeepsOnlyWhatChanged_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QList<QPoint>>("points"); // the press, then drags
    const QPoint inRoom(720, 415);
    QTest::newRow("bucket in a small room") << Tool::Bucket << QList<QPoint>{inRoom};
    QTest::newRow("crayon stroke") << Tool::Crayon << QList<QPoint>{{100, 100}, {160, 100}, {160, 140}};
    QTest::newRow("stamp") << Tool::Stamp << QList<QPoint>{{300, 300}};
}

// On a large page a small change keeps a small undo step, and undoing it a small redo step.
void tst_ColouringDocument::undoKeepsOnlyWhatChanged()
{
    QFETCH(Tool, tool);
    QFETCH(QList<QPoint>, points);
    const QSize large(1600, 1000);
    const QRect smallRoom(700, 400, 40, 30);
    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(large, {smallRoom})}, large));
    QCOMPARE(doc.mPict->image().size(), large);
    doc.tool = tool;
    doc.mColor = kRed;
    doc.iRad = 5;
    useSolidStamp(doc, kRed);

    const QImage before = copyOf(doc.mPict);
    qint64 changedPixels = 0;
    QRect changed = doc.press(points[0].x(), points[0].y()).changed;
    changedPixels += qint64(changed.width()) * changed.height();
    for (int i = 1; i < points.size(); ++i) {
        const QRect r = doc.drag(points[i].x(), points[i].y());
        changedPixels += qint64(r.width()) * r.height();
        changed |= r;
    }
    QCOMPARE(uncovered(changed, differing(before, doc.mPict->image())), QString());
    QVERIFY(changedPixels > 0);
    QVERIFY(changedPixels < large.width() * large.height() / 100);
    if (tool == Tool::Bucket)
        QVERIFY2(changed.intersects(smallRoom) && changedPixels <= 2 * smallRoom.width() * smallRoom.height(),
                 qPrintable(text(changed)));
    QVERIFY(doc.undoArea() > 0);
    QVERIFY2(doc.undoArea() <= changedPixels,
             qPrintable(QStringLiteral("undo keeps %1 pixels for %2 changed").arg(doc.undoArea()).arg(changedPixels)));

    doc.loadUndo();
    QCOMPARE(mismatch(doc, before), QString());
    QCOMPARE(doc.undoArea(), qint64(0));
    QVERIFY(doc.redoArea() > 0);
    QVERIFY2(doc.redoArea() <= changedPixels,
             qPrintable(QStringLiteral("redo keeps %1 pixels for %2 changed").arg(doc.redoArea()).arg(changedPixels)));
}

void tst_ColouringDocument::pageSteps()
{
    const QImage page2 = roomsPage(kPageSize, {QRect(60, 30, 80, 60)});
    const QImage page3 = roomsPage(QSize(120, 120), {QRect(30, 30, 60, 60)});
    ColouringDocument alone;
    QVERIFY(open(alone, {page2}));
    const QImage uncoloured2 = copyOf(alone.mPict);

    ColouringDocument doc;
    QVERIFY(open(doc, {roomsPage(kPageSize, {kRoomA, kRoomB}), page2, page3}));
    QCOMPARE(doc.ImageTempArray.size(), 3);
    // Page 1 coloured, with a redo waiting: neither undo nor redo reaches across a step.
    act(doc, "A");
    act(doc, "B");
    act(doc, "u");
    QVERIFY(doc.canRedo());

    QRect r = doc.goForward();
    QCOMPARE(doc.iImageArray, 1);
    QVERIFY2(r.contains(kPageRect), qPrintable(text(r)));
    QCOMPARE(mismatch(doc, uncoloured2), QString());
    QVERIFY(!doc.canUndo());
    QVERIFY(!doc.canRedo());
    QVERIFY(!doc.ImageTempArray[0].isEmpty());
    QVERIFY(doc.ImageTempArray[1].isEmpty());
    const QByteArray kept = doc.ImageTempArray[0];

    r = doc.goBack();
    QCOMPARE(doc.iImageArray, 0);
    QVERIFY2(r.contains(kPageRect), qPrintable(text(r)));
    QCOMPARE(mismatch(doc, m_states["A"]), QString());
    QVERIFY(!doc.canUndo());
    QVERIFY(!doc.canRedo());
    QVERIFY(doc.loadUndo().isEmpty());
    QVERIFY(doc.loadRedo().isEmpty());
    QCOMPARE(mismatch(doc, m_states["A"]), QString());

    // Shown again and left unchanged: the kept bytes are the very same, not a new encoding;
    // page 2, shown and never coloured, keeps nothing.
    doc.goForward();
    QCOMPARE(doc.ImageTempArray[0], kept);
    QVERIFY(doc.ImageTempArray[0].constData() == kept.constData());
    r = doc.goForward();
    QCOMPARE(doc.iImageArray, 2);
    QVERIFY(doc.ImageTempArray[1].isEmpty());
    QCOMPARE(doc.mPict->image().size(), QSize(120, 120));
    QVERIFY2(r.contains(kPageRect), qPrintable(text(r)));

    // The canvas shrank: the kept page still shows at the size it was coloured at, with a
    // mask and paper that fit it, while pages without colouring fit the new canvas.
    doc.canvasSize = QSize(100, 60);
    r = doc.goForward();
    QCOMPARE(doc.iImageArray, 0);
    QVERIFY2(r.contains(kPageRect) && r.contains(QRect(0, 0, 120, 120)), qPrintable(text(r)));
    QCOMPARE(mismatch(doc, m_states["A"]), QString());
    QCOMPARE(doc.oPict->image().size(), kPageSize);
    QCOMPARE(doc.pPict->image().size(), kPageSize);
    act(doc, "B");
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());

    r = doc.goBack();
    QCOMPARE(doc.iImageArray, 2);
    QVERIFY2(r.contains(kPageRect), qPrintable(text(r)));
    QCOMPARE(doc.mPict->image().size(), QSize(60, 60));
    QVERIFY(!doc.ImageTempArray[0].isEmpty());
    QVERIFY(doc.ImageTempArray[0] != kept);
    doc.goForward();
    QCOMPARE(mismatch(doc, m_states["AB"]), QString());

    // A book of one page steps to itself, its colouring kept.
    ColouringDocument one;
    QVERIFY(open(one, {roomsPage(kPageSize, {kRoomA, kRoomB})}));
    act(one, "A");
    one.goForward();
    QCOMPARE(mismatch(one, m_states["A"]), QString());
    act(one, "B");
    one.goBack();
    QCOMPARE(mismatch(one, m_states["AB"]), QString());
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    tst_ColouringDocument test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_colouringdocument.moc"

#include "TestServices.h"
#include "resources/StampResources.h"

#include <QDir>
#include <QSet>
#include <QtTest>

using namespace resources;

namespace {
QString number(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Mean colour of a picture as it looks on white paper (alpha blended), per channel.
std::array<double, 3> meanOnWhite(const Picture& pic)
{
    std::array<double, 3> sum{};
    const bool alpha = pic.image().hasAlphaChannel();
    for (int y = 0; y < pic.height(); ++y) {
        const QRgb* row = pic.constScanLine(y);
        for (int x = 0; x < pic.width(); ++x) {
            const int a = alpha ? qAlpha(row[x]) : 255;
            sum[0] += (qRed(row[x]) * a + 255 * (255 - a)) / 255.0;
            sum[1] += (qGreen(row[x]) * a + 255 * (255 - a)) / 255.0;
            sum[2] += (qBlue(row[x]) * a + 255 * (255 - a)) / 255.0;
        }
    }
    const double n = double(pic.width()) * pic.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// How a stamp's outline is drawn: pixels of partial coverage, and the steps across half
// coverage between neighbours along rows and columns. A crisp anti-aliased edge has about
// one soft pixel per step; an enlarged one smears each step over several.
struct Edge {
    int soft = 0;
    int steps = 0;
};

Edge edgeOf(const Picture& pic)
{
    Edge e;
    const int w = pic.width();
    const int h = pic.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = pic.constScanLine(y);
        const QRgb* below = pic.constScanLine(qMin(y + 1, h - 1));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(row[x]);
            e.soft += a > 0 && a < 255;
            const bool half = a >= 128;
            e.steps += x < w - 1 && half != (qAlpha(row[x + 1]) >= 128);
            e.steps += y < h - 1 && half != (qAlpha(below[x]) >= 128);
        }
    }
    return e;
}

// The mask is black exactly where the stamp has any coverage, white elsewhere.
bool maskFollowsCoverage(const Picture& stamp, const Picture& mask, QString* where)
{
    for (int y = 0; y < stamp.height(); ++y) {
        const QRgb* srow = stamp.constScanLine(y);
        const QRgb* mrow = mask.constScanLine(y);
        for (int x = 0; x < stamp.width(); ++x) {
            const Colour expected = qAlpha(srow[x]) > 0 ? colour::black : colour::white;
            if (colour::of(mrow[x]) != expected) {
                *where = QStringLiteral("%1,%2 (alpha %3)").arg(x).arg(y).arg(qAlpha(srow[x]));
                return false;
            }
        }
    }
    return true;
}
} // namespace

class TestStampResources : public QObject {
    Q_OBJECT
private slots:
    void resourcesHoldExactlyTheStampFiles()
    {
        QSet<QString> expected;
        for (int n = 1; n <= 40; ++n)
            expected << "Stamp" + number(n) + ".png" << "Stamp" + number(n) + "Mask.png"
                     << "Stamp" + number(n) + "th.png" << "Stamp" + number(n) + "Large.png"
                     << "Stamp" + number(n) + "LargeMask.png";
        const QStringList present = QDir(sourceResourcesFolder())
            .entryList({QStringLiteral("Stamp*"), QStringLiteral("stamp*")}, QDir::Files,
                       QDir::Name);
        QCOMPARE(QSet<QString>(present.begin(), present.end()), expected);
    }

    void eachStamp_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= 40; ++n)
            QTest::newRow(qPrintable("Stamp" + number(n))) << n;
    }

    void eachStamp()
    {
        QFETCH(int, n);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const StampAccessors& items = stampAccessors[n - 1];

        PicturePtr stamp = items.picture();
        PicturePtr mask = items.mask();
        PicturePtr thumb = items.thumbnail();
        QVERIFY(stamp && mask && thumb);
        QCOMPARE(items.picture().get(), stamp.get());
        QCOMPARE(items.mask().get(), mask.get());
        QCOMPARE(items.thumbnail().get(), thumb.get());

        QCOMPARE(stamp->width(), 128);
        QCOMPARE(stamp->height(), 128);
        QVERIFY(stamp->image().hasAlphaChannel());
        QCOMPARE(mask->width(), stamp->width());
        QCOMPARE(mask->height(), stamp->height());

        // The mask is two-level and black exactly where the stamp has any coverage, so
        // drawing through it keeps the whole stamp with its soft edge.
        int printed = 0;
        int soft = 0;
        int edge = 0; // steps across half coverage, along rows and columns
        for (int y = 0; y < 128; ++y) {
            const QRgb* srow = stamp->constScanLine(y);
            const QRgb* below = stamp->constScanLine(qMin(y + 1, 127));
            const QRgb* mrow = mask->constScanLine(y);
            for (int x = 0; x < 128; ++x) {
                const int a = qAlpha(srow[x]);
                const Colour expected = a > 0 ? colour::black : colour::white;
                if (colour::of(mrow[x]) != expected)
                    QFAIL(qPrintable(QStringLiteral("mask wrong at %1,%2 (alpha %3)").arg(x).arg(y).arg(a)));
                printed += a == 255;
                soft += a > 0 && a < 255;
                const bool half = a >= 128;
                edge += x < 127 && half != (qAlpha(srow[x + 1]) >= 128);
                edge += y < 127 && half != (qAlpha(below[x]) >= 128);
            }
        }
        // A real drawing with a transparent margin, filling most of the square.
        QVERIFY2(printed > 128 * 128 / 5, qPrintable(QString::number(printed)));
        QVERIFY(printed < 128 * 128);
        // Anti-aliased: most of the outline runs through partly covered pixels.
        QVERIFY2(soft * 2 >= edge, qPrintable(QStringLiteral("%1 soft pixels, edge %2").arg(soft).arg(edge)));

        if (n <= 9) {
            QVERIFY2(stamp->mask(), "stamps 01 to 09 load with their mask drawn in");
            QVERIFY(stamp->mask().get() != mask.get());
            for (int y = 0; y < 128; ++y)
                QVERIFY(std::equal(mask->constScanLine(y), mask->constScanLine(y) + 128,
                                   stamp->mask()->constScanLine(y),
                                   [](QRgb a, QRgb b) { return colour::of(a) == colour::of(b); }));
        } else {
            QVERIFY2(!stamp->mask(), "stamps 10 to 40 carry no mask of their own");
        }

        // The thumbnail is the same drawing, small, on white.
        QCOMPARE(thumb->width(), 32);
        QCOMPARE(thumb->height(), 32);
        QVERIFY(!thumb->image().hasAlphaChannel());
        QCOMPARE(colour::of(thumb->constScanLine(0)[0]), colour::white);
        QCOMPARE(colour::of(thumb->constScanLine(31)[31]), colour::white);
        const auto big = meanOnWhite(*stamp);
        const auto small = meanOnWhite(*thumb);
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(big[c] - small[c]) < 12.0,
                     qPrintable(QStringLiteral("channel %1: %2 vs %3").arg(c).arg(big[c]).arg(small[c])));
    }

    // The large size gets a drawing of its own at 256 x 256, as crisp at its edge as the
    // stored stamp, lying exactly over the stored stamp scaled by two.
    void largeStampIsDrawnAtItsSize_data() { eachStamp_data(); }
    void largeStampIsDrawnAtItsSize()
    {
        QFETCH(int, n);
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const StampAccessors& items = stampAccessors[n - 1];
        const PicturePtr stamp = items.picture();
        const PicturePtr large = items.large();
        const PicturePtr largeMask = items.largeMask();
        QVERIFY(stamp && large && largeMask);
        QCOMPARE(items.large().get(), large.get());
        QCOMPARE(large->width(), 256);
        QCOMPARE(large->height(), 256);
        QVERIFY(large->image().hasAlphaChannel());
        QVERIFY(!large->mask());
        QCOMPARE(largeMask->width(), 256);
        QCOMPARE(largeMask->height(), 256);
        QString where;
        QVERIFY2(maskFollowsCoverage(*large, *largeMask, &where), qPrintable(where));

        // Sharp: about one soft pixel per step across the outline, and twice the steps of
        // the 128 x 128 outline. A 2x enlargement has three to four soft pixels per step.
        const Edge big = edgeOf(*large);
        const Edge small = edgeOf(*stamp);
        QVERIFY2(big.soft <= big.steps * 3 / 2,
                 qPrintable(QStringLiteral("%1 soft pixels on %2 steps").arg(big.soft).arg(big.steps)));
        QVERIFY2(qAbs(big.steps - 2 * small.steps) <= small.steps / 5,
                 qPrintable(QStringLiteral("%1 steps, %2 at 128").arg(big.steps).arg(small.steps)));

        // Same drawing, same place: halved, its coverage matches the stored stamp's.
        double diff = 0;
        for (int y = 0; y < 128; ++y) {
            const QRgb* top = large->constScanLine(2 * y);
            const QRgb* bottom = large->constScanLine(2 * y + 1);
            const QRgb* small128 = stamp->constScanLine(y);
            for (int x = 0; x < 128; ++x) {
                const int halved = (qAlpha(top[2 * x]) + qAlpha(top[2 * x + 1]) + qAlpha(bottom[2 * x]) +
                                    qAlpha(bottom[2 * x + 1])) / 4;
                diff += qAbs(halved - qAlpha(small128[x]));
            }
        }
        diff /= 128.0 * 128.0;
        QVERIFY2(diff < 2.0, qPrintable(QStringLiteral("mean coverage differs by %1").arg(diff)));
        const auto a = meanOnWhite(*large);
        const auto b = meanOnWhite(*stamp);
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(a[c] - b[c]) < 3.0, qPrintable(QStringLiteral("channel %1: %2 vs %3").arg(c).arg(a[c]).arg(b[c])));
    }

    // The large drawing is found for a shipped stamp with its own mask, and for nothing
    // else, so a stamp made elsewhere is still fitted from itself.
    void largeStampIsFoundOnlyForItsOwnPair()
    {
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        for (int n : {1, 9, 10, 40}) {
            const StampAccessors& items = stampAccessors[size_t(n - 1)];
            const LargeStamp found = largeStampOf(items.picture(), items.mask());
            QVERIFY(found);
            QCOMPARE(found.picture.get(), items.large().get());
            QCOMPARE(found.mask.get(), items.largeMask().get());
            const LargeStamp bare = largeStampOf(items.picture(), nullptr);
            QCOMPARE(bare.picture.get(), items.large().get());
            QVERIFY(!bare.mask);
        }
        QVERIFY(!largeStampOf(stampAccessors[0].picture(), stampAccessors[1].mask()));
        QVERIFY(!largeStampOf(nullptr, stampAccessors[0].mask()));
        const PicturePtr elsewhere = Picture::create(128, 128);
        QVERIFY(!largeStampOf(elsewhere, stampAccessors[0].mask()));
        QVERIFY(!largeStampOf(elsewhere, nullptr));
        // A copy of a shipped stamp is not the shipped stamp.
        QVERIFY(!largeStampOf(Picture::fromImage(stampAccessors[4].picture()->image()), stampAccessors[4].mask()));
    }

    void stampsAreDistinctPictures()
    {
        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        QSet<const Picture*> seen;
        QSet<QByteArray> looks;
        for (const StampAccessors& items : stampAccessors) {
            for (auto accessor : {items.picture, items.mask, items.thumbnail, items.large, items.largeMask}) {
                PicturePtr pic = accessor();
                QVERIFY(pic);
                QVERIFY(!seen.contains(pic.get()));
                seen.insert(pic.get());
            }
            // No two stamps share one drawing.
            const QImage& img = items.picture()->image();
            QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
            QVERIFY(!looks.contains(bytes));
            looks.insert(bytes);
        }
    }
};

QTEST_MAIN(TestStampResources)
#include "tst_stamp_resources.moc"

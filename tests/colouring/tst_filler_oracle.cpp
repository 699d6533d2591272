// The bucket fill against an independent flood: OpenCV's 4-connected flood fill of the
// same mask, on the shipped books' pages at several canvas sizes, on drawn line art and on
// pictures full of one-pixel gaps and diagonal passages. Every open pixel of the clicked
// region must take its colour, and nothing else may change but the tinted lines beside it.
#include "BookPages.h"
#include "LineArt.h"

#include <QtTest>
#include <opencv2/imgproc.hpp>
#include <cstring>
#include <malloc.h>
#include <random>

using namespace fixtures;

namespace {

// Black pixels scattered at the given share: regions joined and parted by single pixels.
QImage noise(int w, int h, unsigned seed, double share)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 gen(seed);
    std::bernoulli_distribution ink(share);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = ink(gen) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return img;
}

// Rooms of one-pixel walls with one-pixel doors, crossed by one-pixel staircase lines (a
// 4-connected fill passes beside them only through their corners' neighbours), with grey and
// light pixels on the walls.
QImage gaps(int w, int h, unsigned seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    std::mt19937 gen(seed);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    auto px = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(img.scanLine(y))[x]; };
    const QRgb inks[] = {0xFF000000u, 0xFF000000u, 0xFF808080u, 0xFF606060u, 0xFFC8C8C8u};
    auto ink = [&] { return inks[uni(0, 4)]; };
    for (int x = 7; x < w; x += uni(5, 12))
        for (int y = 0; y < h; ++y)
            px(x, y) = uni(0, 9) ? ink() : 0xFFFFFFFFu;
    for (int y = 5; y < h; y += uni(4, 10))
        for (int x = 0; x < w; ++x)
            px(x, y) = uni(0, 9) ? ink() : 0xFFFFFFFFu;
    for (int i = 0; i < 12; ++i) {
        int x = uni(0, w - 1), y = uni(0, h - 1);
        const int dx = uni(0, 1) ? 1 : -1, dy = uni(0, 1) ? 1 : -1;
        for (int k = uni(20, 200); k > 0 && x >= 0 && y >= 0 && x < w && y < h; --k) {
            px(x, y) = 0xFF000000u;
            x += dx;
            y += dy;
        }
    }
    return img;
}

struct Scene {
    QString name;
    Page page;
};

} // namespace

class TestFillerOracle : public QObject {
    Q_OBJECT
private:
    // Clicks into up to `clicks` different regions of the page and checks each fill. Plain
    // mode colours every open pixel of the region; rainbow mode colours every one with one of
    // its colours; textured mode colours a speckle spread over the whole region.
    void clickRegions(const Scene& scene, int clicks, int border, unsigned seed, int mode, int& done)
    {
        const Picture& clean = *scene.page.pict;
        const Picture& mask = *scene.page.mask;
        const Picture& paper = *scene.page.paper;
        const int w = clean.width(), h = clean.height();
        cv::Mat open(h, w, CV_8UC1);
        for (int y = 0; y < h; ++y) {
            const QRgb* m = mask.constScanLine(y);
            uchar* o = open.ptr<uchar>(y);
            for (int x = 0; x < w; ++x)
                o[x] = colour::of(m[x]) == colour::white ? 255 : 0;
        }
        cv::Mat clicked = open.clone(); // 64 where a region was clicked already
        cv::Mat region;
        std::mt19937 gen(seed);
        Filler f([&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen); });
        f.iFillMode = mode;
        const PicturePtr pict = clean.copy();
        const Colour fill = 0x3399FF;
        std::vector<Colour> colours{fill};
        if (mode == 1)
            colours.insert(colours.end(), {0xFF0000, 0xFFA500, 0xFFFF00, 0x008000, 0x0000FF, 0x4B0082, 0xEE82EE});
        auto isTarget = [&](Colour c, QRgb paperPixel) {
            for (Colour k : colours)
                if (c == Filler::Multiply(paperPixel, k))
                    return true;
            return false;
        };
        for (int tries = 0, n = 0; n < clicks && tries < 2000; ++tries) {
            const int cx = std::uniform_int_distribution<int>(0, w - 1)(gen);
            const int cy = std::uniform_int_distribution<int>(0, h - 1)(gen);
            if (clicked.at<uchar>(cy, cx) != 255)
                continue;
            ++n;
            ++done;
            cv::floodFill(clicked, cv::Point(cx, cy), cv::Scalar(64), nullptr, 0, 0, 4);
            open.copyTo(region);
            cv::Rect box;
            const int area = cv::floodFill(region, cv::Point(cx, cy), cv::Scalar(128), &box, 0, 0, 4);

            f.FillNew4(cx, cy, fill, at(clean, cx, cy), *pict, mask, paper, border);
            QCOMPARE(f.mFillStackPtr, 0);

            const QString where = QStringLiteral("%1, click %2,%3: ").arg(scene.name).arg(cx).arg(cy);
            auto inRegion = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < w && y < h && region.at<uchar>(y, x) == 128;
            };
            auto besideRegion = [&](int x, int y) {
                return inRegion(x - 1, y) || inRegion(x + 1, y) || inRegion(x, y - 1) || inRegion(x, y + 1);
            };
            long long missed = 0, written = 0;
            int wideRows = 0, speckledRows = 0; // region rows of 40 pixels or more, and those written in
            QPoint firstMissed;
            const int top = std::max(0, box.y - 1), bottom = std::min(h - 1, box.y + box.height);
            for (int y = 0; y < h; ++y) {
                QRgb* now = pict->scanLine(y);
                const QRgb* before = clean.constScanLine(y);
                if (y < top || y > bottom) {
                    // Rows neither in the region nor beside it stay as they were.
                    QVERIFY2(std::memcmp(now, before, size_t(w) * 4) == 0,
                             qPrintable(where + QStringLiteral("row %1 written far from the region").arg(y)));
                    continue;
                }
                const uchar* o = open.ptr<uchar>(y);
                const QRgb* pap = paper.constScanLine(y);
                const uchar* reg = region.ptr<uchar>(y);
                int rowRegion = 0, rowWritten = 0;
                for (int x = 0; x < w; ++x) {
                    if (now[x] == before[x] && reg[x] != 128 && (o[x] || (now[x] & pap[x] & 0xFFFFFFu) == 0))
                        continue; // unchanged and needing no colour: a black line on black paper stays black
                    const Colour c = colour::of(now[x]);
                    const bool target = isTarget(c, pap[x]);
                    if (o[x]) {
                        if (reg[x] != 128)
                            QFAIL(qPrintable(where + QStringLiteral("open pixel %1,%2 outside the region written").arg(x).arg(y)));
                        ++rowRegion;
                        if (target) {
                            ++rowWritten;
                        } else if (mode != 2 || c != colour::of(before[x])) {
                            if (!missed++)
                                firstMissed = QPoint(x, y);
                        }
                        continue;
                    }
                    // Line pixels: those beside the region take the tint; the bleed may
                    // carry it along the row past them; no other changes.
                    if (besideRegion(x, y) && (mode != 2 || c != colour::of(before[x]))) {
                        if (!target)
                            QFAIL(qPrintable(where + QStringLiteral("line pixel %1,%2 beside the region not tinted").arg(x).arg(y)));
                    } else if (c != colour::of(before[x])) {
                        bool bled = false;
                        for (int k = 1; k <= border && !bled; ++k)
                            bled = (x - k >= 0 && !o[x - k] && besideRegion(x - k, y))
                                || (x + k < w && !o[x + k] && besideRegion(x + k, y));
                        if (!target || !bled)
                            QFAIL(qPrintable(where + QStringLiteral("line pixel %1,%2 written away from the region").arg(x).arg(y)));
                    }
                }
                written += rowWritten;
                wideRows += rowRegion >= 40;
                speckledRows += rowRegion >= 40 && rowWritten > 0;
                std::memcpy(now, before, size_t(w) * 4);
            }
            QVERIFY2(missed == 0, qPrintable(where + QStringLiteral("%1 open pixels of the region missed, first %2,%3")
                                                        .arg(missed)
                                                        .arg(firstMissed.x())
                                                        .arg(firstMissed.y())));
            if (mode == 2 && area >= 1000) {
                // Each pixel is coloured by chance (about two in three): far more than a
                // quarter but never all of the region comes out coloured, in every part of it.
                QVERIFY2(written > area / 4 && written < area, qPrintable(where + QString::number(double(written) / area)));
                QCOMPARE(speckledRows, wideRows);
            }
        }
    }

private slots:
    void initTestCase()
    {
        // Hundreds of page-sized pictures come and go: keep freed buffers for reuse rather
        // than handing them back and faulting fresh pages in for every picture.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    }

    void agreesWithFloodFill_data()
    {
        QTest::addColumn<QString>("art"); // a book file, or "drawn", "narrow", "noise", "gaps"
        QTest::addColumn<QSize>("size");  // the canvas; empty for a book page's own size
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("clicks"); // per picture
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("mode");
        QTest::newRow("drawn 1") << "drawn" << QSize(800, 600) << 1u << 24 << 3 << 0;
        QTest::newRow("drawn 2, border 0") << "drawn" << QSize(800, 600) << 2u << 24 << 0 << 0;
        QTest::newRow("narrow strokes 3") << "narrow" << QSize(640, 480) << 3u << 24 << 3 << 0;
        QTest::newRow("narrow strokes 4, wide") << "narrow" << QSize(1200, 500) << 4u << 24 << 3 << 0;
        QTest::newRow("narrow strokes 5, border 0") << "narrow" << QSize(640, 480) << 5u << 24 << 0 << 0;
        QTest::newRow("noise 40%") << "noise" << QSize(300, 200) << 6u << 60 << 3 << 0;
        QTest::newRow("noise 45%, border 0") << "noise" << QSize(300, 200) << 7u << 60 << 0 << 0;
        QTest::newRow("gaps 8") << "gaps" << QSize(400, 300) << 8u << 60 << 3 << 0;
        QTest::newRow("gaps 9, border 0") << "gaps" << QSize(400, 300) << 9u << 60 << 0 << 0;
        const char* books[] = {"CBAngels", "CBAnimals", "CBButterflies", "CBCute", "CBDragons",
                               "CBEverydayThings", "CBFlowers", "CBFooddrink", "CBGroovy", "CBInsects",
                               "CBPeople", "CBScribbles", "CBSpace", "CBStainedglass", "CBSymmetry"};
        const QSize sizes[] = {QSize(), QSize(1254, 943), QSize(1900, 1000)};
        unsigned seed = 100;
        for (const char* book : books)
            for (const QSize& s : sizes)
                QTest::addRow("%s at %s", book, s.isEmpty() ? "its own size" : qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height())))
                    << QString::fromLatin1(book) + ".cb" << s << seed++ << 5 << 3 << 0;
        QTest::newRow("rainbow, CBAngels at 1254x943") << "CBAngels.cb" << QSize(1254, 943) << 7u << 3 << 3 << 1;
        QTest::newRow("rainbow, gaps") << "gaps" << QSize(400, 300) << 8u << 30 << 3 << 1;
        QTest::newRow("textured, CBSpace at 1900x1000") << "CBSpace.cb" << QSize(1900, 1000) << 9u << 2 << 3 << 2;
        QTest::newRow("textured, noise") << "noise" << QSize(300, 200) << 10u << 30 << 3 << 2;
    }

    void agreesWithFloodFill()
    {
        QFETCH(QString, art);
        QFETCH(QSize, size);
        QFETCH(unsigned, seed);
        QFETCH(int, clicks);
        QFETCH(int, border);
        QFETCH(int, mode);
        QList<Scene> scenes;
        if (art.endsWith(".cb")) {
            const QList<QByteArray> pages = bookpages::load(QStringLiteral(TINTABEL_SOURCE_DIR "/Resources/") + art);
            QVERIFY(pages.size() >= 6);
            for (int i = 0; i < pages.size(); ++i) {
                const PicturePtr fitted = bookpages::decode(pages[i], size);
                QVERIFY(fitted);
                scenes << Scene{QStringLiteral("%1 page %2").arg(art).arg(i + 1), bookpages::prepare(*fitted)};
            }
        } else {
            QImage img;
            if (art == "noise")
                img = noise(size.width(), size.height(), seed, seed % 2 ? 0.45 : 0.40);
            else if (art == "gaps")
                img = gaps(size.width(), size.height(), seed);
            else
                img = lineart::draw(size.width(), size.height(), seed, art == "narrow");
            scenes << Scene{art, bookpages::prepare(Picture(img))};
        }
        int done = 0;
        for (const Scene& s : scenes) {
            clickRegions(s, clicks, border, seed, mode, done);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(done >= int(scenes.size()) * std::min(clicks, 3));
    }
};

QTEST_GUILESS_MAIN(TestFillerOracle)
#include "tst_filler_oracle.moc"

// The bucket fill against an independent flood: OpenCV's 4-connected flood fill of the
// same mask, on line art drawn here, from many clicks.
#include "FillerFixtures.h"
#include "LineArt.h"

#include <QtTest>
#include <opencv2/imgproc.hpp>
#include <random>

using namespace fixtures;

class TestFillerOracle : public QObject {
    Q_OBJECT
private slots:
    void agreesWithFloodFill_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("border");
        QTest::newRow("shapes 1") << 1u << 800 << 600 << false << 3;
        QTest::newRow("shapes 2, border 0") << 2u << 800 << 600 << false << 0;
        QTest::newRow("narrow strokes 3") << 3u << 640 << 480 << true << 3;
        QTest::newRow("narrow strokes 4") << 4u << 640 << 480 << true << 3;
        QTest::newRow("narrow strokes 5, border 0") << 5u << 640 << 480 << true << 0;
        QTest::newRow("narrow strokes 6, wide") << 6u << 1200 << 500 << true << 3;
    }

    void agreesWithFloodFill()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, narrow);
        QFETCH(int, border);
        Filler f;
        Page page = fixtures::page(Picture(lineart::draw(w, h, seed, narrow)));
        f.MakeBorder(*page.pict);
        f.MakeBorder(*page.mask);
        f.MakeBorder(*page.paper);
        const Picture& mask = *page.mask;
        const Picture& paper = *page.paper;
        const PicturePtr clean = page.pict;

        cv::Mat open(h, w, CV_8UC1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                open.at<uchar>(y, x) = at(mask, x, y) == colour::white ? 255 : 0;

        const Colour fill = 0x3399FF;
        std::mt19937 gen(seed * 7919u);
        int clicks = 0, allowed = 0;
        while (clicks < 24) {
            const int cx = std::uniform_int_distribution<int>(0, w - 1)(gen);
            const int cy = std::uniform_int_distribution<int>(0, h - 1)(gen);
            if (!open.at<uchar>(cy, cx))
                continue;
            ++clicks;
            const PicturePtr pict = clean->copy();
            f.FillNew4(cx, cy, fill, at(*pict, cx, cy), *pict, mask, paper, border);
            QCOMPARE(f.mFillStackPtr, 0);

            cv::Mat region = open.clone();
            cv::floodFill(region, cv::Point(cx, cy), cv::Scalar(128), nullptr, cv::Scalar(0), cv::Scalar(0), 4);

            enum State : char { Line, Untouched, Filled, Missed };
            std::vector<char> state(size_t(w) * h);
            auto st = [&](int x, int y) -> char& { return state[size_t(y) * w + x]; };
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const Colour now = at(*pict, x, y);
                    const Colour before = at(*clean, x, y);
                    const Colour target = Filler::Multiply(at(paper, x, y), fill);
                    if (!open.at<uchar>(y, x)) {
                        st(x, y) = Line;
                        if (now != before && now != target)
                            QFAIL(qPrintable(QStringLiteral("line pixel %1,%2 has a foreign colour").arg(x).arg(y)));
                    } else if (region.at<uchar>(y, x) != 128) {
                        // No open pixel outside the clicked region is written.
                        if (now != before)
                            QFAIL(qPrintable(QStringLiteral("open pixel %1,%2 outside the region written").arg(x).arg(y)));
                        st(x, y) = Untouched;
                    } else {
                        st(x, y) = now == target ? Filled : Missed;
                    }
                }
            }

            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (st(x, y) == Line && at(*pict, x, y) != at(*clean, x, y)) {
                        // A changed line pixel is one a scan met, its bleed, or a skip's:
                        // all lie beside a filled open pixel, at most border + 1 columns off.
                        bool near = false;
                        for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1) && !near; ++yy)
                            for (int xx = std::max(0, x - border - 1); xx <= std::min(w - 1, x + border + 1); ++xx)
                                near = near || st(xx, yy) == Filled;
                        if (!near)
                            QFAIL(qPrintable(QStringLiteral("line pixel %1,%2 written far from the fill").arg(x).arg(y)));
                    }
                    if (st(x, y) != Missed)
                        continue;
                    // An open pixel of the region left unwritten. The scan rules leave
                    // such pixels only behind a skip's stopping pixel: the skip writes that
                    // pixel but pushes no entry under it, and when it was the last pixel of
                    // its entry no right scan follows. So each filled neighbour of a missed
                    // pixel must look like a stopping pixel (a line or filled pixel on its
                    // left, where the skip came from) and must not lie right of the missed
                    // pixel (a scan leftwards from it would have gone on into it).
                    ++allowed;
                    const int nx[4] = {x - 1, x + 1, x, x};
                    const int ny[4] = {y, y, y - 1, y + 1};
                    for (int k = 0; k < 4; ++k) {
                        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h || st(nx[k], ny[k]) != Filled)
                            continue;
                        const bool rightOfMissed = k == 1;
                        const char leftOfStop = nx[k] > 0 ? st(nx[k] - 1, ny[k]) : Line;
                        if (rightOfMissed || (leftOfStop != Line && leftOfStop != Filled))
                            QFAIL(qPrintable(QStringLiteral("open pixel %1,%2 missed without a stopping pixel beside it")
                                                 .arg(x)
                                                 .arg(y)));
                    }
                }
            }
        }
        qInfo("%d clicks; %d open pixels left behind stopping pixels", clicks, allowed);
    }
};

QTEST_GUILESS_MAIN(TestFillerOracle)
#include "tst_filler_oracle.moc"

#include "TestServices.h"
#include "books/ColoringBookFormat.h"
#include "resources/BookResources.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace modColoringbook;

namespace {
using Accessor = QByteArray (*)();
} // namespace
Q_DECLARE_METATYPE(Accessor)

class TestBookResources : public QObject {
    Q_OBJECT
private slots:
    void book_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Accessor>("item");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("CBAngels") << "CBAngels.cb" << &resources::CBAngels << QByteArray("Angels");
        QTest::newRow("CBAnimals") << "CBAnimals.cb" << &resources::CBAnimals << QByteArray("Animals");
        QTest::newRow("CBButterflies") << "CBButterflies.cb" << &resources::CBButterflies << QByteArray("Butterflies");
        QTest::newRow("CBCute") << "CBCute.cb" << &resources::CBCute << QByteArray("Cute");
        QTest::newRow("CBDragons") << "CBDragons.cb" << &resources::CBDragons << QByteArray("Dragons");
        QTest::newRow("CBEverydayThings") << "CBEverydayThings.cb" << &resources::CBEverydayThings << QByteArray("Everyday Things");
        QTest::newRow("CBFlowers") << "CBFlowers.cb" << &resources::CBFlowers << QByteArray("Flowers");
        QTest::newRow("CBFooddrink") << "CBFooddrink.cb" << &resources::CBFooddrink << QByteArray("Food and Drink");
        QTest::newRow("CBGroovy") << "CBGroovy.cb" << &resources::CBGroovy << QByteArray("Groovy");
        QTest::newRow("CBInsects") << "CBInsects.cb" << &resources::CBInsects << QByteArray("Insects");
        QTest::newRow("CBPeople") << "CBPeople.cb" << &resources::CBPeople << QByteArray("People");
        QTest::newRow("CBScribbles") << "CBScribbles.cb" << &resources::CBScribbles << QByteArray("Scribbles");
        QTest::newRow("CBSpace") << "CBSpace.cb" << &resources::CBSpace << QByteArray("Space");
        QTest::newRow("CBStainedglass") << "CBStainedglass.cb" << &resources::CBStainedglass << QByteArray("Stained Glass");
        QTest::newRow("CBSymmetry") << "CBSymmetry.cb" << &resources::CBSymmetry << QByteArray("Symmetry");
    }

    void book()
    {
        QFETCH(QString, file);
        QFETCH(Accessor, item);
        QFETCH(QByteArray, name);

        ScopedTestServices s;
        s->resources = sourceResourcesFolder();
        const QString path = s->resources + "/" + file;
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(item(), bytes);

        const auto row = openBookListing(bytes);
        QVERIFY(row);
        QCOMPARE(row->name, name + lineEnd());
        QVERIFY2(row->pageCount >= 8 && row->pageCount <= 12, qPrintable(QString::number(row->pageCount)));
        QImage thumb;
        QVERIFY(thumb.loadFromData(row->thumbnail));
        QVERIFY(thumb.width() > thumb.height());
        QVERIFY(thumb.width() <= 400);

        const QList<QByteArray> pages = openBookPages(bytes);
        QCOMPARE(pages.size(), qsizetype(row->pageCount));
        QSet<QByteArray> seen;
        for (const QByteArray& field : pages) {
            const QByteArray picture = trimPage(field);
            QCOMPARE(field, lineEnd() + picture + lineEnd());
            QVERIFY(!picture.contains(fieldMarker()));
            QVERIFY2(!seen.contains(picture), "a page repeats");
            seen.insert(picture);

            QImage page;
            QVERIFY(page.loadFromData(picture));
            QVERIFY(page.width() > page.height());
            const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
            checkLineArt(grey);
            checkRegions(grey);
            QVERIFY2(!QTest::currentTestFailed(),
                     qPrintable(QStringLiteral("page %1").arg(seen.size())));
        }
    }

private:
    // Black lines on white whose edges are smoothed with a rim of greys: enough of each to be
    // a drawing, and more grey along the lines than a hard, stair-stepped edge would have.
    static void checkLineArt(const QImage& grey)
    {
        qint64 black = 0, white = 0, between = 0, edge = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* row = grey.constScanLine(y);
            const uchar* above = grey.constScanLine(std::max(0, y - 1));
            const uchar* below = grey.constScanLine(std::min(grey.height() - 1, y + 1));
            for (int x = 0; x < grey.width(); ++x) {
                if (row[x] < 40)
                    ++black;
                else if (row[x] > 215)
                    ++white;
                else
                    ++between;
                const bool line = row[x] < openGrey;
                const bool openBeside = (x > 0 && row[x - 1] >= openGrey)
                    || (x + 1 < grey.width() && row[x + 1] >= openGrey) || above[x] >= openGrey
                    || below[x] >= openGrey;
                if (line && openBeside)
                    ++edge;
            }
        }
        const qint64 total = qint64(grey.width()) * grey.height();
        QVERIFY(black * 100 >= total);      // at least 1 % lines
        QVERIFY(white * 100 >= total * 50); // at least half paper
        QVERIFY2(between * 100 <= total * 5, "greys beyond a rim along the lines");
        QVERIFY2(between * 10 >= edge, "line edges are hard, not smoothed");
    }

    // The bucket fills what its mask calls open (grey from 134 up); the eye sees paper where
    // the page is light. Each patch of paper must fill on its own, so no grey rim has opened a
    // gap between two of them, and no open region is too small for a child to hit.
    static void checkRegions(const QImage& grey)
    {
        int openCount = 0, paperCount = 0;
        const std::vector<int> open = regions4(grey, openGrey, openCount);
        const std::vector<int> paper = regions4(grey, 216, paperCount);
        std::vector<qint64> openArea(size_t(openCount), 0), paperArea(size_t(paperCount), 0);
        std::vector<int> owner(size_t(paperCount), -1);
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i] >= 0)
                ++openArea[size_t(open[i])];
            if (paper[i] >= 0) {
                ++paperArea[size_t(paper[i])];
                owner[size_t(paper[i])] = open[i];
            }
        }
        for (qint64 area : openArea)
            QVERIFY2(area >= 200, qPrintable(QStringLiteral("an open region of %1 px").arg(area)));
        std::vector<int> patches(size_t(openCount), 0);
        for (int p = 0; p < paperCount; ++p) {
            if (paperArea[size_t(p)] >= 50)
                ++patches[size_t(owner[size_t(p)])];
        }
        for (int n : patches)
            QVERIFY2(n <= 1, "two patches of paper fill as one: a gap in a line");
    }

    // 4-connected labels of the pixels at least minGrey light; -1 elsewhere.
    static std::vector<int> regions4(const QImage& grey, int minGrey, int& count)
    {
        const int w = grey.width(), h = grey.height();
        std::vector<int> label(size_t(w) * size_t(h), -1);
        std::vector<int> todo;
        count = 0;
        auto light = [&](int x, int y) { return grey.constScanLine(y)[x] >= minGrey; };
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (label[size_t(y) * size_t(w) + size_t(x)] >= 0 || !light(x, y))
                    continue;
                label[size_t(y) * size_t(w) + size_t(x)] = count;
                todo.push_back(y * w + x);
                while (!todo.empty()) {
                    const int at = todo.back();
                    todo.pop_back();
                    const int ax = at % w, ay = at / w;
                    const int next[4][2] = {{ax - 1, ay}, {ax + 1, ay}, {ax, ay - 1}, {ax, ay + 1}};
                    for (const auto& n : next) {
                        if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h)
                            continue;
                        int& l = label[size_t(n[1]) * size_t(w) + size_t(n[0])];
                        if (l < 0 && light(n[0], n[1])) {
                            l = count;
                            todo.push_back(n[1] * w + n[0]);
                        }
                    }
                }
                ++count;
            }
        }
        return label;
    }

    // The program's mask keeps a pixel as line while its channels add up to under 400.
    static constexpr int openGrey = 134;
};

QTEST_GUILESS_MAIN(TestBookResources)
#include "tst_book_resources.moc"

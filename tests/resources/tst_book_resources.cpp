#include "TestServices.h"
#include "books/ColoringBookFormat.h"
#include "resources/BookResources.h"

#include <QFile>
#include <QImage>
#include <QtTest>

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
            checkLineArt(page.convertToFormat(QImage::Format_Grayscale8));
        }
    }

private:
    // Pure black lines on pure white: almost every pixel is one or the other, and there
    // is enough of each to be a drawing.
    static void checkLineArt(const QImage& grey)
    {
        qint64 black = 0, white = 0, between = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const uchar* row = grey.constScanLine(y);
            for (int x = 0; x < grey.width(); ++x) {
                if (row[x] < 40)
                    ++black;
                else if (row[x] > 215)
                    ++white;
                else
                    ++between;
            }
        }
        const qint64 total = qint64(grey.width()) * grey.height();
        QVERIFY(between * 100 <= total);
        QVERIFY(black * 100 >= total);      // at least 1 % lines
        QVERIFY(white * 100 >= total * 50); // at least half paper
    }
};

QTEST_GUILESS_MAIN(TestBookResources)
#include "tst_book_resources.moc"

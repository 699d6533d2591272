#include "BookFixtures.h"
#include "../platform/PictureFixtures.h"
#include "app/modUsefulFunctions.h"
#include "books/PageDecoding.h"

#include <QtTest>

using namespace bookkit;

// Pages, Open File and covers share one decoder: a page is fitted as it always was, one that
// cannot be shown gives a reason, and the reason becomes one message naming the page.
class TestPageDecoding : public QObject {
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message"); // for page 3
        const QString unreadable = "Page 3 could not be shown because it is not a picture or it is damaged.";
        const QString tooLarge = "Page 3 could not be shown because its picture is too large.";
        QTest::newRow("PNG") << png(300, 200) << int(pages::PageProblem::None) << QString();
        QTest::newRow("JPEG") << encode(blocks(300, 200), "JPEG") << int(pages::PageProblem::None) << QString();
        QTest::newRow("BMP") << encode(blocks(300, 200), "BMP") << int(pages::PageProblem::None) << QString();
        QTest::newRow("GIF") << picturekit::gif(30, 20, picturekit::gifFrame(0, 0, 1, 1))
                             << int(pages::PageProblem::None) << QString();
        QTest::newRow("text") << QByteArray("a letter, not a page") << int(pages::PageProblem::Unreadable) << unreadable;
        QTest::newRow("empty page field") << QByteArray() << int(pages::PageProblem::Unreadable) << unreadable;
        QTest::newRow("a book picked as a page")
            << modColoringbook::makeBookBytes("B", {}, {png(9, 9)}) << int(pages::PageProblem::Unreadable) << unreadable;
        QTest::newRow("garbage after a PNG signature") << QByteArray("\x89PNG\r\n\x1a\n garbage")
                                                        << int(pages::PageProblem::Unreadable) << unreadable;
        QTest::newRow("more than 100 million pixels") << picturekit::pngHeader(10001, 10000, 1, 0)
                                                       << int(pages::PageProblem::TooLarge) << tooLarge;
        QTest::newRow("GIF screen of 256 million pixels")
            << picturekit::gif(16000, 16000, picturekit::gifFrame(0, 0, 1, 1)) << int(pages::PageProblem::TooLarge)
            << tooLarge;
    }

    void pages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, problem);
        QFETCH(QString, message);
        const QSize box(160, 120);
        pages::PageProblem got = pages::PageProblem::TooLarge;
        const PicturePtr fitted = pages::decodeFitted(bytes, box, &got);
        QCOMPARE(int(got), problem);
        QCOMPARE(int(pages::checkPage(bytes)), problem);
        QCOMPARE(pages::pageProblemMessage(got, 3), message);
        QCOMPARE(bool(fitted), problem == int(pages::PageProblem::None));
        if (fitted) {
            // The size a page has always been given: resizeImage's fit of its own size.
            const QSize own = QImage::fromData(bytes).size();
            QCOMPARE(QSize(fitted->width(), fitted->height()),
                     modUsefulFunctions::fitSize(own.width(), own.height(), box.width(), box.height(), true,
                                                 box.width(), box.height()));
            const PicturePtr exact = pages::decodeToSize(bytes, QSize(77, 33));
            QVERIFY(exact);
            QCOMPARE(QSize(exact->width(), exact->height()), QSize(77, 33));
        }
    }

    // A big page is reduced while decoding and comes out as the whole page would, fitted.
    void bigPageLooksAsTheWholePageFitted()
    {
        const QImage page = blocks(3000, 2000);
        const QByteArray bytes = encode(page.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "PNG");
        const PicturePtr fitted = pages::decodeFitted(bytes, QSize(300, 300));
        QVERIFY(fitted);
        QCOMPARE(QSize(fitted->width(), fitted->height()), QSize(300, 200));
        // The four blocks keep their colours and places; the frame line of the page is kept.
        const QImage& out = fitted->image();
        QCOMPARE(out.pixel(75, 50), page.pixel(750, 500));
        QCOMPARE(out.pixel(225, 150), page.pixel(2250, 1500));
    }

    void covers_data()
    {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QSize>("thumb");
        QTest::newRow("wide") << QSize(640, 480) << QSize(200, 150);
        QTest::newRow("tall, enlarged") << QSize(50, 100) << QSize(100, 200);
        QTest::newRow("big") << QSize(4000, 3000) << QSize(200, 150);
    }

    void covers()
    {
        QFETCH(QSize, own);
        QFETCH(QSize, thumb);
        const PicturePtr cover = pages::decodeThumbnail(png(own.width(), own.height()), 200);
        QVERIFY(cover);
        QCOMPARE(QSize(cover->width(), cover->height()), thumb);
        QVERIFY(!pages::decodeThumbnail(picturekit::gif(16000, 16000, picturekit::gifFrame(0, 0, 1, 1)), 200));
    }

    void fileMessages()
    {
        QCOMPARE(pages::fileProblemMessage(pages::PageProblem::Unreadable, "/tmp/notes.txt"),
                 QString("\"notes.txt\" could not be opened as a picture."));
        QCOMPARE(pages::fileProblemMessage(pages::PageProblem::TooLarge, "/tmp/huge.gif"),
                 QString("\"huge.gif\" could not be opened because the picture is too large."));
        QCOMPARE(pages::fileProblemMessage(pages::PageProblem::None, "/tmp/a.png"), QString());
    }
};

QTEST_MAIN(TestPageDecoding)
#include "tst_pagedecoding.moc"

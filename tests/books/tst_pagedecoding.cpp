#include "BookFixtures.h"
#include "ProcessMemory.h"
#include "../platform/PictureFixtures.h"
#include "app/modUsefulFunctions.h"
#include "books/PageDecoding.h"

#include <QTemporaryDir>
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
        QTest::newRow("big") << QSize(2048, 2048) << QSize(200, 200);
        // A cover is a thumbnail: past a few million pixels it is not decoded at all.
        QTest::newRow("beyond a cover's pixels") << QSize(4000, 3000) << QSize();
    }

    void covers()
    {
        QFETCH(QSize, own);
        QFETCH(QSize, thumb);
        const PicturePtr cover = pages::decodeThumbnail(png(own.width(), own.height()), 200);
        QCOMPARE(bool(cover), thumb.isValid());
        if (cover)
            QCOMPARE(QSize(cover->width(), cover->height()), thumb);
        QVERIFY(!pages::decodeThumbnail(picturekit::gif(16000, 16000, picturekit::gifFrame(0, 0, 1, 1)), 200));
    }

    // Open File and the Book Maker judge a file by its size and its first bytes before they
    // read it whole: a large file that is no picture, or declares too much, is never read.
    void pictureFiles_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size"); // the file, its head followed by a hole
        QTest::addColumn<int>("problem");
        const qint64 MB = 1024 * 1024;
        const QByteArray picture = png(30, 20);
        QTest::newRow("a picture") << picture << qint64(picture.size()) << int(pages::PageProblem::None);
        QTest::newRow("a 3 GB video") << QByteArray("\0\0\0\x20" "ftypisom") << 3 * 1024 * MB
                                      << int(pages::PageProblem::TooLarge);
        QTest::newRow("a picture one byte over 512 MB") << picture << 512 * MB + 1 << int(pages::PageProblem::TooLarge);
        QTest::newRow("300 MB that is no picture") << QByteArray("just words") << 300 * MB
                                                   << int(pages::PageProblem::Unreadable);
        QTest::newRow("300 MB declaring 20000x20000") << picturekit::pngHeader(20000, 20000, 8, 2) << 300 * MB
                                                      << int(pages::PageProblem::TooLarge);
        QTest::newRow("an empty file") << QByteArray() << qint64(0) << int(pages::PageProblem::Unreadable);
    }

    void pictureFiles()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(int, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath("chosen");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(head), head.size());
        QVERIFY(file.resize(size)); // sparse: nothing but the head takes room
        file.close();

        QVERIFY(resetPeak());
        const qint64 before = statusKiB("VmRSS:");
        pages::PageProblem got = pages::PageProblem::None;
        const QByteArray bytes = pages::readPictureFile(path, &got);
        const qint64 grown = statusKiB("VmHWM:") - before;
        QCOMPARE(int(got), problem);
        QCOMPARE(bytes, problem == int(pages::PageProblem::None) ? head : QByteArray());
        QVERIFY2(grown < 8 * 1024, qPrintable(QString::number(grown) + " KiB"));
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

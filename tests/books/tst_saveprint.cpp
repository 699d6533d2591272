#include "BookFixtures.h"
#include "FileSizeLimit.h"
#include "app/modUsefulFunctions.h"
#include "mainwindow/frmMain.h"

#include <QPrinter>
#include <QProcess>
#include <QtTest>
#include <opencv2/imgcodecs.hpp>

using namespace bookkit;

namespace {
// A display copy whose every pixel differs from its neighbours, with a black frame.
PicturePtr displayCopy(int w, int h)
{
    auto p = Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb* row = p->scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = qRgb((x * 7 + y) & 255, (y * 5 + x * 3) & 255, (x ^ y) & 255);
    }
    for (int y = 0; y < h; ++y)
        p->scanLine(y)[0] = p->scanLine(y)[w - 1] = qRgb(0, 0, 0);
    for (int x = 0; x < w; ++x)
        p->scanLine(0)[x] = p->scanLine(h - 1)[x] = qRgb(0, 0, 0);
    return p;
}

// How far two pictures of the same size are apart: mean channel difference and the share
// of pixels where some channel differs by more than 48.
struct Difference {
    double mean = 0;
    double farShare = 0;
};

Difference compare(const QImage& a, const QImage& b, QRect area)
{
    double sum = 0;
    qint64 far = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y - area.top()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pa = ra[x];
            const QRgb pb = rb[x - area.left()];
            const int dr = qAbs(qRed(pa) - qRed(pb));
            const int dg = qAbs(qGreen(pa) - qGreen(pb));
            const int db = qAbs(qBlue(pa) - qBlue(pb));
            sum += dr + dg + db;
            far += std::max({dr, dg, db}) > 48;
        }
    }
    const double n = double(area.width()) * area.height();
    return {sum / (3 * n), far / n};
}

// The mean of every channel outside the area: 255 when that part of the page is white.
double meanOutside(const QImage& page, QRect area)
{
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (area.contains(x, y))
                continue;
            sum += (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) / 3.0;
            ++n;
        }
    }
    return n ? sum / n : 255;
}
} // namespace

class TestSavePrint : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> m_session;
    QTemporaryDir m_dir;

    TestServices& s() { return *m_session->services; }

private slots:
    void init()
    {
        m_session = std::make_unique<Session>();
    }

    void cleanup() { m_session.reset(); }

    void save_data()
    {
        QTest::addColumn<QString>("stored");     // "SaveCount" before; "<none>" for no row, "<broken>" for no store
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("typed");      // "" cancels
        QTest::addColumn<QString>("written");    // file that must hold the picture; "" none
        QTest::addColumn<bool>("picture");       // a display copy exists
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("after");      // "SaveCount" after

        QTest::newRow("first save") << "<none>" << "ColoringBook0001" << "a.png" << "a.png" << true << false << "2";
        QTest::newRow("second save") << "2" << "ColoringBook0002" << "b.png" << "b.png" << true << false << "3";
        QTest::newRow("zeros only up to four digits")
            << "12345" << "ColoringBook12345" << "c.png" << "c.png" << true << false << "12346";
        QTest::newRow("name typed without extension") << "7" << "ColoringBook0007" << "d" << "d.png" << true << false << "8";
        QTest::newRow("gif name holds PNG data") << "7" << "ColoringBook0007" << "e.gif" << "e.gif" << true << false << "8";
        QTest::newRow("settings store unreadable")
            << "<broken>" << "ColoringBook0000" << "f.png" << "f.png" << true << false << "";
        QTest::newRow("cancelled") << "4" << "ColoringBook0004" << "" << "" << true << false << "4";
        QTest::newRow("no display copy yet") << "4" << "ColoringBook0004" << "g.png" << "" << false << false << "4";
        QTest::newRow("failed write is reported, counter kept")
            << "4" << "ColoringBook0004" << "h.png" << "" << true << true << "4";
    }

    void save()
    {
        QFETCH(QString, stored);
        QFETCH(QString, suggested);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, picture);
        QFETCH(bool, diskFull);
        QFETCH(QString, after);

        if (stored == "<broken>")
            modQuorlan::DBPrefs = m_dir.filePath("missing/prefs.rsd");
        else if (stored != "<none>")
            modQuorlan::savePrefsData("SaveCount", stored);
        frmMain* main = frmMain::instance();
        main->document().mBigMap = picture ? displayCopy(301, 203) : nullptr;
        const QString path = typed.isEmpty() ? QString() : m_dir.filePath(typed);
        s().saveFileAnswers.push_back(path);
        {
            std::optional<FileSizeLimit> limit;
            if (diskFull)
                limit.emplace(64); // below the size of any PNG of that picture
            main->doSave();
        }

        const platform::FileDialogOptions o = s().dialogs.last();
        QCOMPARE(o.suggestedName, suggested);
        QCOMPARE(o.title, QString("Save As"));
        QCOMPARE(o.filter, QString("PNG Image (*.png)"));
        QCOMPARE(modQuorlan::getPrefsData("SaveCount", ""), after);
        if (diskFull) {
            QCOMPARE(s().messages, QStringList{"The picture could not be saved.\n" + path});
            QVERIFY(!QFile::exists(path));
        } else {
            QVERIFY(s().messages.isEmpty());
        }
        if (written.isEmpty()) {
            if (!path.isEmpty())
                QVERIFY(!QFile::exists(path));
            return;
        }
        // Read back by an independent decoder, pixel for pixel.
        const QString file = m_dir.filePath(written);
        QVERIFY(readFile(file).startsWith("\x89PNG"));
        const cv::Mat back = cv::imread(file.toStdString(), cv::IMREAD_COLOR);
        QCOMPARE(back.cols, main->document().mBigMap->width());
        QCOMPARE(back.rows, main->document().mBigMap->height());
        for (int y = 0; y < back.rows; ++y) {
            const QRgb* row = main->document().mBigMap->constScanLine(y);
            const auto* bgr = back.ptr<cv::Vec3b>(y);
            for (int x = 0; x < back.cols; ++x)
                if (bgr[x][2] != qRed(row[x]) || bgr[x][1] != qGreen(row[x]) || bgr[x][0] != qBlue(row[x]))
                    QFAIL(qPrintable(QString("pixel %1,%2 differs").arg(x).arg(y)));
        }
    }

    void print_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("landscapePage");
        QTest::newRow("landscape picture on a portrait page") << QSize(1900, 1000) << false;
        QTest::newRow("small picture is enlarged") << QSize(190, 100) << false;
        QTest::newRow("portrait picture on a landscape page") << QSize(300, 600) << true;
        QTest::newRow("nearly page-shaped picture is shrunk to fit") << QSize(1200, 1000) << true;
    }

    void print()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, landscapePage);
        const QString pdf = m_dir.filePath("page.pdf");
        QFile::remove(pdf);
        QSize pageSize;
        s().printAnswer = [&] {
            auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setResolution(100);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(landscapePage ? QPageLayout::Landscape : QPageLayout::Portrait);
            printer->setFullPage(true);
            pageSize = QSize(printer->width(), printer->height());
            return printer;
        };
        // Flat blocks: the renderers' scalers agree on them away from the edges.
        frmMain* main = frmMain::instance();
        main->document().mBigMap = Picture::fromImage(blocks(picture.width(), picture.height()));
        const QImage before = main->document().mBigMap->image().copy();
        main->doPrint();
        QVERIFY(s().messages.isEmpty());
        QCOMPARE(main->document().mBigMap->image(), before); // the display copy keeps its frame

        QProcess render;
        render.start(PDFTOPPM, {"-r", "100", "-singlefile", "-png", pdf, m_dir.filePath("page")});
        QVERIFY2(render.waitForStarted(), "pdftoppm (poppler-utils) is needed to render the page back");
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page = QImage(m_dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        QVERIFY(qAbs(page.width() - pageSize.width()) <= 1 && qAbs(page.height() - pageSize.height()) <= 1);

        // The page holds the display copy, frame whitened, fitted at the top left.
        auto expected = main->document().mBigMap->copy();
        for (int y = 0; y < expected->height(); ++y)
            expected->scanLine(y)[0] = expected->scanLine(y)[expected->width() - 1] = qRgb(255, 255, 255);
        for (int x = 0; x < expected->width(); ++x)
            expected->scanLine(0)[x] = expected->scanLine(expected->height() - 1)[x] = qRgb(255, 255, 255);
        const PicturePtr fitted = modUsefulFunctions::resizeImage(*expected, pageSize.width(), pageSize.height(), true,
                                                                  pageSize.width(), pageSize.height());
        QVERIFY(fitted->width() == pageSize.width() || fitted->height() == pageSize.height()
                || (picture == QSize(1200, 1000))); // the stepwise shrink stops short of the edge
        const QRect area(0, 0, qMin(fitted->width(), page.width()), qMin(fitted->height(), page.height()));
        const Difference d = compare(page, fitted->image(), area);
        QVERIFY2(d.mean < 5 && d.farShare < 0.06, qPrintable(QString("mean %1, far %2").arg(d.mean).arg(d.farShare)));
        // A blank page or a shifted picture is far off.
        QImage blankPage(page.size(), QImage::Format_RGB32);
        blankPage.fill(Qt::black); // a new image's pixels are whatever the memory held
        const Difference blank = compare(blankPage, fitted->image(), area);
        QVERIFY(blank.mean > 50);
        QVERIFY2(meanOutside(page, area.adjusted(0, 0, 1, 1)) > 252, "the page outside the picture is white");
    }

    void printNotDone_data()
    {
        QTest::addColumn<QString>("printer"); // "cancel", "broken"
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled") << "cancel" << true << QStringList();
        QTest::newRow("no display copy") << "pdf" << false << QStringList();
        QTest::newRow("printer cannot start") << "broken" << true << QStringList{"The picture could not be printed."};
    }

    void printNotDone()
    {
        QFETCH(QString, printer);
        QFETCH(bool, picture);
        QFETCH(QStringList, messages);
        const QString pdf = printer == "broken" ? QString("/nonexistent/folder/x.pdf") : m_dir.filePath("none.pdf");
        QFile::remove(pdf);
        s().printAnswer = [&]() -> std::unique_ptr<QPrinter> {
            if (printer == "cancel")
                return nullptr;
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
        frmMain* main = frmMain::instance();
        main->document().mBigMap = picture ? displayCopy(50, 40) : nullptr;
        main->doPrint();
        QCOMPARE(s().messages, messages);
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestSavePrint)
#include "tst_saveprint.moc"

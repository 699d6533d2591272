/*
 * Tests saving and printing of the main window's display copy (mBigMap). The file dialog answer,
 * the print dialog answer and messages are recorded in TestServices, reached through s(). A save
 * must write a PNG that OpenCV reads back pixel for pixel and must advance the "SaveCount"
 * preference. A print to a PDF is rendered back with pdftoppm and checked against the expected
 * placement and pixels. The failure cases cover cancelling, having no picture, a missing folder,
 * and a file size limit that simulates a full disk.
 */
#include "BookFixtures.h"
#include "FileSizeLimit.h"
#include "app/modUsefulFunctions.h"
#include "mainwindow/frmMain.h"

#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>
#include <opencv2/imgcodecs.hpp>

using namespace bookkit;

namespace {
// A display copy whose every pixel differs from its neighbours, with a black frame.
PicturePtr displayCopy(int w, int h)
{
    // Neighbouring pixels get different colours, so any shift or resampling in a save shows up as
    // a mismatch.
    auto p = Picture::create(w, h);
    for (int y = 0; y < h; ++y) {
        QRgb* row = p->scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = qRgb((x * 7 + y) & 255, (y * 5 + x * 3) & 255, (x ^ y) & 255);
    }
    // A black frame, one pixel wide, on all four edges. print() whitens it in the expected image,
    // because the printed page must show it white.
    for (int y = 0; y < h; ++y)
        p->scanLine(y)[0] = p->scanLine(y)[w - 1] = qRgb(0, 0, 0);
    for (int x = 0; x < w; ++x)
        p->scanLine(0)[x] = p->scanLine(h - 1)[x] = qRgb(0, 0, 0);
    return p;
}

// How far two pictures of the same size are apart: mean channel difference and the share
// of pixels where some channel differs by more than 48.
struct Difference {
    // The mean difference per channel, averaged over all pixels and all three channels.
    double mean = 0;
    double farShare = 0;
};

// a is read at area's own coordinates, while b is read from its origin, so b must be at least
// area's size. Both images are read as 32-bit QRgb rows, so callers pass Format_RGB32 images.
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
            // A pixel counts as "far" when any one channel differs by more than 48. The bool adds
            // 0 or 1.
            far += std::max({dr, dg, db}) > 48;
        }
    }
    const double n = double(area.width()) * area.height();
    // Example: a single pixel with differences 30, 0, 0 gives mean 30 / 3 = 10 and farShare 0.
    return {sum / (3 * n), far / n};
}

// The smallest rectangle holding every pixel that is clearly not white.
QRect inkBounds(const QImage& page)
{
    // The bounds start inside out, so the first inked pixel sets all four. If no pixel is inked,
    // right stays -1 and a null QRect is returned.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            // A pixel counts as white when every channel is at least 200. (210, 250, 255) is
            // skipped, while (199, 255, 255) is ink.
            if (std::min({qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) >= 200)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class TestSavePrint : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> m_session;
    // One temporary folder is shared by every case of this object; the file names differ between
    // rows.
    QTemporaryDir m_dir;

    TestServices& s() { return *m_session->services; }

private slots:
    void init()
    {
        m_session = std::make_unique<Session>();
    }

    void cleanup() { m_session.reset(); }

    // The suggested number is the stored "SaveCount" padded to four digits. A successful save
    // stores that number plus one; with no row, 0001 is suggested and 2 is stored. A cancel, a
    // missing picture or a failed write leaves the counter unchanged.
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
        // The counter is held in memory for the run even when the store cannot keep it.
        QTest::newRow("settings store unreadable")
            << "<broken>" << "ColoringBook0000" << "f.png" << "f.png" << true << false << "1";
        QTest::newRow("cancelled") << "4" << "ColoringBook0004" << "" << "" << true << false << "4";
        QTest::newRow("no display copy yet") << "4" << "ColoringBook0004" << "g.png" << "" << false << false << "4";
        QTest::newRow("failed write is reported, counter kept")
            << "4" << "ColoringBook0004" << "h.png" << "" << true << true << "4";
        // A translation's name for the picture cannot reach another folder.
        QTest::newRow("translated name with a folder in it")
            << "5" << "..-Mal-buch0005" << "i.png" << "i.png" << true << false << "6";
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

        // Clears the translation when the function returns, even after a failed check, so that
        // later rows run untranslated.
        const auto untranslated = qScopeGuard([] { modLanguages::aLangData.clear(); });
        if (QString(QTest::currentDataTag()).startsWith("translated"))
            modLanguages::aLangData = {"<MSG_COLORINGBOOK>../Mal/buch</MSG_COLORINGBOOK>"};
        // "<broken>" points the preferences store into a folder that does not exist.
        if (stored == "<broken>")
            modQuorlan::DBPrefs = m_dir.filePath("missing/prefs.rsd");
        else if (stored != "<none>")
            modQuorlan::savePrefsData("SaveCount", stored);
        frmMain* main = frmMain::instance();
        // Odd sizes, 301x203; a null pointer makes doSave find no picture.
        main->document().mBigMap = picture ? displayCopy(301, 203) : nullptr;
        const QString path = typed.isEmpty() ? QString() : m_dir.filePath(typed);
        // The answer the save dialog will give; an empty path stands for Cancel.
        s().saveFileAnswers.push_back(path);
        {
            // Kept inside the inner block, so the limit ends as soon as doSave returns, before the
            // file is checked or read back.
            std::optional<FileSizeLimit> limit;
            if (diskFull)
                limit.emplace(64); // below the size of any PNG of that picture
            main->doSave();
        }

        if (!picture) {
            // Nothing to save is told at once, with no dialog.
            QCOMPARE(s().messages, QStringList{"There is no picture to save."});
            QVERIFY(s().dialogs.isEmpty());
            QCOMPARE(modQuorlan::getPrefsData("SaveCount", ""), after);
            return;
        }
        // The options of the last save dialog asked for: suggested name, title and filter.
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
        // Even a file named e.gif must hold PNG data.
        QVERIFY(readFile(file).startsWith("\x89PNG"));
        // OpenCV returns pixels in BGR order, so channel 2 is compared with red and channel 0 with
        // blue.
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

    // fillsWidth follows from aspect ratios. On portrait A4 with these margins, the paint area is
    // 184.6 x 265.3 mm, a ratio of 0.70. An 850x1100 picture has a ratio of 0.77, is wider, and so
    // fills the width. On the landscape page the area is 271.6 x 178.3 mm, a ratio of 1.52, so
    // 1100x850 (1.29) fills the height.
    void print_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("landscapePage");
        QTest::addColumn<bool>("margins");
        QTest::addColumn<bool>("fillsWidth"); // else it fills the height
        QTest::newRow("portrait picture on a portrait page") << QSize(850, 1100) << false << true << true;
        QTest::newRow("landscape picture on a landscape page") << QSize(1100, 850) << true << true << false;
        QTest::newRow("wide picture on a portrait page") << QSize(1900, 1000) << false << false << true;
        QTest::newRow("small picture is enlarged") << QSize(190, 100) << false << false << true;
        QTest::newRow("tall picture on a landscape page") << QSize(300, 600) << true << false << false;
        QTest::newRow("nearly page-shaped picture") << QSize(1200, 1000) << true << false << false;
    }

    // A print to a PDF file at 1200 dpi, read back by an independent renderer: the picture
    // meets the printable area's width or height within 1 %, at its top left.
    void print()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, landscapePage);
        QFETCH(bool, margins);
        QFETCH(bool, fillsWidth);
        const QString pdf = m_dir.filePath("page.pdf");
        QFile::remove(pdf);
        QRectF paintInches;
        // The printer the print dialog would return. The paint rectangle is recorded in inches for
        // the placement checks.
        s().printAnswer = [&] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setResolution(1200);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(landscapePage ? QPageLayout::Landscape : QPageLayout::Portrait);
            if (margins)
                printer->setPageMargins(QMarginsF(12.7, 19, 12.7, 12.7), QPageLayout::Millimeter);
            else
                printer->setFullPage(true);
            paintInches = printer->pageLayout().paintRect(QPageLayout::Inch);
            return printer;
        };
        frmMain* main = frmMain::instance();
        main->document().mBigMap = Picture::fromImage(blocks(picture.width(), picture.height()));
        // Copied so that it can be shown that printing leaves the display copy, frame included,
        // unchanged.
        const QImage before = main->document().mBigMap->image().copy();
        main->doPrint();
        QVERIFY(s().messages.isEmpty());
        QCOMPARE(main->document().mBigMap->image(), before); // the display copy keeps its frame

        constexpr int dpi = 100;
        QProcess render;
        // Renders the PDF at 100 dpi. -singlefile writes page.png without a page-number suffix.
        render.start(PDFTOPPM, {"-r", QString::number(dpi), "-singlefile", "-png", pdf, m_dir.filePath("page")});
        QVERIFY2(render.waitForStarted(), "pdftoppm (poppler-utils) is needed to render the page back");
        QVERIFY(render.waitForFinished(60000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page = QImage(m_dir.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());

        // The paint rectangle in pixels of the render. A full A4 portrait sheet is 8.27 inches
        // wide, about 827 pixels.
        const QRectF area(paintInches.topLeft() * dpi, paintInches.size() * dpi);
        const QSizeF fitted = QSizeF(picture).scaled(area.size(), Qt::KeepAspectRatio);
        const QRect drawn = inkBounds(page);
        // One percent of the side that should be filled, plus one pixel. For an 827-pixel width
        // that is about 9.3 pixels.
        const double tolerance = 0.01 * (fillsWidth ? area.width() : area.height()) + 1;
        const QString where = QString("drawn %1,%2 %3x%4; area %5,%6 %7x%8")
                                  .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
                                  .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        if (fillsWidth)
            QVERIFY2(qAbs(drawn.width() - area.width()) <= tolerance, qPrintable(where));
        else
            QVERIFY2(qAbs(drawn.height() - area.height()) <= tolerance, qPrintable(where));
        // Both sides must match the aspect-kept fit, not just the filled side, and the picture
        // must start at the area's top-left corner.
        QVERIFY2(qAbs(drawn.width() - fitted.width()) <= tolerance, qPrintable(where));
        QVERIFY2(qAbs(drawn.height() - fitted.height()) <= tolerance, qPrintable(where));
        QVERIFY2(qAbs(drawn.left() - area.left()) <= tolerance && qAbs(drawn.top() - area.top()) <= tolerance,
                 qPrintable(where));

        // The page holds the display copy, frame whitened, and white everywhere else.
        auto whitened = main->document().mBigMap->copy();
        for (int y = 0; y < whitened->height(); ++y)
            whitened->scanLine(y)[0] = whitened->scanLine(y)[whitened->width() - 1] = qRgb(255, 255, 255);
        for (int x = 0; x < whitened->width(); ++x)
            whitened->scanLine(0)[x] = whitened->scanLine(whitened->height() - 1)[x] = qRgb(255, 255, 255);
        QImage expected(page.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter p(&expected);
            // Smooth scaling makes the expected image close to what the renderer produces when it
            // resamples.
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(area.topLeft(), fitted), whitened->image());
        }
        const Difference d = compare(page, expected, page.rect());
        // Passes when the mean channel difference is under 3 and fewer than 2 % of pixels are far
        // apart.
        QVERIFY2(d.mean < 3 && d.farShare < 0.02, qPrintable(QString("mean %1, far %2").arg(d.mean).arg(d.farShare)));
    }

    void printNotDone_data()
    {
        // "cancel" returns no printer, "pdf" prints to a writable file, and "broken" prints into a
        // folder that does not exist.
        QTest::addColumn<QString>("printer"); // "cancel", "pdf", "broken"
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("told");    // the message; "<path>" stands for the PDF's path
        QTest::addColumn<bool>("dialog");     // whether the print dialog was asked for
        QTest::newRow("cancelled") << "cancel" << true << QString() << true;
        QTest::newRow("no picture") << "pdf" << false << "There is no picture to print." << false;
        QTest::newRow("folder missing") << "broken" << true << "The picture could not be printed.\n<path>" << true;
    }

    void printNotDone()
    {
        QFETCH(QString, printer);
        QFETCH(bool, picture);
        QFETCH(QString, told);
        QFETCH(bool, dialog);
        const QString pdf = printer == "broken" ? QString("/nonexistent/folder/x.pdf") : m_dir.filePath("none.pdf");
        QFile::remove(pdf);
        bool asked = false;
        // asked records whether doPrint reached the print dialog; with no picture it must not.
        s().printAnswer = [&]() -> std::unique_ptr<QPrinter> {
            asked = true;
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
        QCOMPARE(s().messages, told.isEmpty() ? QStringList() : QStringList{QString(told).replace("<path>", pdf)});
        QCOMPARE(asked, dialog);
        // No PDF may exist after any of these cases, not even a partial one.
        QVERIFY(!QFile::exists(pdf));
    }

    void printToAFullDisk_data()
    {
        QTest::addColumn<QByteArray>("earlier"); // the file already there; null for none
        // A default QByteArray is null, while the literal in the next row is not; isNull tells the
        // two cases apart.
        QTest::newRow("no earlier file") << QByteArray();
        QTest::newRow("an earlier file stays whole") << QByteArray("%PDF-1.4 an earlier print\n%%EOF\n");
    }

    // The disk fills while the PDF is written: the failure is said and no cut file is left.
    void printToAFullDisk()
    {
        QFETCH(QByteArray, earlier);
        // A private folder, so the entry list below sees only this print's files.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("page.pdf");
        if (!earlier.isNull())
            QVERIFY(writeFile(pdf, earlier));
        s().printAnswer = [&] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
        frmMain* main = frmMain::instance();
        main->document().mBigMap = displayCopy(400, 300); // its PDF is far above the limit
        {
            // The limit lasts only for this block, so the second print below runs without it.
            FileSizeLimit limit(4096);
            main->doPrint();
        }
        QCOMPARE(s().messages, QStringList{"The picture could not be printed.\n" + pdf});
        // Nothing but page.pdf, or nothing at all, may remain: no partly written or temporary
        // file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), earlier.isNull() ? QStringList() : QStringList{"page.pdf"});
        if (!earlier.isNull())
            QCOMPARE(readFile(pdf), earlier);

        // With room on the disk the same print is whole.
        s().messages.clear();
        // The same printer answer is used again, now with no size limit.
        main->doPrint();
        QVERIFY(s().messages.isEmpty());
        const QByteArray whole = readFile(pdf);
        QVERIFY(whole.startsWith("%PDF-"));
        QVERIFY(whole.trimmed().endsWith("%%EOF"));
        // The whole PDF is larger than 4096 bytes, so the earlier print really did meet the limit.
        QVERIFY(whole.size() > 4096);
    }
};

QTEST_MAIN(TestSavePrint)
#include "tst_saveprint.moc"

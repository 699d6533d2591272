// The open document of the main window: page stepping and Clear with the colouring kept per
// page, opening books, page bytes that decode only untrimmed or not at all, and the books
// folder with its default books.
#include "MainWindowKit.h"
#include "TestFiles.h"
#include "books/BooksFolder.h"
#include "books/ColoringBookFormat.h"
#include "books/PageDecoding.h"
#include "app/modQuorlan.h"
#include "resources/BookResources.h"

#include <QDir>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace mwkit;

namespace {
// Page i has one room, further right for each page, so every page looks different.
QRect roomOf(int page)
{
    // Rooms are 90 pixels square and sit 120 pixels apart, so they never touch: page 0 spans x 30
    // to 119 and page 1 spans x 150 to 239, leaving a 30-pixel gap between them.
    return QRect(30 + 120 * page, 30, 90, 90);
}

// Page i holds only roomOf(i), so a fill at another page's room centre lands outside any room on
// this page. The pages are built by canvasPage with a lambda that captures i by value.
QList<QImage> roomPages(const frmMain* w, int count)
{
    QList<QImage> pages;
    for (int i = 0; i < count; ++i)
        pages << canvasPage(w, [i](QPainter& p) { drawRoom(p, roomOf(i)); });
    return pages;
}

// Builds one chunk in this order: a 4-byte big-endian length of the data alone (not the type),
// then the type and data, then a 4-byte CRC. An "IEND" chunk with no data comes to 12 bytes: a
// zero length, "IEND" and the CRC.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    // CRC-32 of type and data, as the format requires.
    quint32 c = 0xFFFFFFFFu;
    // The checksum is computed bit by bit, with no lookup table. (0u - (c & 1u)) is all ones when
    // the low bit is set and zero otherwise, so the polynomial is XORed in only on those bits.
    for (unsigned char byte : body) {
        c ^= byte;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    qToBigEndian<quint32>(c ^ 0xFFFFFFFFu, crc.data());
    return chunk + body + crc;
}

// A small PNG file that declares the given size (8-bit grey, or RGB) and holds almost no data.
QByteArray pngDeclaring(quint32 width, quint32 height, bool rgb = false)
{
    // The IHDR body is 13 bytes: width and height take 4 bytes each, bit depth and colour type
    // take one each, and the three bytes after them stay zero.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = rgb ? 2 : 0;
    // qCompress puts a 4-byte length in front of the zlib stream, and mid(4) drops it. The 64 zero
    // bytes fall far short of the rows the header declares, so a decoder runs out of data almost
    // at once.
    QByteArray idat = qCompress(QByteArray(64, '\0')).mid(4); // zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat)
        + pngChunk("IEND", {});
}

// Holds the names exactly as they must appear in the books folder, letter case included. There are
// fifteen, matching the file count the tests below expect after the default books are written.
const char* const kDefaultBooks[15] = {"CBAngels.cb",   "CBAnimals.cb",         "CBButterflies.cb", "CBCute.cb",
                                       "CBDragons.cb",  "CBEverydayThings.cb", "CBFlowers.cb",     "CBFoodDrink.cb",
                                       "CBGroovy.cb",   "CBInsects.cb",         "CBPeople.cb",      "CBScribbles.cb",
                                       "CBSpace.cb",    "CBStainedGlass.cb",    "CBSymmetry.cb"};
} // namespace

// One main window is opened for the whole run, and every test sets up its own document on it with
// showDocument. Tests that resize the canvas put its old size back before they return, because
// later tests share the window.
class TestDocument : public QObject {
    Q_OBJECT
    Session session;
    // Stays null until initTestCase has opened the window.
    frmMain* w = nullptr;

    // Each page as it shows uncoloured (fitted and framed).
    QList<QImage> shownUncoloured(const QList<QImage>& pages)
    {
        // Shows every page in turn and keeps a deep copy of each one as loaded. Callers then call
        // showDocument again, so they colour a fresh document.
        showDocument(w, pages);
        QList<QImage> shown;
        for (int i = 0; i < pages.size(); ++i) {
            w->LoadImageFromArray(i);
            shown << w->document().mPict->image().copy();
        }
        return shown;
    }

    // Precondition: the page on screen must be `page`. Otherwise the room centre lies outside that
    // page's only room, and the fill covers the area around it.
    void colourRoom(int page)
    {
        w->document().tool = Tool::Bucket;
        w->document().mColor = colour::rgb(0, 0, 200);
        const QPoint c = roomOf(page).center();
        QVERIFY(w->PaintArea_MouseDown(c.x(), c.y()));
        QCOMPARE(pixelAt(w->document().mPict->image(), c), colour::rgb(0, 0, 200));
    }

private slots:
    // Opens the window once per process. cleanupTestCase closes it after the last slot.
    void initTestCase() { w = session.open(); }
    void cleanupTestCase() { session.close(); }

    // Stepping wraps both ways. Back from page 0 of 3 shows page 2, and "fff" returns to page 0.
    // With a single page, both directions stay on page 0.
    void pageSteppingKeepsColouring_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("steps"); // f forward, b back
        QTest::addColumn<int>("shows");
        QTest::newRow("forward three times wraps to the first") << 3 << "fff" << 0;
        QTest::newRow("back from the first wraps to the last") << 3 << "b" << 2;
        QTest::newRow("forward and back") << 3 << "fb" << 0;
        QTest::newRow("back and forward") << 3 << "bf" << 0;
        QTest::newRow("a page not shown yet") << 3 << "ff" << 2;
        QTest::newRow("one page, forward") << 1 << "f" << 0;
        QTest::newRow("one page, back") << 1 << "b" << 0;
    }

    void pageSteppingKeepsColouring()
    {
        QFETCH(int, pages);
        QFETCH(QString, steps);
        QFETCH(int, shows);
        // The uncoloured snapshots are taken first. The document is then shown again, so page 0's
        // colouring starts from a clean page.
        const QList<QImage> uncoloured = shownUncoloured(roomPages(w, pages));
        showDocument(w, roomPages(w, pages));
        colourRoom(0);
        const QImage coloured = w->document().mPict->image().copy();

        for (QChar step : steps) {
            if (step == 'f')
                w->goForward();
            else
                w->goBack();
            // Each step starts a fresh undo history, so no fill can be undone onto a different
            // page.
            QVERIFY(!w->document().canUndo() && !w->document().canRedo());
        }
        QCOMPARE(w->document().iImageArray, shows);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image %1 of %2").arg(shows + 1).arg(pages));
        // Only page 0 was coloured, so any other page must look exactly as it did uncoloured. "ff"
        // reaches page 2, which has never been shown in this document.
        QVERIFY(samePixels(w->document().mPict->image(), shows == 0 ? coloured : uncoloured[shows]));
        QVERIFY(samePixels(w->document().mBigMap->image(), w->document().mPict->image()));
        // The kept colouring is painted on again with the page's own mask.
        QVERIFY(w->document().oPict && w->document().pPict);
        QCOMPARE(w->document().oPict->image().size(), w->document().mPict->image().size());
    }

    // With no pages, stepping and Clear must neither show a picture nor report an error. goBack
    // from 0 leaves the index at -1 instead of wrapping, and goForward brings it back to 0.
    void steppingWithoutADocumentShowsNothing()
    {
        w->document().ImageArray.clear();
        w->document().ImageTempArray.clear();
        w->document().iImageArray = 0;
        w->LoadImageFromArray(0);
        QVERIFY(!w->document().mPict && !w->document().mBigMap);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 0"));
        // No error, and the place is still counted from page 1.
        session.s().messages.clear();
        w->goBack();
        QCOMPARE(w->document().iImageArray, -1);
        QVERIFY(!w->document().mPict);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 0"));
        w->goForward();
        QCOMPARE(w->document().iImageArray, 0);
        QVERIFY(!w->document().mPict);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 0"));
        w->goBack();
        w->doClear();
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 0"));
        QCOMPARE(session.s().messages, QStringList());
        // A press with no picture still reports success but leaves nothing to undo.
        QVERIFY(w->PaintArea_MouseDown(50, 50)); // paints nothing
        QVERIFY(!w->document().mPict && !w->document().canUndo());
        // The next document starts at its first page.
        showDocument(w, roomPages(w, 2));
        // A new document resets the index to its first page, even after it was left at -1.
        QCOMPARE(w->document().iImageArray, 0);
        QVERIFY(w->document().mPict);
    }

    void colouringKeptWhenTheCanvasChangedSize()
    {
        const QSize canvas = w->PaintArea->size();
        showDocument(w, roomPages(w, 2));
        colourRoom(0);
        const QImage coloured = w->document().mPict->image().copy();
        w->goForward();
        // The canvas shrinks while page 0 is away. Going back must show the saved picture at its
        // saved size, not refitted to the new canvas.
        w->PaintArea->resize(canvas.width() - 200, canvas.height() - 100);
        w->goBack();
        // Shown at the size it was saved; mask and paper fit that picture, so a fill of the
        // page around the room stops at the same walls.
        QVERIFY(samePixels(w->document().mPict->image(), coloured));
        QCOMPARE(w->document().oPict->image().size(), coloured.size());
        QCOMPARE(w->document().pPict->image().size(), coloured.size());
        w->document().mColor = colour::rgb(250, 250, 0);
        // This fill starts outside the room. It must colour the area around the room yellow, leave
        // the room blue, and stop at the black wall just above and left of the room's corner.
        QVERIFY(w->PaintArea_MouseDown(5, canvas.height() - 20));
        QCOMPARE(pixelAt(w->document().mPict->image(), roomOf(0).center()), colour::rgb(0, 0, 200));
        QCOMPARE(pixelAt(w->document().mPict->image(), {5, 5}), colour::rgb(250, 250, 0));
        QCOMPARE(pixelAt(w->document().mPict->image(), roomOf(0).topLeft() - QPoint(1, 1)), colour::black);
        w->PaintArea->resize(canvas);
    }

    // A 4:3 page on a canvas of another shape: its kept colouring, shown again, gets a mask
    // and paper of exactly its own size (a second fit would lose a row to rounding).
    void keptColouringAndItsMaskShareOneSize()
    {
        const QSize canvas = w->PaintArea->size();
        // On a 1900 x 1000 canvas, a 1200 x 900 page is fitted by height. The scale 1000/900 gives
        // a width of 1333.3, which is where rounding comes in.
        w->PaintArea->resize(1900, 1000);
        QImage page(1200, 900, QImage::Format_RGB32);
        page.fill(Qt::white);
        showDocument(w, {page, page});
        w->document().mColor = colour::rgb(10, 200, 10);
        QVERIFY(w->PaintArea_MouseDown(600, 500));
        w->goForward();
        w->goBack();
        QCOMPARE(w->document().oPict->image().size(), w->document().mPict->image().size());
        QCOMPARE(w->document().pPict->image().size(), w->document().mPict->image().size());
        w->PaintArea->resize(canvas);
    }

    void openOneFile_data()
    {
        // In openOneFile, "<huge>" is a row that this column list leaves out.
        QTest::addColumn<QString>("file"); // "<cancel>", "<empty>", "<text>", "<book>", "<picture>"
        QTest::addColumn<int>("pages");    // -1: the document, its colouring and undo stay
        QTest::addColumn<bool>("told");
        QTest::newRow("cancelled") << "<cancel>" << -1 << false;
        QTest::newRow("an empty file") << "<empty>" << -1 << true;
        QTest::newRow("not a picture") << "<text>" << -1 << true;
        QTest::newRow("a book picked by mistake") << "<book>" << -1 << true;
        QTest::newRow("a 3 GB file") << "<huge>" << -1 << true;
        QTest::newRow("a picture") << "<picture>" << 1 << false;
    }

    // Pages 0 and 1 are coloured and page 1 is on screen. Every failing row must leave that state,
    // including page 1's undo step, exactly as it was.
    void openOneFile()
    {
        QFETCH(QString, file);
        QFETCH(int, pages);
        QFETCH(bool, told);
        showDocument(w, roomPages(w, 3));
        colourRoom(0);
        w->goForward();
        colourRoom(1);
        const QList<QByteArray> before = w->document().ImageArray;
        const QList<QByteArray> kept = w->document().ImageTempArray;
        const QImage shownBefore = w->document().mPict->image().copy();
        const QString lastBook = stored("lastBook");
        const qsizetype messages = session.s().messages.size();
        QTemporaryDir dir;
        QString path = dir.filePath("chosen");
        if (file == QLatin1String("<cancel>"))
            path.clear();
        else if (file == QLatin1String("<empty>"))
            QVERIFY(writeFile(path, {}));
        else if (file == QLatin1String("<text>"))
            QVERIFY(writeFile(path, "hello"));
        else if (file == QLatin1String("<huge>")) {
            QFile huge(path);
            // 3ll << 30 is 3,221,225,472 bytes. The file is only extended, not filled.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(3ll << 30)); // sparse
        } else if (file == QLatin1String("<book>"))
            QVERIFY(writeFile(path, modColoringbook::makeBookBytes("Two", {}, {pngOf(roomPages(w, 1)[0])})));
        else
            QVERIFY(writeFile(path, pngOf(roomPages(w, 3)[2])));
        // The open dialog is answered with this path. An empty path stands for the user cancelling
        // it.
        session.s().openFileAnswers = {path};

        w->doOpenFile();

        // A failed open reports exactly one message, and a cancel reports none.
        QCOMPARE(session.s().messages.size(), messages + (told ? 1 : 0));
        if (file == QLatin1String("<huge>"))
            QCOMPARE(session.s().messages.last(), pages::fileProblemMessage(pages::PageProblem::TooLarge, path));
        // Opening a single picture never changes the stored last book, whether it succeeds or
        // fails.
        QCOMPARE(stored("lastBook"), lastBook);
        if (pages < 0) {
            QCOMPARE(w->document().ImageArray, before);
            QCOMPARE(w->document().ImageTempArray, kept);
            // The index is 1 because page 1 was on screen before the open.
            QCOMPARE(w->document().iImageArray, 1);
            QVERIFY(samePixels(w->document().mPict->image(), shownBefore));
            QVERIFY(w->document().canUndo());
            return;
        } else {
            QCOMPARE(w->document().ImageArray.size(), pages);
            // A picture opened on its own becomes a one-page document with no kept colouring.
            QCOMPARE(w->document().ImageTempArray, QList<QByteArray>(pages));
            QCOMPARE(w->document().iImageArray, 0);
            QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 1"));
        }
        QVERIFY(w->document().mPict);
        // The picture written was room page 2, so its wall shows just outside roomOf(2) on the one
        // page now loaded.
        if (file == QLatin1String("<picture>"))
            QCOMPARE(pixelAt(w->document().mPict->image(), roomOf(2).topLeft() - QPoint(1, 1)), colour::black);
    }

    // Colouring is kept per page only once the page is left, so the test steps away and back
    // before checking that ImageTempArray[0] holds something.
    void clearShowsThePageUncoloured()
    {
        const QList<QImage> uncoloured = shownUncoloured(roomPages(w, 2));
        showDocument(w, roomPages(w, 2));
        colourRoom(0);
        w->goForward();
        w->goBack();
        QVERIFY(!w->document().ImageTempArray[0].isEmpty());
        w->doClear();
        QVERIFY(samePixels(w->document().mPict->image(), uncoloured[0]));
        // Clear also empties the page's kept colouring. Stepping forward and back therefore shows
        // the page uncoloured again.
        QVERIFY(w->document().ImageTempArray[0].isEmpty());
        // One undo step brings the colouring back; stepping away leaves the page cleared.
        QVERIFY(w->document().canUndo() && !w->document().canRedo());
        w->goForward();
        w->goBack();
        QVERIFY(samePixels(w->document().mPict->image(), uncoloured[0]));
        // Clear on a page never coloured shows it unchanged.
        w->goForward();
        w->doClear();
        QVERIFY(samePixels(w->document().mPict->image(), uncoloured[1]));
        QCOMPARE(w->document().iImageArray, 1);
    }

    // The book lists room 1 before room 0. The wall found at roomOf(1) proves that the first page
    // in file order is the one shown.
    void openBookTakesItsPages()
    {
        showDocument(w, roomPages(w, 3));
        colourRoom(0);
        w->goForward();
        QTemporaryDir dir;
        const QString book = dir.filePath("Two.cb");
        const QList<QImage> pages = roomPages(w, 2);
        QVERIFY(writeFile(book, modColoringbook::makeBookBytes("Two", {}, {pngOf(pages[1]), pngOf(pages[0])})));
        QVERIFY(w->OpenBook(book));
        QCOMPARE(w->document().ImageArray.size(), 2);
        QCOMPARE(w->document().ImageTempArray, QList<QByteArray>(2));
        QCOMPARE(w->document().iImageArray, 0);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 2"));
        QCOMPARE(pixelAt(w->document().mPict->image(), roomOf(1).topLeft() - QPoint(1, 1)), colour::black);
    }

    void bookWithoutPagesChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents"); // "<missing>": no file at all
        const QByteArray m = modColoringbook::fieldMarker();
        QTest::newRow("missing file") << QByteArray("<missing>");
        QTest::newRow("empty file") << QByteArray();
        // Has a name and markers but no page bytes.
        QTest::newRow("four fields") << QByteArray("Name\n" + m + "\n0\n" + m + "\n" + m + "\n");
        QTest::newRow("not a book") << QByteArray("just some text\n");
        QTest::newRow("empty path") << QByteArray("<empty path>");
        // None of the three pages can decode: one is plain text, one is a PNG signature cut short
        // and one is empty.
        QTest::newRow("no page decodes")
            << modColoringbook::makeBookBytes("Garbled", {}, {"not a picture", "\x89PNG\r\n\x1a\n cut", QByteArray()});
    }

    // A failed OpenBook must leave the whole document untouched, down to the very same picture
    // object and the undo step of page 1's colouring.
    void bookWithoutPagesChangesNothing()
    {
        QFETCH(QByteArray, contents);
        showDocument(w, roomPages(w, 3));
        colourRoom(0);
        w->goForward();
        colourRoom(1);
        const QList<QByteArray> pages = w->document().ImageArray;
        const QList<QByteArray> kept = w->document().ImageTempArray;
        const PicturePtr working = w->document().mPict;
        const QImage shown = w->document().mPict->image().copy();
        const QString status = w->txtStatus->text();
        QVERIFY(!kept[0].isEmpty());
        QVERIFY(w->document().canUndo());

        QTemporaryDir dir;
        QString path = dir.filePath("Empty.cb");
        if (contents == "<empty path>")
            path.clear();
        else if (contents != "<missing>")
            QVERIFY(writeFile(path, contents));
        QVERIFY(!w->OpenBook(path));

        QCOMPARE(w->document().ImageArray, pages);
        QCOMPARE(w->document().ImageTempArray, kept);
        QCOMPARE(w->document().iImageArray, 1);
        QCOMPARE(w->document().mPict, working);
        QVERIFY(samePixels(w->document().mPict->image(), shown));
        QCOMPARE(w->txtStatus->text(), status);
        QVERIFY(w->document().canUndo());
        // Undo changing the picture proves that the undo history still holds the fill made before
        // the failed open.
        w->loadUndo(); // the colouring's undo step is the one it was
        QVERIFY(!samePixels(w->document().mPict->image(), shown));
    }

    void pageBytesAreTrimmedFirstThenTakenWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Colour>("firstPixel");
        // Grey bytes 32 and 10 are a blank and a line feed: trimming cuts the picture short.
        QByteArray pgm("P5\n4 2\n255\n");
        pgm += QByteArray("\x40\x40\x40\x40\x40\x0a\x20\x20", 8);
        QImage red(4, 2, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        QTest::newRow("line ends around a page") << QByteArray("\r\n" + pngOf(red) + "\r\n") << colour::rgb(255, 0, 0);
        QTest::newRow("picture ending in blank bytes") << pgm << colour::rgb(0x40, 0x40, 0x40);
    }

    void pageBytesAreTrimmedFirstThenTakenWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Colour, firstPixel);
        // In the grey row, trimming drops the trailing bytes 0x0a, 0x20 and 0x20, which makes it 3
        // bytes shorter than the original. The PNG row loses 4 bytes instead, so only the grey row
        // runs the check below.
        const QByteArray trimmed = modColoringbook::trimPage(bytes);
        if (trimmed.size() == bytes.size() - 3)
            QVERIFY(QImage::fromData(trimmed).isNull()); // the case the fallback is for
        // Sets up a one-page document by hand and loads it, bypassing book parsing so that only
        // the page decoding is tested.
        w->document().ImageArray = {bytes};
        w->document().ImageTempArray = {QByteArray()};
        w->document().iImageArray = 0;
        w->LoadImageFromArray(0);
        QVERIFY(w->document().mPict && w->document().oPict && w->document().pPict && w->document().mBigMap);
        // Fitted up from 4 x 2: the pixel inside the frame carries the page's colour.
        QCOMPARE(pixelAt(w->document().mPict->image(), {w->document().mPict->width() / 4, w->document().mPict->height() / 4}), firstPixel);
    }

    void pageDeclaringTooManyPixelsIsUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Covers square, nearly square and one-pixel-wide pictures. The last shows that a thin
        // picture with a huge height is refused as well.
        QTest::newRow("20000 x 20000") << pngDeclaring(20000, 20000);
        QTest::newRow("10001 x 10000") << pngDeclaring(10001, 10000);
        QTest::newRow("1 x 200000000") << pngDeclaring(1, 200000000);
    }

    void pageDeclaringTooManyPixelsIsUnreadable()
    {
        QFETCH(QByteArray, bytes);
        // A page is shown first, so the test also proves that the unreadable page clears it from
        // the canvas rather than leaving it behind.
        showDocument(w, roomPages(w, 1)); // a page on the canvas before
        w->document().ImageArray = {bytes};
        w->document().ImageTempArray = {QByteArray()};
        w->document().iImageArray = 0;
        w->LoadImageFromArray(0);
        QVERIFY(!w->document().mPict && !w->document().oPict && !w->document().mBigMap);
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 1 of 1"));
        // The canvas shows its background only, and presses paint nothing.
        const QImage screen = onScreen(w);
        const Colour background = pixelAt(screen, {0, 0});
        QImage flat(screen.size(), QImage::Format_RGB32);
        flat.fill(colour::opaque(background));
        QCOMPARE(differenceOf(screen, flat).count, 0);
        QVERIFY(w->PaintArea_MouseDown(40, 40));
        QVERIFY(!w->document().mPict && !w->document().mBigMap);
        // On a one-page document, stepping forward reloads the same unreadable page, so still
        // nothing is shown.
        w->goForward();
        QVERIFY(!w->document().mPict);
    }

    // A few kilobytes declaring a picture just under the page limit but beyond the toolkit's
    // usual allocation limit: decoded at the canvas's size, never at the declared one.
    void pageBeyondTheAllocationLimitIsDecodedFitted()
    {
        // Reads VmPeak from /proc/self/status, which is given in kB, and converts it to MB. It
        // returns -1 when the line is missing, and the check below then fails.
        auto peak = [] {
            const QList<QByteArray> lines = readFile(QStringLiteral("/proc/self/status")).split('\n');
            for (const QByteArray& line : lines)
                if (line.startsWith("VmPeak:"))
                    return line.mid(7).trimmed().split(' ').value(0).toLongLong() / 1024; // MB
            return -1LL;
        };
        const qint64 before = peak();
        QVERIFY(before > 0);
        const QByteArray hostile = pngDeclaring(9999, 9999, true);
        QVERIFY(hostile.size() < 4096);
        w->document().ImageArray = {hostile};
        w->document().ImageTempArray = {QByteArray()};
        w->document().iImageArray = 0;
        w->LoadImageFromArray(0);
        QVERIFY(!w->document().mPict); // its data ends long before its rows do
        // Decoding at the declared size would need about 400 MB at 4 bytes per pixel (9999 x 9999
        // x 4). Growth under 100 MB shows that the picture was never decoded at full size.
        QVERIFY2(peak() - before < 100, qPrintable(QStringLiteral("peak grew by %1 MB").arg(peak() - before)));

        // A real page beyond the limit is shown, fitted, not dropped: left red, right blue.
        QImage page(1200, 1000, QImage::Format_RGB32);
        page.fill(qRgb(0, 0, 255));
        QPainter(&page).fillRect(0, 0, 600, 1000, QColor(255, 0, 0));
        // The allocation limit is in MB and applies process-wide. The scope guard puts it back
        // even when a check fails and the slot returns early.
        const int limit = QImageReader::allocationLimit();
        // At 4 bytes per pixel, 1200 x 1000 needs about 4.8 MB, which is more than the 2 MB limit.
        QImageReader::setAllocationLimit(2); // MB: 1200 x 1000 is beyond it
        auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        w->document().ImageArray = {pngOf(page)};
        w->LoadImageFromArray(0);
        QVERIFY(w->document().mPict && w->document().oPict && w->document().pPict);
        const QSize fitted = page.size().scaled(w->PaintArea->size(), Qt::KeepAspectRatio);
        // One pixel of leeway on each side allows for rounding when the page is fitted to the
        // canvas.
        QVERIFY(qAbs(w->document().mPict->width() - fitted.width()) <= 1 && qAbs(w->document().mPict->height() - fitted.height()) <= 1);
        const int y = w->document().mPict->height() / 2;
        // The quarter and three-quarter points fall inside the red left half and the blue right
        // half. A fitted picture that had been flipped or mixed up would fail here.
        QCOMPARE(pixelAt(w->document().mPict->image(), {w->document().mPict->width() / 4, y}), colour::rgb(255, 0, 0));
        QCOMPARE(pixelAt(w->document().mPict->image(), {w->document().mPict->width() * 3 / 4, y}), colour::rgb(0, 0, 255));
    }

    void booksFolderFallsBack_data()
    {
        QTest::addColumn<QString>("shared"); // "ok", "blocked" (a file in the way) or "none"
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("used");   // "shared", "user" or "" when no folder works
        QTest::newRow("shared folder usable") << "ok" << "ok" << "shared";
        QTest::newRow("shared folder cannot be made") << "blocked" << "ok" << "user";
        QTest::newRow("no shared folder") << "none" << "ok" << "user";
        QTest::newRow("both cannot be made") << "blocked" << "blocked" << "";
        QTest::newRow("neither folder found") << "none" << "none" << "";
    }

    void booksFolderFallsBack()
    {
        QFETCH(QString, shared);
        QFETCH(QString, user);
        QFETCH(QString, used);
        TestServices& s = session.s();
        const QString savedShared = s.sharedData, savedUser = s.userData;
        // Puts the session's folders back so later tests see their usual data folders.
        auto restore = qScopeGuard([&] {
            s.sharedData = savedShared;
            s.userData = savedUser;
        });
        QTemporaryDir root;
        auto folder = [&](const QString& kind, const QString& name) {
            const QString path = root.filePath(name);
            // "none" gives an empty path, standing for a data folder that does not exist at all.
            if (kind == QLatin1String("none"))
                return QString();
            if (kind == QLatin1String("blocked"))
                writeFile(path, "not a folder");
            else
                QDir().mkpath(path);
            return path;
        };
        s.sharedData = folder(shared, "shared");
        s.userData = folder(user, "user");
        s.messages.clear();
        // Cleared so that the check below sees the value copyDefaultBooks sets, not one left from
        // an earlier test.
        w->defaultBook.clear();

        w->createBookFolder();
        w->copyDefaultBooks();

        const QString base = used == QLatin1String("shared") ? s.sharedData : s.userData;
        if (used.isEmpty()) {
            QCOMPARE(s.messages.size(), 1);
        } else {
            QCOMPARE(s.messages, QStringList());
            QCOMPARE(modColoringbook::BookFolder, base + "/Tintabel/Books");
            // All fifteen default books are written into whichever folder was chosen.
            QCOMPARE(QDir(modColoringbook::BookFolder).entryList(QDir::Files).size(), 15);
            QCOMPARE(w->defaultBook, base + "/Tintabel/Books/CBSpace.cb");
        }
    }

    void defaultBooksAreWrittenOnceAndNeverOverwritten()
    {
        TestServices& s = session.s();
        QTemporaryDir shared;
        const QString savedShared = s.sharedData;
        auto restore = qScopeGuard([&] { s.sharedData = savedShared; });
        s.sharedData = shared.path();
        w->createBookFolder();
        w->copyDefaultBooks();
        const QDir books(modColoringbook::BookFolder);
        QCOMPARE(books.entryList(QDir::Files).size(), 15);
        for (const char* name : kDefaultBooks)
            QVERIFY2(books.exists(QString::fromLatin1(name)), name);
        QCOMPARE(readFile(books.filePath("CBSpace.cb")), resources::CBSpace());
        // The file on disk is CBFoodDrink.cb, while the resource accessor keeps the spelling
        // CBFooddrink.
        QCOMPARE(readFile(books.filePath("CBFoodDrink.cb")), resources::CBFooddrink());

        const QByteArray own = modColoringbook::makeBookBytes("the user's own", {}, {pngOf(roomPages(w, 1)[0])});
        // A user's book under a default name, plus one deleted default. A second start must keep
        // the first and write back only the missing one.
        QVERIFY(writeFile(books.filePath("CBAngels.cb"), own));
        QVERIFY(QFile::remove(books.filePath("CBSpace.cb")));
        w->createBookFolder();
        w->copyDefaultBooks();
        QCOMPARE(readFile(books.filePath("CBAngels.cb")), own);
        QCOMPARE(readFile(books.filePath("CBSpace.cb")), resources::CBSpace());
        // Hidden files are counted too, so a temporary file left by an interrupted write would
        // show up as a sixteenth entry.
        QCOMPARE(books.entryList(QDir::Files | QDir::Hidden).size(), 15); // no half-written leftovers
    }

    void lastBookChoosesTheDefaultBook_data()
    {
        QTest::addColumn<QString>("lastBook"); // "<own>": a book outside the books folder
        QTest::addColumn<bool>("chosen");
        QTest::newRow("never opened one") << "" << false;
        QTest::newRow("a book elsewhere") << "<own>" << true;
        QTest::newRow("a deleted book") << "<deleted>" << false;
        QTest::newRow("a folder") << "<folder>" << false;
    }

    // The stored last book is chosen only when it names an existing file. An empty path, a deleted
    // file or a folder all fall back to CBSpace.cb in the books folder.
    void lastBookChoosesTheDefaultBook()
    {
        QFETCH(QString, lastBook);
        QFETCH(bool, chosen);
        QTemporaryDir elsewhere;
        QString path = lastBook;
        if (lastBook == QLatin1String("<own>")) {
            path = elsewhere.filePath("Mine.cb");
            QVERIFY(writeFile(path, "a book"));
        } else if (lastBook == QLatin1String("<deleted>")) {
            path = elsewhere.filePath("Gone.cb");
        } else if (lastBook == QLatin1String("<folder>")) {
            path = elsewhere.path();
        }
        modQuorlan::savePrefsData(QStringLiteral("lastBook"), path);
        w->createBookFolder();
        w->copyDefaultBooks();
        QCOMPARE(w->defaultBook, chosen ? path : QDir(modColoringbook::BookFolder).filePath("CBSpace.cb"));
        // Clears the preference so that later tests start without a last book.
        modQuorlan::savePrefsData(QStringLiteral("lastBook"), QString());
    }
};

// Runs the slots in order under a test application. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"

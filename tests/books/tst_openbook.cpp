/*
 * Runs Qt Test cases against the book-opening window: listing .cb files from
 * modColoringbook::BookFolder, the status line's counts, moving the selection, opening a book by
 * button, double click or Return, books cut short, window ownership, and head-only listing against
 * whole-file parsing. Each test function or data row gets a fresh Session and an emptied temporary
 * folder. A case writes its book files, sets BookFolder, and only then asks
 * frmOpenBook::instance() or frmMain::doOpen() for the window. rows() reads the table back into
 * Listed records so that whole listings can be compared.
 */
#include "BookFixtures.h"
#include "books/BookFiles.h"
#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"
#include "mainwindow/frmMain.h"
#include "platform/Controls.h"
#include "platform/Widgets.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace bookkit;
using modColoringbook::makeBookBytes;

namespace {
using Files = QMap<QString, QByteArray>;
// One table row as the tests see it: the title from column 1, the page count from column 2, and
// the size of the thumbnail picture the window holds for that book.
struct Listed {
    QString name;
    int pages;
    QSize thumb; // empty: no thumbnail
};
} // namespace
// Needed so that QList<Listed> can be a QTest data column and be taken out again by QFETCH.
Q_DECLARE_METATYPE(Listed)

class TestOpenBook : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> m_session;
    // One folder serves the whole test object; init empties and recreates it before every function
    // and data row.
    QTemporaryDir m_books;

    // The three-book folder most cases use: B (2 pages), C (0 pages), A (3 pages).
    void threeBooks()
    {
        // Written in the order B, C, A with three letter cases of the extension. The rows still
        // come out A, B, C, so row 0 is Ants (3 pages), row 1 is Bees (2) and row 2 is Cats (0),
        // which opening_data depends on. Cats has empty cover bytes.
        QVERIFY(writeBook(m_books.filePath("B.CB"), "Bees", png(640, 480), 2));
        QVERIFY(writeBook(m_books.filePath("C.Cb"), "Cats", QByteArray(), 0));
        QVERIFY(writeBook(m_books.filePath("A.cb"), "Ants", png(50, 100), 3));
        modColoringbook::BookFolder = m_books.path();
    }

    // Follows the index kept under Qt::UserRole in column 0 into aImages, so the thumbnail size
    // comes from the picture the window holds for that row. An empty pointer yields QSize(), the
    // "no thumbnail" value of Listed.
    QList<Listed> rows(frmOpenBook* w)
    {
        QList<Listed> out;
        for (int r = 0; r < w->lstBooks->rowCount(); ++r) {
            // aImages is indexed through at(), so the stored int is cast to size_t.
            const int i = w->lstBooks->item(r, 0)->data(Qt::UserRole).toInt();
            const PicturePtr& p = w->aImages.at(size_t(i));
            out.append({w->lstBooks->item(r, 1)->text(), w->lstBooks->item(r, 2)->text().toInt(),
                        p ? QSize(p->width(), p->height()) : QSize()});
        }
        // The rows come back in table order, which is the order the expected lists are written in.
        return out;
    }

private slots:
    // A new Session for each case. Removing and recreating the folder keeps books from an earlier
    // row out of the next listing.
    void init()
    {
        m_session = std::make_unique<Session>();
        QDir(m_books.path()).removeRecursively();
        QDir().mkpath(m_books.path());
    }

    // Ends the Session before the next init makes a new one.
    void cleanup() { m_session.reset(); }

    // The expected status is "<books> Books - <pages> Pages", counted over the listed rows. In the
    // second row, 3 + 1 + 12 = 16 pages. D.cbz and E.cb.txt are left out because only an extension
    // of exactly "cb" in any letter case counts.
    void listing_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<Listed>>("expected");
        // M is the marker that separates a book's fields; the F.cb row builds a book by hand with
        // it.
        const QByteArray M = modColoringbook::fieldMarker();

        // An empty folder still gives the status line, with zero books and zero pages and no rows.
        QTest::newRow("empty folder") << Files{} << "0 Books - 0 Pages" << QList<Listed>{};
        // Thumbnails are fitted so that the longer side is 200. 640x480 becomes 200x150, 50x100 is
        // enlarged to 100x200, and 10x10 becomes 200x200.
        QTest::newRow("any letter case of .cb, thumbnails fitted to 200")
            << Files{
                   {"A.cb", makeBookBytes("Ants", png(640, 480), {png(9, 9), png(9, 9), png(9, 9)})},
                   {"B.CB", makeBookBytes("Bees", png(50, 100), {png(9, 9)})},
                   {"C.Cb", makeBookBytes("Cats", png(10, 10), QList<QByteArray>(12, png(9, 9)))},
                   {"D.cbz", makeBookBytes("no", {}, {png(9, 9)})},
                   {"E.cb.txt", makeBookBytes("no", {}, {png(9, 9)})}}
            << "3 Books - 16 Pages"
            << QList<Listed>{{"Ants", 3, {200, 150}}, {"Bees", 1, {100, 200}}, {"Cats", 12, {200, 200}}};
        // Six books, A to F, because the folder Folder.cb is not counted. Pages are 2 + 0 + 0 + 0
        // + 1 + 0 = 3. Eels keeps its page although its cover is no picture, so it has no
        // thumbnail. Ants' 40x40 cover is enlarged to 200x200.
        QTest::newRow("unreadable, empty and 0-page files do not break the table")
            << Files{
                   {"A.cb", makeBookBytes("Ants", png(40, 40), {png(9, 9), png(9, 9)})},
                   {"B.cb", QByteArray("\x89PNG not a book")},
                   {"C.cb", QByteArray()},
                   {"D.cb", makeBookBytes("Dull", QByteArray(), {})},
                   {"E.cb", makeBookBytes("Eels", "not a picture", {png(9, 9)})},
                   {"F.cb", QByteArray("F\n" + M + "\n1.2\n" + M)},
                   {"Folder.cb/", QByteArray()}}
            << "6 Books - 3 Pages"
            // F claims 12 pages but holds none: the list tells what opening it gives. Files
            // that are no book at all are listed under their file names, so the rows and
            // the count agree; a folder is neither.
            << QList<Listed>{{"Ants", 2, {200, 200}}, {"B.cb", 0, {}}, {"C.cb", 0, {}},
                             {"Dull", 0, {}}, {"Eels", 1, {}}, {"F", 0, {}}};
    }

    // Builds the folder from the row's Files, then checks the status text, every row, the column
    // headers and the hidden column.
    void listing()
    {
        QFETCH(Files, files);
        QFETCH(QString, status);
        QFETCH(QList<Listed>, expected);
        // QMap iterates in key order, so files are written A, B, C and so on.
        for (auto it = files.begin(); it != files.end(); ++it) {
            // A name ending in "/" is a folder: no book, no row.
            if (it.key().endsWith('/'))
                QVERIFY(QDir(m_books.path()).mkdir(it.key().chopped(1)));
            else
                QVERIFY(writeFile(m_books.filePath(it.key()), it.value()));
        }
        // Set after the files exist and before the window is asked for, so that the listing
        // checked below reads this folder.
        modColoringbook::BookFolder = m_books.path();

        frmOpenBook* w = frmOpenBook::instance();
        QCOMPARE(w->lblStatus->text(), status);
        // The status label must not treat its text as rich text.
        QCOMPARE(w->lblStatus->textFormat(), Qt::PlainText);
        const QList<Listed> got = rows(w);
        // Sizes are compared first so that the indexed loop below cannot run past either list.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].name, expected[i].name);
            QCOMPARE(got[i].pages, expected[i].pages);
            QCOMPARE(got[i].thumb, expected[i].thumb);
        }
        QCOMPARE(w->lstBooks->horizontalHeaderItem(0)->text(), QString("Thumbnail"));
        QCOMPARE(w->lstBooks->horizontalHeaderItem(2)->text(), QString("Pages"));
        // Column 3 stays hidden; the opening tests read the book's absolute path from it.
        QVERIFY(w->lstBooks->isColumnHidden(3));
        // No temporary thumbnail file is left in (or ever written to) the shared folder.
        QVERIFY(!QFile::exists(m_books.filePath("temp.png")));
    }

    // Both an empty BookFolder and one that does not exist must give an empty listing with zero
    // counts.
    void noBooksFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("unset") << QString();
        QTest::newRow("missing") << QStringLiteral("/nonexistent/Tintabel/Books");
    }

    void noBooksFolder()
    {
        QFETCH(QString, folder);
        modColoringbook::BookFolder = folder;
        frmOpenBook* w = frmOpenBook::instance();
        QCOMPARE(w->lblStatus->text(), QString("0 Books - 0 Pages"));
        QCOMPARE(w->lstBooks->rowCount(), 0);
    }

    // from and to are row numbers, with -1 meaning no selection. The buttons and the keys differ
    // at the top: cmdUp on row 0 clears the selection, while the Up key on row 0 stays on row 0.
    void selectionMoves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("to");
        QTest::newRow("down from none selects the first") << -1 << "cmdDown" << 0;
        QTest::newRow("down moves one") << 0 << "cmdDown" << 1;
        QTest::newRow("down on the last stays") << 2 << "cmdDown" << 2;
        QTest::newRow("up moves one") << 2 << "cmdUp" << 1;
        QTest::newRow("up on the first leaves none") << 0 << "cmdUp" << -1;
        QTest::newRow("up with none stays") << -1 << "cmdUp" << -1;
        QTest::newRow("Down key moves one") << 0 << "Down" << 1;
        QTest::newRow("Down key on the last stays") << 2 << "Down" << 2;
        QTest::newRow("Up key on the first stays") << 0 << "Up" << 0;
    }

    void selectionMoves()
    {
        QFETCH(int, from);
        QFETCH(QString, press);
        QFETCH(int, to);
        threeBooks();
        frmOpenBook* w = frmOpenBook::instance();
        // The window must be shown and exposed before clicks and key presses can reach its
        // widgets.
        w->Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->lstBooks->rowCount(), 3);
        // Both the current cell and the selection are set, because key navigation moves from the
        // current cell and selectedRow reads the selection.
        if (from >= 0) {
            w->lstBooks->setCurrentCell(from, 1);
            w->lstBooks->selectRow(from);
        }
        // Confirms the starting state before the press, so that a wrong result cannot come from a
        // wrong start.
        QCOMPARE(w->selectedRow(), from);
        if (press == "cmdUp")
            QTest::mouseClick(w->cmdUp, Qt::LeftButton);
        else if (press == "cmdDown")
            QTest::mouseClick(w->cmdDown, Qt::LeftButton);
        else
            QTest::keyClick(w->lstBooks, press == "Up" ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(w->selectedRow(), to);
        // The selection is shown: the selected row's cells say so to the view.
        if (to >= 0)
            QVERIFY(w->lstBooks->item(to, 1)->isSelected());
    }

    // With threeBooks, row 0 opens 3 pages, row 1 opens 2 and row 2 (Cats) opens none. Whenever a
    // book is not opened, the main window keeps the 5 pages put there beforehand.
    void opening_data()
    {
        QTest::addColumn<int>("row");          // -1: none selected
        QTest::addColumn<bool>("removeFirst"); // the book vanished after listing
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("pages");        // the main window's pages afterwards
        QTest::newRow("open button") << 1 << false << "button" << true << 2;
        QTest::newRow("double click") << 0 << false << "double" << true << 3;
        QTest::newRow("Return key") << 0 << false << "return" << true << 3;
        QTest::newRow("book of no pages keeps the old pages, not remembered, says why")
            << 2 << false << "return" << false << 5;
        QTest::newRow("nothing selected") << -1 << false << "button" << false << 5;
        QTest::newRow("book removed since listing") << 1 << true << "button" << false << 5;
    }

    void opening()
    {
        QFETCH(int, row);
        QFETCH(bool, removeFirst);
        QFETCH(QString, how);
        QFETCH(bool, opens);
        QFETCH(int, pages);
        frmMain* main = frmMain::instance(); // its open sets the books folder: point it here after
        threeBooks();
        // Five known pages make it visible whether an open replaced them or left them alone.
        main->document().ImageArray = QList<QByteArray>(5, png(20, 20));
        main->doOpen();
        // A QPointer becomes null once the window is deleted; the "closed and gone" check relies
        // on that.
        QPointer<frmOpenBook> w = frmOpenBook::existing();
        QVERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        main->document().ImageArray = QList<QByteArray>(5, png(20, 20)); // whatever the start-up timer loaded
        QString path;
        if (row >= 0) {
            w->lstBooks->selectRow(row);
            // Column 3 holds the book's path. It must be absolute because it is later compared
            // with the stored lastBook preference.
            path = w->lstBooks->item(row, 3)->text();
            QVERIFY(QFileInfo(path).isAbsolute());
            // Deleting the file after it was listed makes the open meet a book that is no longer
            // there.
            if (removeFirst)
                QVERIFY(QFile::remove(path));
        }
        if (how == "button") {
            QTest::mouseClick(w->cmdOpen, Qt::LeftButton);
        } else if (how == "double") {
            // A real double click: press, release, then the double-click press and release.
            const QRect cell = w->lstBooks->visualItemRect(w->lstBooks->item(row, 1));
            QTest::mouseClick(w->lstBooks->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(w->lstBooks->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::keyClick(w->lstBooks, Qt::Key_Return);
        }
        // Deletions posted with deleteLater are carried out here, so a closed window is really
        // gone before w is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main->document().ImageArray.size(), pages);
        if (opens) {
            QVERIFY(!w); // closed and gone
            // A successful open stores the opened book's path under "lastBook"; the default "none"
            // would show that nothing was stored.
            QCOMPARE(modQuorlan::getPrefsData("lastBook", "none"), path);
            // Asked again, the window lists the folder anew.
            QVERIFY(writeBook(m_books.filePath("D.cb"), "Dogs", QByteArray(), 4));
            main->doOpen();
            QCOMPARE(frmOpenBook::existing()->lblStatus->text(), QString("4 Books - 9 Pages"));
        } else {
            QVERIFY(w && w->isVisible());
            QCOMPARE(modQuorlan::getPrefsData("lastBook", "none"), QString("none"));
            // A listed book that gives no page says so; nothing selected or a vanished file says nothing.
            const bool listedWithoutPages = row >= 0 && !removeFirst;
            // Only a listed book that gives no pages produces the message naming its path. Nothing
            // selected or a removed file produces no message.
            QCOMPARE(m_session->services->messages,
                     listedWithoutPages ? QStringList{modColoringbook::bookWithoutPagesMessage(path)} : QStringList());
        }
    }

    // A book cut short anywhere is listed, with the pages it really holds, and opening it
    // gives exactly those pages; one that holds none says so and the window stays.
    void cutBooks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");  // every file counted is listed, however short
        QTest::addColumn<int>("pages"); // pages listed and opened
        const QByteArray M = modColoringbook::fieldMarker();
        const QList<QByteArray> pageList{png(30, 20, 1), png(30, 20, 2), png(30, 20, 3)};
        // Name, count, cover and three pages, written as 7 fields separated by 6 markers.
        const QByteArray whole = makeBookBytes("Cut", png(40, 40), pageList);
        // The field boundaries: just before and just after each of the six markers.
        const QList<QByteArray> fields = modColoringbook::splitFields(whole);
        QCOMPARE(fields.size(), 7);
        qsizetype at = 0;
        // For each marker k, at first moves past field k, so whole.left(at) stops just before
        // marker k and whole.left(at + M.size()) just after it. That leaves k + 1 or k + 2 fields,
        // and the expected pages come from pagesInFields.
        for (int k = 0; k < 6; ++k) {
            at += fields[k].size();
            const int fieldsBefore = k + 1, fieldsAfter = k + 2;
            QTest::newRow(qPrintable(QString("before marker %1").arg(k)))
                << whole.left(at) << 1 << modColoringbook::pagesInFields(fieldsBefore);
            QTest::newRow(qPrintable(QString("after marker %1").arg(k)))
                << whole.left(at + M.size()) << 1 << modColoringbook::pagesInFields(fieldsAfter);
            at += M.size();
        }
        // Finds the first marker, then searches again from one byte past it for the second. The
        // cover field starts right after the second marker.
        const qsizetype cover = whole.indexOf(M, whole.indexOf(M) + 1) + M.size();
        // Two bytes hold only part of the name and no marker, yet the file is still listed as a
        // book with 0 pages.
        QTest::newRow("inside the name") << whole.left(2) << 1 << 0;
        QTest::newRow("inside the count") << whole.left(whole.indexOf(M) + M.size() + 2) << 1 << 0;
        QTest::newRow("inside the cover") << whole.left(cover + 30) << 1 << 0;
        const qsizetype page1 = whole.indexOf(M, cover) + M.size();
        // Cutting 40 bytes into a page leaves that page incomplete, so it does not count. Inside
        // page 2, only page 1 is whole, which gives 1.
        QTest::newRow("inside page 1") << whole.left(page1 + 40) << 1 << 0;
        const qsizetype page2 = whole.indexOf(M, page1) + M.size();
        QTest::newRow("inside page 2 of 3") << whole.left(page2 + 40) << 1 << 1;
        const qsizetype page3 = whole.indexOf(M, page2) + M.size();
        QTest::newRow("inside page 3 of 3") << whole.left(page3 + 40) << 1 << 2;
        QTest::newRow("whole") << whole << 1 << 3;
    }

    void cutBooks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        QFETCH(int, pages);
        // The whole-file reader must agree with the expected count before the listing and the open
        // are checked against the same number.
        QCOMPARE(int(modColoringbook::openBookPages(bytes).size()), pages);
        frmMain* main = frmMain::instance();
        QVERIFY(writeFile(m_books.filePath("Cut.cb"), bytes));
        modColoringbook::BookFolder = m_books.path();
        main->document().ImageArray = QList<QByteArray>(5, png(20, 20));
        main->doOpen();
        QPointer<frmOpenBook> w = frmOpenBook::existing();
        // Every data row expects exactly one row. The rows == 0 branch only closes the window and
        // returns.
        QCOMPARE(w->lstBooks->rowCount(), rows);
        QCOMPARE(w->lblStatus->text(), QString("1 Books - %1 Pages").arg(pages));
        if (rows == 0) {
            w->close();
            return;
        }
        QCOMPARE(w->lstBooks->item(0, 2)->text(), QString::number(pages));
        // Cleared so that only messages from this openBook call are compared.
        m_session->services->messages.clear();
        w->lstBooks->selectRow(0);
        w->openBook();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // When pages are found, the window closes and the pages replace the old five. When none
        // are found, the window stays, the five remain and a single message names Cut.cb.
        if (pages > 0) {
            QVERIFY(!w);
            QCOMPARE(main->document().ImageArray.size(), pages);
            QVERIFY(m_session->services->messages.isEmpty());
        } else {
            QVERIFY(w && w->isVisible());
            QCOMPARE(main->document().ImageArray.size(), 5);
            QCOMPARE(m_session->services->messages,
                     QStringList{modColoringbook::bookWithoutPagesMessage(m_books.filePath("Cut.cb"))});
            w->close();
        }
    }

    // Both book windows belong to the main window: above it, centred on it, closed by Escape.
    void bookWindowsAreOwned_data()
    {
        QTest::addColumn<bool>("maker");
        QTest::newRow("Open Book") << false;
        QTest::newRow("Book Maker") << true;
    }

    void bookWindowsAreOwned()
    {
        QFETCH(bool, maker);
        frmMain* main = frmMain::instance();
        threeBooks();
        // Both windows convert to Window*, so one set of checks serves either. focus is the widget
        // that will receive Escape.
        Window* w = nullptr;
        QWidget* focus = nullptr;
        if (maker) {
            main->doMakeBook();
            w = frmMakeBook::existing();
            focus = frmMakeBook::existing()->txtName;
        } else {
            main->doOpen();
            w = frmOpenBook::existing();
            focus = frmOpenBook::existing()->lstBooks;
        }
        QPointer<Window> guard = w;
        QVERIFY(w && w->isVisible());
        // The main window is the parent, and the window is a non-modal Qt::Dialog.
        QCOMPARE(w->parentWidget(), static_cast<QWidget*>(main));
        QCOMPARE(w->windowType(), Qt::Dialog);
        QVERIFY(!w->isModal());
        // The centre of the window is compared with the centre of the main window's frame. Up to 2
        // pixels in total are allowed, for rounding.
        const QPoint offset = w->geometry().center() - main->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        // Escape sent to the focused widget must close the window and, once deferred deletes have
        // run, delete it.
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
    }

    // Asking for the book maker must leave a visible frmMakeBook.
    void makeBookCommand()
    {
        frmMain::instance()->doMakeBook();
        QVERIFY(frmMakeBook::existing() && frmMakeBook::existing()->isVisible());
    }

    // Listing reads a book only up to its thumbnail, with the fields the whole-file reader gives.
    void listingReadsTheHead_data()
    {
        // Each row is written to a file. The listing read from that file must match the listing
        // parsed from the same bytes in memory, including when neither finds a book.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray M = modColoringbook::fieldMarker();
        QTest::newRow("book") << makeBookBytes("Name", png(30, 30), {png(9, 9), png(9, 9)});
        // Uses CRLF line ends, and the thumbnail field runs to the end of the file with no further
        // marker.
        QTest::newRow("two markers only") << QByteArray("n\r\n" + M + "\r\n7\r\n" + M + "thumb to the end");
        QTest::newRow("one marker") << QByteArray("n" + M + "x");
        QTest::newRow("no marker") << QByteArray("plain");
        QTest::newRow("empty") << QByteArray();
        // cut takes 1, 7 and 13, moving the third marker by a few bytes across the 64 KiB
        // boundary.
        for (int cut = 1; cut < 15; cut += 6) {
            // The third marker straddles the reader's 64 KiB chunks.
            const QByteArray thumb(64 * 1024 - 10 - cut, 't');
            QTest::newRow(qPrintable(QString("marker across chunks %1").arg(cut)))
                << QByteArray("N\n" + M + "\n3\n" + M + thumb + M + "\nP\n" + M + "\n");
        }
        // Three pages of 300000 bytes each take the file many chunks beyond its head.
        QTest::newRow("large pages") << makeBookBytes("Big", "T", QList<QByteArray>(3, QByteArray(300000, 'p')));
        // cut takes 1, 5, 9 and 13, moving the page markers across chunk boundaries past the head.
        for (int cut = 1; cut < 15; cut += 4) {
            // Page markers straddle the chunks past the head, which are only counted.
            QList<QByteArray> pages{QByteArray(64 * 1024 - 30 - cut, 'p'), QByteArray(64 * 1024 - 17, 'q'), "r"};
            QTest::newRow(qPrintable(QString("page markers across chunks %1").arg(cut)))
                << makeBookBytes("N", "T", pages);
        }
    }

    void listingReadsTheHead()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_books.filePath("x.cb");
        QVERIFY(writeFile(path, bytes));
        const auto whole = modColoringbook::openBookListing(bytes);
        const auto head = modColoringbook::readBookListing(path);
        // has_value must match first, because the fields are only compared when the whole-file
        // parse found a book.
        QCOMPARE(head.has_value(), whole.has_value());
        if (whole) {
            QCOMPARE(head->name, whole->name);
            QCOMPARE(head->pageCount, whole->pageCount);
            QCOMPARE(head->thumbnail, whole->thumbnail);
            QCOMPARE(head->pagesHeld, whole->pagesHeld);
        }
    }
};

QTEST_MAIN(TestOpenBook)
#include "tst_openbook.moc"

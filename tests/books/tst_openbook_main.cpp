/*
 * Runs the opening path after a full program start: init creates ScopedTestServices and then calls
 * start(), and cleanup calls resetProgramState before dropping the services. Choosing a book in
 * the open window must close the window and give the main window that book's pages, with page 0
 * current, and must store the book's path as "lastBook".
 */
#include "BookFixtures.h"
#include "books/frmMakeBook.h"
#include "books/frmOpenBook.h"
#include "mainwindow/frmMain.h"
#include "platform/Controls.h"

#include <QTableWidget>
#include <QtTest>

using namespace bookkit;

class TestOpenBookInMain : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedTestServices> m_services;
    QTemporaryDir m_books;

private slots:
    void init()
    {
        m_services = std::make_unique<ScopedTestServices>();
        // start() runs only after the services exist, and cleanup tears them down in the opposite
        // order.
        start();
    }

    void cleanup()
    {
        resetProgramState();
        m_services.reset();
    }

    void openingShowsTheBookInTheMainWindow_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 1;
        QTest::newRow("twelve pages") << 12;
    }

    void openingShowsTheBookInTheMainWindow()
    {
        QFETCH(int, pages);
        const QString path = m_books.filePath(QString("Book%1.cb").arg(pages));
        QVERIFY(writeBook(path, "Book", png(40, 30), pages));
        frmMain* main = frmMain::instance(); // its open sets the books folder: point it here after
        modColoringbook::BookFolder = m_books.path();
        main->doOpen();
        QPointer<frmOpenBook> w = frmOpenBook::existing();
        QVERIFY(w && w->isVisible());
        // The row is found by its path in column 3, so the test does not depend on the listing's
        // order.
        for (int r = 0; r < w->lstBooks->rowCount(); ++r)
            if (w->lstBooks->item(r, 3)->text() == path)
                w->lstBooks->selectRow(r);
        QTest::mouseClick(w->cmdOpen, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!w);
        QCOMPARE(main->ImageArray.size(), pages);
        // After an open, the main window shows the first page, index 0.
        QCOMPARE(main->iImageArray, 0);
        QCOMPARE(modQuorlan::getPrefsData("lastBook", ""), path);
    }

    void makeBookCommandShowsTheBookMaker()
    {
        frmMain::instance()->doMakeBook();
        QVERIFY(frmMakeBook::existing() && frmMakeBook::existing()->isVisible());
    }
};

QTEST_MAIN(TestOpenBookInMain)
#include "tst_openbook_main.moc"

/*
 * Checks the main window's book import and the helper that numbers a file name when that name is
 * already taken. Each test gets a new Session and a temporary folder holding empty "Books" and
 * "elsewhere" subfolders. A test queues the path the open-file dialog should return in the
 * session's services, points modColoringbook::BookFolder at a folder, and calls doImportBook. It
 * then compares the status label, the recorded messages and the exact set and bytes of the files
 * in the books folder.
 */
#include "BookFixtures.h"
#include "FileSizeLimit.h"
#include "books/BookFiles.h"
#include "mainwindow/frmMain.h"
#include "platform/Widgets.h"

#include <QtTest>

using namespace bookkit;

class TestImport : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> m_session;
    // One temporary folder serves every row; init wipes it and rebuilds the subfolders, so files
    // from one row never reach the next.
    QTemporaryDir m_dir;

    // Valid only between init and cleanup, because cleanup resets m_session.
    TestServices& s() { return *m_session->services; }

private slots:
    void init()
    {
        m_session = std::make_unique<Session>();
        // removeRecursively deletes the temporary root as well; the mkpath calls below recreate it
        // together with both subfolders.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.filePath("Books"));
        QDir().mkpath(m_dir.filePath("elsewhere"));
    }

    void cleanup() { m_session.reset(); }

    void numberedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("numbered");
        // With n of 1 the name is returned unchanged. Otherwise " (n)" goes before the last dot,
        // so "my.best.cb" with 10 gives "my.best (10).cb". A name with no dot, or whose only dot
        // is the leading one, gets the suffix at its end.
        QTest::newRow("first is the name") << "Animals.cb" << 1 << "Animals.cb";
        QTest::newRow("before .cb") << "Animals.cb" << 2 << "Animals (2).cb";
        QTest::newRow("upper-case extension") << "Zoo.CB" << 3 << "Zoo (3).CB";
        QTest::newRow("other extension") << "notes.txt" << 2 << "notes (2).txt";
        QTest::newRow("no extension") << "book" << 2 << "book (2)";
        QTest::newRow("dots in the name") << "my.best.cb" << 10 << "my.best (10).cb";
        QTest::newRow("hidden file") << ".hidden" << 2 << ".hidden (2)";
    }

    void numberedNames()
    {
        QFETCH(QString, name);
        QFETCH(int, n);
        QFETCH(QString, numbered);
        QCOMPARE(modColoringbook::numberedName(name, n), numbered);
    }

    void import_data()
    {
        QTest::addColumn<QString>("chosen");         // relative to the test folder; "" cancels
        QTest::addColumn<QStringList>("existing");   // already in the books folder
        QTest::addColumn<QString>("folder");         // "Books", "" unset, "missing"
        QTest::addColumn<QString>("written");        // new file in the books folder; "" none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("new name") << "elsewhere/Animals.cb" << QStringList() << "Books" << "Animals.cb"
                                  << "Imported Animals.cb" << "";
        QTest::newRow("existing name becomes (2)")
            << "elsewhere/Animals.cb" << QStringList{"Animals.cb"} << "Books" << "Animals (2).cb"
            << "Imported Animals (2).cb" << "";
        QTest::newRow("then (3)") << "elsewhere/Animals.cb" << QStringList{"Animals.cb", "Animals (2).cb"} << "Books"
                                  << "Animals (3).cb" << "Imported Animals (3).cb" << "";
        QTest::newRow("any file is copied") << "elsewhere/notes.txt" << QStringList{"notes.txt"} << "Books"
                                            << "notes (2).txt" << "Imported notes (2).txt" << "";
        // Choosing the file that already sits in the books folder copies nothing, and the message
        // names that file.
        QTest::newRow("the very file of the books folder")
            << "Books/Animals.cb" << QStringList{"Animals.cb"} << "Books" << "" << "before"
            << "This book is already in the books folder.\nAnimals.cb";
        QTest::newRow("books folder unset") << "elsewhere/Animals.cb" << QStringList() << "" << "" << "before"
                                            << "The books folder is missing.";
        // The "<missing>" placeholder is replaced in import() with the real path of the absent
        // folder.
        QTest::newRow("books folder missing")
            << "elsewhere/Animals.cb" << QStringList() << "missing" << "" << "before"
            << "The books folder is missing.\n" + QString("<missing>");
        QTest::newRow("cancelled") << "" << QStringList() << "Books" << "" << "before" << "";
        // The "gone" file is never created (see the check before writing the source), so the
        // dialog returns a path that does not exist; import then does nothing and says nothing.
        QTest::newRow("chosen file gone") << "elsewhere/gone.cb" << QStringList() << "Books" << "" << "before" << "";
    }

    void import()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, existing);
        QFETCH(QString, folder);
        QFETCH(QString, written);
        QFETCH(QString, status);
        QFETCH(QString, message);

        const QString books = m_dir.filePath("Books");
        QMap<QString, QByteArray> before;
        for (const QString& name : existing) {
            // Each existing file gets its own content, "old <name>", so the byte comparison below
            // would catch any overwrite.
            before[name] = "old " + name.toUtf8();
            QVERIFY(writeFile(QDir(books).filePath(name), before[name]));
        }
        // A real book with a 20×20 thumbnail and two pages; a successful import must reproduce
        // these bytes exactly.
        const QByteArray content = modColoringbook::makeBookBytes("New", png(20, 20), {png(30, 30), png(31, 30)});
        // Only sources under "elsewhere" are written here; the books-folder row relies on
        // "existing" to create its file.
        if (chosen.startsWith("elsewhere/") && !chosen.contains("gone"))
            QVERIFY(writeFile(m_dir.filePath(chosen), content));
        const QString missing = m_dir.filePath("missing/Books");
        frmMain* main = frmMain::instance(); // its open sets the books folder: point it here after
        // "Books" maps to the real folder, "missing" to a path that was never created, and
        // anything else to an empty, unset folder.
        modColoringbook::BookFolder = folder == "Books" ? books : folder == "missing" ? missing : QString();
        message.replace("<missing>", missing);

        TextLabel* txtStatus = main->txtStatus;
        txtStatus->setText("before");
        // An empty choice queues a null QString, which stands for the user cancelling the dialog.
        s().openFileAnswers.push_back(chosen.isEmpty() ? QString() : m_dir.filePath(chosen));
        main->doImportBook();

        QCOMPARE(txtStatus->text(), status);
        QCOMPARE(s().messages, message.isEmpty() ? QStringList() : QStringList{message});
        // Nothing already there was touched; the new file, if any, is a byte copy.
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(readFile(QDir(books).filePath(it.key())), it.value());
        // Hidden files are listed as well, so a leftover hidden temporary file would fail the
        // comparison.
        QStringList now = QDir(books).entryList(QDir::Files | QDir::Hidden);
        QStringList expected = existing;
        if (!written.isEmpty())
            expected << written;
        // Both lists are sorted because entryList order need not match the order of the expected
        // list.
        now.sort();
        expected.sort();
        QCOMPARE(now, expected);
        if (!written.isEmpty())
            QCOMPARE(readFile(QDir(books).filePath(written)), content);
    }

    void failedCopyLeavesNothing_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        // In both rows the file is twice the limit, so the copy fails partway through.
        QTest::newRow("large book") << 200000 << 100000;
        QTest::newRow("small book") << 3000 << 1000;
    }

    void failedCopyLeavesNothing()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        const QString books = m_dir.filePath("Books");
        frmMain* main = frmMain::instance();
        modColoringbook::BookFolder = books;
        const QString source = m_dir.filePath("elsewhere/Big.cb");
        QVERIFY(writeFile(source, QByteArray(size, 'b')));
        TextLabel* txtStatus = main->txtStatus;
        txtStatus->setText("before");
        s().openFileAnswers.push_back(source);
        {
            // The braces tie the limit's lifetime to the import call alone.
            FileSizeLimit full{rlim_t(limit)}; // the disk fills halfway through the copy
            main->doImportBook();
        }
        QCOMPARE(s().messages, QStringList{"The book could not be imported.\nBig.cb"});
        QCOMPARE(txtStatus->text(), QString("before"));
        // A failed copy must leave no partial or hidden file in the books folder.
        QCOMPARE(QDir(books).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"

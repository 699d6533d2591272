#include "BookFixtures.h"
#include "FileSizeLimit.h"
#include "books/BookFiles.h"
#include "books/BooksFolder.h"
#include "books/frmOpenBook.h"
#include "platform/Widgets.h"

#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bookkit;

namespace {
const char* const kBooks[] = {"CBAngels", "CBAnimals", "CBButterflies", "CBCute", "CBDragons",
                              "CBEverydayThings", "CBFlowers", "CBFooddrink", "CBGroovy", "CBInsects",
                              "CBPeople", "CBScribbles", "CBSpace", "CBStainedglass", "CBSymmetry"};

QString inBooks(const QString& fileName)
{
    // The two names whose letter case differs in the books folder.
    if (fileName == "CBFooddrink.cb")
        return "CBFoodDrink.cb";
    if (fileName == "CBStainedglass.cb")
        return "CBStainedGlass.cb";
    return fileName;
}
// Runs `body` in a child process as an ordinary user (as root every folder could be read and
// written) and returns the child's exit code; 10 when the user could not be changed.
int asOrdinaryUser(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

// The books folder and the books that come with the program, driven without a main window.
// Resource items are read once per process, so the resources folder is made once here:
// CBAngels is missing and CBAnimals is empty.
class TestBooksFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_resources;
    std::unique_ptr<Session> m_session;
    TestServices& s() { return *m_session->services; }

private slots:
    void initTestCase()
    {
        const QDir source(sourceResourcesFolder());
        for (const char* name : kBooks) {
            const QString file = QString::fromLatin1(name) + ".cb";
            if (file == "CBAngels.cb")
                continue;
            QVERIFY(writeFile(m_resources.filePath(file), file == "CBAnimals.cb" ? QByteArray()
                                                                                  : readFile(source.filePath(file))));
        }
    }

    void init()
    {
        m_session = std::make_unique<Session>();
        s().resources = m_resources.path();
    }

    void cleanup() { m_session.reset(); }

    // A missing or empty resource writes no book; an empty book already there is replaced;
    // a book of the user's own under a default name is kept.
    void defaultBooks()
    {
        modColoringbook::createBookFolder();
        const QDir books(modColoringbook::BookFolder);
        QCOMPARE(modColoringbook::BookFolder, s().sharedData + "/Tintabel/Books");
        const QByteArray own = modColoringbook::makeBookBytes("the user's own", png(20, 20), {png(40, 30)});
        QVERIFY(writeFile(books.filePath("CBButterflies.cb"), QByteArray()));
        QVERIFY(writeFile(books.filePath("CBCute.cb"), own));
        QVERIFY(writeFile(books.filePath("CBAnimals.cb"), QByteArray())); // left by an older start

        const QString chosen = modColoringbook::copyDefaultBooks();
        QCOMPARE(chosen, books.filePath("CBSpace.cb"));
        QVERIFY(s().messages.isEmpty());
        QVERIFY(!books.exists("CBAngels.cb"));
        QCOMPARE(readFile(books.filePath("CBAnimals.cb")), QByteArray()); // nothing better to put there
        QCOMPARE(readFile(books.filePath("CBCute.cb")), own);
        for (const char* name : kBooks) {
            const QString file = QString::fromLatin1(name) + ".cb";
            if (file == "CBAngels.cb" || file == "CBAnimals.cb" || file == "CBCute.cb")
                continue;
            const QByteArray expected = readFile(m_resources.filePath(file));
            QVERIFY(!expected.isEmpty());
            QVERIFY2(readFile(books.filePath(inBooks(file))) == expected, qPrintable(file));
        }
        QCOMPARE(modColoringbook::writebook("Another.cb", QByteArray(), false), QString());
        QVERIFY(!books.exists("Another.cb"));
    }

    // A default book in the books folder that is cut short or shows no page is written again
    // from the resources at the next start; one that opens is left as it is.
    void damagedDefaultBookIsWrittenAgain_data()
    {
        const QByteArray space = readFile(QDir(sourceResourcesFolder()).filePath("CBSpace.cb"));
        const QList<QByteArray> fields = modColoringbook::splitFields(space);
        QVERIFY(fields.size() >= 5);
        const qsizetype thirdMarker = space.indexOf(modColoringbook::fieldMarker(),
                                                   fields[0].size() + fields[1].size() + 30);
        QList<QByteArray> garbage;
        for (int i = 3; i < fields.size() - 1; ++i)
            garbage << QByteArray("\nnot a picture at all ") + QByteArray::number(i) + "\n";

        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<bool>("written");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("cut in the name") << space.left(3) << true;
        QTest::newRow("cut in the cover") << space.left(fields[0].size() + fields[1].size() + 60) << true;
        QTest::newRow("cut after the cover") << space.left(thirdMarker + 15) << true;
        QTest::newRow("cut in the first page") << space.left(thirdMarker + 15 + fields[3].size() / 2) << true;
        QTest::newRow("every page garbage")
            << modColoringbook::makeBookBytes(fields[0].trimmed(), fields[2], garbage) << true;
        QTest::newRow("first page garbage, the others fine")
            << modColoringbook::makeBookBytes("Mine", png(20, 20), {"garbage", png(40, 30)}) << false;
        QTest::newRow("the user's own book") << modColoringbook::makeBookBytes("Mine", png(20, 20), {png(40, 30)})
                                             << false;
    }

    void damagedDefaultBookIsWrittenAgain()
    {
        QFETCH(QByteArray, held);
        QFETCH(bool, written);
        modColoringbook::createBookFolder();
        const QDir books(modColoringbook::BookFolder);
        const QString space = books.filePath("CBSpace.cb");
        QVERIFY(writeFile(space, held));
        QCOMPARE(modColoringbook::copyDefaultBooks(), space);
        QCOMPARE(readFile(space), written ? readFile(m_resources.filePath("CBSpace.cb")) : held);
        QVERIFY(s().messages.isEmpty());
    }

    // The disk fills while the default books are written: told once, naming the folder, and
    // no book is left half-written.
    void aFullDiskIsToldOnce()
    {
        modColoringbook::createBookFolder();
        const QDir books(modColoringbook::BookFolder);
        {
            FileSizeLimit full(4096);
            modColoringbook::copyDefaultBooks();
        }
        QCOMPARE(s().messages, QStringList{"Error creating default coloring books.  Check your account permissions.\n"
                                           + QDir::toNativeSeparators(books.path())});
        for (const QFileInfo& f : books.entryInfoList(QDir::Files | QDir::Hidden))
            QVERIFY2(readFile(f.absoluteFilePath()) == readFile(m_resources.filePath(f.fileName())), qPrintable(f.fileName()));
        // With room again, the next start writes them quietly.
        s().messages.clear();
        modColoringbook::copyDefaultBooks();
        QVERIFY(s().messages.isEmpty());
        QCOMPARE(readFile(books.filePath("CBSpace.cb")), readFile(m_resources.filePath("CBSpace.cb")));
    }

    // The user's own books folder cannot be read: the shared books are listed instead, and
    // that is told once, naming the folder, rather than the user's books vanishing silently.
    void anOwnFolderThatCannotBeReadIsTold()
    {
        QTemporaryDir root;
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        const QString home = root.filePath("home"), system = root.filePath("system");
        const QString own = home + "/Tintabel/Books", shared = system + "/Tintabel/Books";
        QVERIFY(QDir().mkpath(own));
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(writeBook(own + "/Mine.cb", "Mine", QByteArray(), 2));
        QVERIFY(writeBook(shared + "/Ours.cb", "Ours", QByteArray(), 3));
        for (const QString& folder : {shared, system + "/Tintabel"})
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0) == 0);
        auto restore = qScopeGuard([&] {
            for (const QString& folder : {own, shared, system + "/Tintabel"})
                ::chmod(QFile::encodeName(folder).constData(), 0755);
        });
        s().sharedData = system;
        s().userData = home;
        // As root every folder can be read: an ordinary user's process chooses the folder.
        QCOMPARE(asOrdinaryUser([&] {
            modColoringbook::createBookFolder();
            if (modColoringbook::BookFolder != shared)
                return 11;
            if (s().messages != QStringList{"Could not open book folder at " + QDir::toNativeSeparators(own)})
                return 12;
            return 0;
        }),
                 0);
    }

    // When no folder serves, the one message names the folder that was tried last.
    void messageNamesTheFolderThatFailed_data()
    {
        QTest::addColumn<bool>("shared"); // a file stands where the folder would go
        QTest::addColumn<bool>("user");   // the same; false: no such data folder at all
        QTest::addColumn<QString>("named");
        QTest::newRow("both blocked: the user's folder") << true << true << "user";
        QTest::newRow("only a shared folder, blocked") << true << false << "shared";
    }

    void messageNamesTheFolderThatFailed()
    {
        QFETCH(bool, shared);
        QFETCH(bool, user);
        QFETCH(QString, named);
        QTemporaryDir root;
        auto blocked = [&](const QString& name) {
            QDir().mkpath(root.filePath(name));
            writeFile(root.filePath(name + "/Tintabel"), "a file in the way");
            return root.filePath(name);
        };
        s().sharedData = shared ? blocked("shared") : QString();
        s().userData = user ? blocked("user") : QString();
        modColoringbook::createBookFolder();
        const QString failed = root.filePath(named + "/Tintabel/Books");
        QCOMPARE(modColoringbook::BookFolder, failed);
        QCOMPARE(s().messages, QStringList{"Could not create book folder at " + QDir::toNativeSeparators(failed)});
    }

    // A home folder that can only be read still lends its books: they are listed.
    void readOnlyHome()
    {
        QTemporaryDir root;
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        const QString home = root.filePath("home"), system = root.filePath("system");
        const QString books = home + "/Tintabel/Books";
        QVERIFY(QDir().mkpath(books));
        QVERIFY(QDir().mkpath(system));
        for (int i = 0; i < 16; ++i)
            QVERIFY(writeBook(books + QString("/Book%1.cb").arg(i), "B", QByteArray(), 2));
        for (const QString& folder : {books, home + "/Tintabel", home, system})
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        auto writable = qScopeGuard([&] {
            for (const QString& folder : {system, home, home + "/Tintabel", books})
                ::chmod(QFile::encodeName(folder).constData(), 0755);
        });
        s().sharedData = system;
        s().userData = home;

        // The folder is chosen by a process that really cannot write there: as root the
        // test drops to an ordinary user in a child process.
        QCOMPARE(asOrdinaryUser([&] {
            if (QFileInfo(books).isWritable())
                return 11;
            modColoringbook::createBookFolder();
            if (modColoringbook::BookFolder != books)
                return 12;
            if (!s().messages.isEmpty())
                return 13;
            int listed = 0;
            for (const QFileInfo& f : QDir(books).entryInfoList({"*.cb"}, QDir::Files))
                listed += modColoringbook::readBookListing(f.absoluteFilePath()).has_value();
            return listed == 16 ? 0 : 14;
        }),
                 0);

        // The Open Book window lists them from the folder so chosen.
        modColoringbook::BookFolder = books;
        frmOpenBook* w = frmOpenBook::instance();
        QCOMPARE(w->lblStatus->text(), QString("16 Books - 32 Pages"));
        QCOMPARE(w->lstBooks->rowCount(), 16);
        w->close();
    }
};

QTEST_MAIN(TestBooksFolder)
#include "tst_booksfolder.moc"

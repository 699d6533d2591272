/*
 * Tests the SQLite preferences store. The cases cover creation with an exact schema and owner-only
 * permissions, value round trips, behaviour when the file is damaged during a run, waiting out a
 * lock held by another connection, crash safety of a first creation killed at any point, and a
 * failed creation. The helpers in the anonymous namespace open the file read-only through the
 * sqlite3 API, so they see what is on disk and not what the code under test remembers. Each test
 * builds its own store in a fresh ScopedTestServices folder, most of them through makeStore.
 */
#include "ProgramState.h"
#include "TestServices.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sqlite3.h>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace modQuorlan;

namespace {
// Joins the sql text of every schema entry with ';'. It gives an empty string when the file cannot
// be opened, is not a database, or holds no entries, in which case group_concat yields NULL.
QString schemaOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString sql;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select group_concat(sql, ';') from sqlite_master", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // Both finalize and close are called unconditionally; SQLite treats a null statement or
        // handle as a no-op, and a failed open can still return a handle that must be closed.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return sql;
}

// Counts rows whose Name matches exactly; -1 means the query could not be prepared, as when the
// prefs table is missing.
int rowsNamed(const QString& path, const QString& name)
{
    sqlite3* db = nullptr;
    int count = -1;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select count(*) from prefs where Name=?1", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        // The name is bound as a parameter, so apostrophes in keys reach SQLite intact;
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the bytes.
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}
// Returns an empty string both for a missing row and for an empty value, so callers can only
// compare against a known non-empty value.
QString valueIn(const QString& path, const QString& name)
{
    sqlite3* db = nullptr;
    QString value;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select Value from prefs where Name=?1", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private:
    // A fresh store in a fresh per-user folder.
    void makeStore(TestServices& s)
    {
        // The order matters: folders are set by doVantrel, messages are loaded for any failure
        // report, and DBPrefs is computed by setDBPaths before createDatabase uses it.
        resetProgramState();
        modDoVantrel::doVantrel();
        modLanguages::setMessages();
        setDBPaths();
        QCOMPARE(DBPrefs, s.userData + "/Tintabel/prefs.rsd");
        // No store exists yet, which shows that the sandbox folder is fresh.
        QVERIFY(!prefsFileExists());
        createDatabase();
        QVERIFY(prefsFileExists());
    }

private slots:
    void createsFolderAndFileOwnerOnlyWithExactSchema()
    {
        ScopedTestServices s;
        makeStore(*s);
        // The schema text is compared exactly, spacing included.
        QCOMPARE(schemaOf(DBPrefs), QStringLiteral("CREATE TABLE prefs ( Name TEXT, Value TEXT)"));
        // Clears the owner and user bits (0xF000 and 0x0F00 in QFileDevice::Permissions), so any
        // group or other permission left over fails the comparison.
        QCOMPARE(QFileInfo(DBPrefs).permissions() & ~QFileDevice::Permissions(0xF000 | 0x0F00), QFileDevice::Permissions());
        QVERIFY(QFileInfo(DBPrefs).permissions() & QFileDevice::WriteOwner);
        const QFileDevice::Permissions folder = QFileInfo(s->userData + "/Tintabel").permissions();
        // The store's folder must not be readable by group or others, nor writable by others.
        QVERIFY(!(folder & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
        QVERIFY(s->messages.isEmpty());
        // A fresh store answers an unset key with the caller's default.
        QCOMPARE(getPrefsData("Language", "English - English"), QStringLiteral("English - English"));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "lastColorR" << "255";
        // These rows carry quotes, SQL text, line breaks, non-ASCII characters and an empty value,
        // which would break a query built by pasting strings together.
        QTest::newRow("apostrophes and quotes") << "lastBook" << "/home/o'brien/\"my\" book's.cb";
        QTest::newRow("semicolons and sql") << "sProxyUser" << "x'; drop table prefs; --";
        QTest::newRow("line breaks") << "sProxyPass" << "a\nb\r\nc";
        QTest::newRow("non-ascii") << "Language" << QString::fromUtf8("Japanese - 日本語 ü ß");
        QTest::newRow("empty value") << "ChoseLang" << "";
        QTest::newRow("key with apostrophe") << "it's" << "fine";
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        ScopedTestServices s;
        makeStore(*s);
        // Writing twice checks that a second save replaces the row: exactly one row afterwards,
        // and the schema unchanged, so no injected statement ran.
        savePrefsData(key, "first");
        savePrefsData(key, value);
        QCOMPARE(getPrefsData(key, "default"), value);
        QCOMPARE(rowsNamed(DBPrefs, key), 1);
        QCOMPARE(schemaOf(DBPrefs), QStringLiteral("CREATE TABLE prefs ( Name TEXT, Value TEXT)"));
    }

    void aStoreDamagedWhileRunningIsAnsweredFromMemory_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("file removed while running") << "removed";
        QTest::newRow("file is not a database") << "garbage";
        QTest::newRow("database without the table") << "notable";
        QTest::newRow("location never set") << "unset";
    }

    // The store is read once before the damage, so later answers must come from memory, and the
    // damaged file must be neither rewritten nor recreated.
    void aStoreDamagedWhileRunningIsAnsweredFromMemory()
    {
        QFETCH(QString, situation);
        ScopedTestServices s;
        makeStore(*s);
        savePrefsData("Stored", "yes");
        if (situation == "removed") {
            QVERIFY(QFile::remove(DBPrefs));
        } else if (situation == "garbage") {
            QFile f(DBPrefs);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 4096 bytes of 'x' with no SQLite header.
            f.write(QByteArray(4096, 'x'));
        } else if (situation == "notable") {
            QVERIFY(QFile::remove(DBPrefs));
            sqlite3* db = nullptr;
            // sqlite3_open creates a new database at the same path, one that holds a different
            // table and no prefs table.
            sqlite3_open(QFile::encodeName(DBPrefs).constData(), &db);
            sqlite3_exec(db, "create table other (a)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else if (situation == "unset") {
            // With no location the store was never read, so neither the stored nor the newly
            // written value is known.
            DBPrefs.clear();
        }
        const QString path = s->userData + "/Tintabel/prefs.rsd";
        // A snapshot of the file's bytes, empty when the file was removed, so the test can show
        // that reads and writes leave the file untouched.
        const QByteArray before = [&] { QFile f(path); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
        const bool unset = situation == "unset";
        // The store was read once: what it held, and what this run wrote, stay known.
        QCOMPARE(getPrefsData("Stored", "default"), QString(unset ? "default" : "yes"));
        // Keys are matched case-sensitively: "stored" does not find "Stored".
        QCOMPARE(getPrefsData("stored", "default"), QStringLiteral("default"));
        QCOMPARE(getPrefsData("Missing", "default"), QStringLiteral("default"));
        savePrefsData("Written", "value");
        QCOMPARE(getPrefsData("Written", "default"), QString(unset ? "default" : "value"));
        // Expected false while a write cannot reach a damaged file, and true only when no location
        // is set, where the write was not kept at all.
        QVERIFY(savePendingPrefs() == unset);
        if (situation == "removed")
            QVERIFY2(!QFile::exists(path), "a removed store is never re-created by a read or write");
        else
            QCOMPARE([&] { QFile f(path); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }(), before);
        QVERIFY(s->messages.isEmpty());
        // A damaged file must not be treated as a lock worth waiting for.
        QCOMPARE(lockWaitMs(), 0);
    }

    void aBrieflyLockedStoreIsWaitedFor()
    {
        ScopedTestServices s;
        makeStore(*s);
        savePrefsData("UserAgreement2", "True");
        // A separate connection takes an exclusive lock, and a thread commits it after 60 ms,
        // standing in for another program.
        sqlite3* holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(DBPrefs).constData(), &holder), SQLITE_OK);
        QCOMPARE(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread release([holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        });
        // Another program holds the lock for a moment: the write waits for it and lands.
        savePrefsData("lastColorR", "12");
        release.join();
        sqlite3_close(holder);
        // The wait is measured and must be above zero and at most 250 ms.
        QVERIFY(lockWaitMs() > 0);
        QVERIFY(lockWaitMs() <= 250);
        // Nothing is left pending, and both values are read back from the file on disk.
        QVERIFY(savePendingPrefs());
        QCOMPARE(valueIn(DBPrefs, "lastColorR"), QStringLiteral("12"));
        QCOMPARE(valueIn(DBPrefs, "UserAgreement2"), QStringLiteral("True"));
    }

    // A first start killed at any moment leaves either no store or a whole one.
    void aKillDuringCreationNeverLeavesAnEmptyStore()
    {
        ScopedTestServices s;
        makeStore(*s);
        // How long a whole creation takes in a child, so the kills spread across it.
        QVERIFY(QFile::remove(DBPrefs));
        QElapsedTimer once;
        once.start();
        // The child runs one whole creation and leaves through _exit, which skips exit handlers
        // and static destructors, so only createDatabase's effects remain.
        const pid_t timed = fork();
        QVERIFY(timed >= 0);
        if (timed == 0) {
            createDatabase();
            _exit(0);
        }
        waitpid(timed, nullptr, 0);
        // At least 200 microseconds, so the kill times spread out even when creation is very fast.
        const qint64 creationUs = qMax<qint64>(once.nsecsElapsed() / 1000, 200);
        QVERIFY(QFile::exists(DBPrefs));
        int whole = 0;
        int none = 0;
        // Forty creations, each killed at a later point in the run.
        for (int i = 0; i < 40; ++i) {
            QVERIFY(QFile::remove(DBPrefs) || !QFile::exists(DBPrefs));
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                createDatabase();
                _exit(0);
            }
            // The delay is creationUs * i / 30: i = 0 kills at once, i = 30 at the measured
            // length, and i = 39 at 1.3 times that.
            std::this_thread::sleep_for(std::chrono::microseconds(creationUs * i / 30));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            // A missing file counts as "none"; any file present must have the full schema and no
            // group or other read permission.
            if (!QFile::exists(DBPrefs)) {
                ++none;
                continue;
            }
            QCOMPARE(schemaOf(DBPrefs), QStringLiteral("CREATE TABLE prefs ( Name TEXT, Value TEXT)"));
            QCOMPARE(QFileInfo(DBPrefs).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
            ++whole;
        }
        // The next start clears what a killed one left and makes the store.
        QVERIFY(QFile::remove(DBPrefs) || !QFile::exists(DBPrefs));
        // A normal creation after the kills must succeed and leave no "<store>.new" file beside
        // the store.
        createDatabase();
        QCOMPARE(schemaOf(DBPrefs), QStringLiteral("CREATE TABLE prefs ( Name TEXT, Value TEXT)"));
        QVERIFY(!QFile::exists(DBPrefs + ".new"));
        // The counts are only printed, because which side each kill lands on depends on timing.
        qInfo("killed before the store was in place: %d, after: %d", none, whole);
        QVERIFY(s->messages.isEmpty());
    }

    void failedCreationIsReportedOnceAndLeavesNoFile()
    {
        ScopedTestServices s;
        resetProgramState();
        modDoVantrel::doVantrel();
        modLanguages::setMessages();
        // A folder where the store's folder should be is a file: nothing can be created.
        QFile blocker(s->userData + "/Tintabel");
        // A plain file is put at the path the store's folder needs, so the folder cannot be
        // created.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setDBPaths();
        createDatabase();
        // Exactly one message is reported, with this exact text.
        QCOMPARE(s->messages,
                 QStringList(1, "Unable to create a preferences database.  Your preferences will not be saved."));
        QVERIFY(!prefsFileExists());
        // After a failed creation, getPrefsData returns an empty string and not the caller's
        // default.
        QCOMPARE(getPrefsData("Language", "English - English"), QString());
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

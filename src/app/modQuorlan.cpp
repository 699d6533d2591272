#include "app/modQuorlan.h"

#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"
#include "platform/Services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>

namespace modQuorlan {

QString DBPrefs;

namespace {

// Longest a call may keep the screen waiting for another program's lock.
constexpr int kWaitBudgetMs = 250;
// A start is not a click: it waits longer for a store another program holds locked.
constexpr int kStartWaitBudgetMs = 3000;
constexpr int kNapMs = 10;

const char* const kCreateTable = "CREATE TABLE prefs ( Name TEXT, Value TEXT);";

// What this run knows of the store.
struct Memory {
    QString path;                     // the store this memory belongs to
    bool loaded = false;              // the store's rows have been read
    QHash<QString, QString> values;   // the store's values with this run's changes over them
    QHash<QString, QString> unwritten; // changes not yet in the file
    // A call gave up on a lock and none has reached the store since: later calls try once
    // without waiting, so a click storing three values, or the whole start, waits once.
    bool locked = false;
    qint64 waitedMs = 0;
    // The store was locked all through the start's wait: the run goes on with the callers'
    // defaults, held in memory only, until the store can be read.
    bool lockedAtStart = false;
    // The defaults answered for values the store kept locked away. Storing one of them back
    // unchanged is no choice of the user's and must not overwrite the stored value.
    QHash<QString, QString> guessed;
};

Memory g_memory;

// A store at another place (set by setDBPaths or by hand) starts with nothing known.
void followPath()
{
    if (g_memory.path != DBPrefs) {
        g_memory = Memory();
        g_memory.path = DBPrefs;
    }
}

// One call's allowance for lock waits.
struct Wait {
    int budgetMs = 0;
    int waitedMs = 0;
    bool metLock = false;
    QElapsedTimer clock;
};

int napWhileLocked(void* arg, int)
{
    auto* wait = static_cast<Wait*>(arg);
    if (!wait->metLock) {
        wait->metLock = true;
        wait->clock.start();
    }
    const int left = wait->budgetMs - std::max<int>(wait->waitedMs, int(wait->clock.elapsed()));
    const int nap = std::min(kNapMs, left);
    if (nap <= 0)
        return 0;
    QThread::msleep(nap);
    wait->waitedMs += nap;
    return 1;
}

Wait startWait()
{
    Wait wait;
    wait.budgetMs = g_memory.locked ? 0 : kWaitBudgetMs;
    return wait;
}

void endWait(const Wait& wait, bool done)
{
    g_memory.waitedMs += wait.waitedMs;
    if (done)
        g_memory.locked = false;
    else if (wait.metLock)
        g_memory.locked = true;
}

// One connection for one call; never creates the file.
class Connection {
public:
    Connection(const QString& path, Wait& wait)
    {
        const QByteArray name = QFile::encodeName(path);
        if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_busy_handler(m_db, napWhileLocked, &wait);
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db() const { return m_db; }
    int error() const { return m_db ? sqlite3_errcode(m_db) & 0xff : SQLITE_CANTOPEN; }
    bool exec(const char* sql) const { return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_db = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_stmt != nullptr; }
    void bind(int at, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt) & 0xff; }
    QString text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

enum class Reading { Loaded, Locked, Bad, Failed };

Reading readingFor(int code)
{
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Reading::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Reading::Bad;
    default:
        return Reading::Failed;
    }
}

// Reads every row into memory; values changed in this run stay over the stored ones.
Reading loadStore(Wait& wait)
{
    Connection c(DBPrefs, wait);
    if (!c.db())
        return Reading::Failed;
    Statement select(c.db(), "select Name, Value from prefs");
    if (!select) {
        if (c.error() != SQLITE_ERROR)
            return readingFor(c.error());
        // The schema was read: a store without its table (an empty file is one) is no store.
        Statement table(c.db(), "select count(*) from sqlite_master where type='table' and name='prefs'");
        if (table && table.step() == SQLITE_ROW && table.text(0) == QLatin1String("0"))
            return Reading::Bad;
        return Reading::Failed;
    }
    QHash<QString, QString> rows;
    int rc = SQLITE_ROW;
    while ((rc = select.step()) == SQLITE_ROW) {
        const QString name = select.text(0);
        if (!rows.contains(name)) // the first row of a name is the one read
            rows.insert(name, select.text(1));
    }
    if (rc != SQLITE_DONE)
        return readingFor(rc);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (!g_memory.values.contains(it.key()))
            g_memory.values.insert(it.key(), it.value());
    g_memory.loaded = true;
    return Reading::Loaded;
}

// One row per name: the first row of that name changes, or a new one is added.
bool storeRow(sqlite3* db, const QString& key, const QString& value)
{
    Statement update(db, "update prefs set Value=?1 where rowid=(select rowid from prefs where Name=?2 limit 1)");
    if (!update)
        return false;
    update.bind(1, value);
    update.bind(2, key);
    if (update.step() != SQLITE_DONE)
        return false;
    if (sqlite3_changes(db) > 0)
        return true;
    Statement insert(db, "insert into prefs (Name, Value) values (?1, ?2)");
    if (!insert)
        return false;
    insert.bind(1, key);
    insert.bind(2, value);
    return insert.step() == SQLITE_DONE;
}

// Writes every unwritten value in one transaction; all stay unwritten when any fails.
bool writeUnwritten(Wait& wait)
{
    if (g_memory.unwritten.isEmpty())
        return true;
    if (!prefsFileExists())
        return false;
    Connection c(DBPrefs, wait);
    if (!c.exec("BEGIN IMMEDIATE"))
        return false;
    for (auto it = g_memory.unwritten.cbegin(); it != g_memory.unwritten.cend(); ++it) {
        if (!storeRow(c.db(), it.key(), it.value())) {
            c.exec("ROLLBACK");
            return false;
        }
    }
    if (!c.exec("COMMIT")) {
        c.exec("ROLLBACK");
        return false;
    }
    g_memory.unwritten.clear();
    return true;
}

// One creation attempt. The store is made whole (0600, with its table) under a temporary
// name and only then renamed into place, so a start cut short never leaves an empty store.
bool createOnce()
{
    const QString temp = DBPrefs + QStringLiteral(".new");
    QFile::remove(temp); // left by a start that was cut short
    QFile::remove(temp + QStringLiteral("-journal"));
    {
        QFile file(temp);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
    }
    bool made = false;
    {
        Wait wait;
        Connection c(temp, wait);
        made = c.exec(kCreateTable);
    }
    if (made && !prefsFileExists())
        made = std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(DBPrefs).constData()) == 0;
    else
        made = false;
    QFile::remove(temp);
    if (made) {
        g_memory.loaded = true; // a fresh store holds nothing but what this run writes
        Wait wait;
        writeUnwritten(wait);
        return true;
    }
    return prefsFileExists(); // someone else made it meanwhile
}

} // namespace

void setDBPaths()
{
    const QString folder = modUsefulFunctions::programFolderIn(modUsefulFunctions::getPreferences());
    if (folder.isEmpty()) {
        DBPrefs.clear();
        g_memory = Memory();
        return;
    }
    modUsefulFunctions::makeOwnerOnlyFolder(folder);
    DBPrefs = QDir(folder).filePath(QStringLiteral("prefs.rsd"));
    // A new run: nothing is known of the store yet.
    g_memory = Memory();
    g_memory.path = DBPrefs;
}

bool prefsFileExists()
{
    return !DBPrefs.isEmpty() && QFileInfo(DBPrefs).isFile();
}

void setAsideBadDatabase()
{
    followPath();
    if (!prefsFileExists())
        return;
    Wait wait;
    wait.budgetMs = kStartWaitBudgetMs;
    const Reading reading = loadStore(wait);
    endWait(wait, reading != Reading::Locked);
    g_memory.lockedAtStart = reading == Reading::Locked;
    if (reading != Reading::Bad)
        return;
    const QString bad = DBPrefs + QStringLiteral(".bad");
    if (std::rename(QFile::encodeName(DBPrefs).constData(), QFile::encodeName(bad).constData()) != 0) {
        // It cannot be moved, so no fresh store can take its place.
        modLanguages::myMsgBox(QStringLiteral("QUORLAN04"));
        return;
    }
    g_memory.loaded = false;
    platform::services().messageBox(modLanguages::getCaption(QStringLiteral("MSG_PREFSBAD")) + QLatin1Char('\n')
                                    + QDir::toNativeSeparators(bad));
}

void createDatabase()
{
    followPath();
    // Two attempts, one message when both fail.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (prefsFileExists() || createOnce())
            return;
    }
    modLanguages::myMsgBox(QStringLiteral("QUORLAN04"));
}

QString getPrefsData(const QString& key, const QString& defaultValue)
{
    followPath();
    if (DBPrefs.isEmpty())
        return defaultValue;
    if (!g_memory.loaded) {
        // Until the store has been read, only what this run wrote is known.
        const auto written = g_memory.values.constFind(key);
        if (written != g_memory.values.cend())
            return *written;
        if (!prefsFileExists())
            return {};
        Wait wait = startWait();
        const Reading reading = loadStore(wait);
        endWait(wait, reading == Reading::Loaded);
        if (reading == Reading::Locked) {
            // A locked store is not an empty one: its value is unknown, so the caller's
            // default serves, in memory only.
            g_memory.guessed.insert(key, defaultValue);
            return defaultValue;
        }
        if (reading != Reading::Loaded)
            return {};
    }
    return g_memory.values.value(key, defaultValue);
}

void savePrefsData(const QString& key, const QString& value)
{
    followPath();
    if (DBPrefs.isEmpty())
        return;
    // A value the store already holds, with nothing waiting to be written, costs no write:
    // a click on a colour stores three values, most of them often unchanged.
    if (g_memory.loaded && g_memory.unwritten.isEmpty()) {
        const auto held = g_memory.values.constFind(key);
        if (held != g_memory.values.cend() && *held == value)
            return;
    }
    // The default answered for a value that was locked away, stored back as it was: the
    // stored value, never read, stays.
    if (!g_memory.loaded) {
        const auto guess = g_memory.guessed.constFind(key);
        if (guess != g_memory.guessed.cend() && *guess == value)
            return;
    }
    g_memory.guessed.remove(key);
    g_memory.values.insert(key, value);
    g_memory.unwritten.insert(key, value);
    Wait wait = startWait();
    endWait(wait, writeUnwritten(wait));
}

bool savePendingPrefs()
{
    followPath();
    if (g_memory.unwritten.isEmpty())
        return true;
    // The screen is gone at quit: this is the last chance, so it always gets the full wait.
    Wait wait;
    wait.budgetMs = kWaitBudgetMs;
    const bool done = writeUnwritten(wait);
    endWait(wait, done);
    return done;
}

bool lockedAtStart()
{
    followPath();
    return g_memory.lockedAtStart && !g_memory.loaded;
}

int lockWaitMs()
{
    followPath();
    return int(g_memory.waitedMs);
}

} // namespace modQuorlan

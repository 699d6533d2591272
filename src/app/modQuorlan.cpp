#include "app/modQuorlan.h"

#include "app/modUsefulFunctions.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace modQuorlan {

QString DBPrefs;

namespace {

// One connection for one call; never creates the file.
class Connection {
public:
    explicit Connection(int flags = SQLITE_OPEN_READWRITE)
    {
        const QByteArray path = QFile::encodeName(DBPrefs);
        if (sqlite3_open_v2(path.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        // A second copy of the program or a backup tool may hold the lock for a moment:
        // wait for it rather than forget a setting.
        sqlite3_busy_timeout(m_db, 1000);
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db() const { return m_db; }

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
    int step() { return sqlite3_step(m_stmt); }
    QString text(int column) const
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, column)) : QString();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

const char* const kCreateTable = "CREATE TABLE prefs ( Name TEXT, Value TEXT);";

// One creation attempt. The file is made here as a new file (owner only); only a file this
// call made is removed again when the table cannot be made, so a later start tries again.
bool createOnce()
{
    QFile file(DBPrefs);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return prefsFileExists(); // someone else made it meanwhile
    file.close();
    {
        Connection c;
        if (c.db() && sqlite3_exec(c.db(), kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
    }
    QFile::remove(DBPrefs);
    return false;
}

// A store that is a valid database holding nothing (an empty file is one) gets its table.
void addTableToEmptyStore()
{
    Connection c;
    Statement count(c.db(), "select count(*) from sqlite_master");
    if (!count || count.step() != SQLITE_ROW || count.text(0) != QLatin1String("0"))
        return;
    sqlite3_exec(c.db(), kCreateTable, nullptr, nullptr, nullptr);
}

} // namespace

void setDBPaths()
{
    const QString folder = modUsefulFunctions::programFolderIn(modUsefulFunctions::getPreferences());
    if (folder.isEmpty()) {
        DBPrefs.clear();
        return;
    }
    modUsefulFunctions::makeOwnerOnlyFolder(folder);
    DBPrefs = QDir(folder).filePath(QStringLiteral("prefs.rsd"));
}

bool prefsFileExists()
{
    return !DBPrefs.isEmpty() && QFileInfo(DBPrefs).isFile();
}

void createDatabase()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (prefsFileExists()) {
            addTableToEmptyStore();
            return;
        }
        if (!createOnce())
            modLanguages::myMsgBox(QStringLiteral("QUORLAN04"));
    }
}

QString getPrefsData(const QString& key, const QString& defaultValue)
{
    if (DBPrefs.isEmpty())
        return defaultValue;
    if (!prefsFileExists())
        return {};
    Connection c;
    Statement select(c.db(), "select name,value from prefs where Name=?1");
    if (!select)
        return {};
    select.bind(1, key);
    const int rc = select.step();
    if (rc == SQLITE_ROW)
        return select.text(1);
    return rc == SQLITE_DONE ? defaultValue : QString();
}

void savePrefsData(const QString& key, const QString& value)
{
    if (!prefsFileExists())
        return;
    Connection c;
    Statement update(c.db(),
                     "update prefs set Value=?1 where rowid=(select rowid from prefs where Name=?2 limit 1)");
    if (!update)
        return;
    update.bind(1, value);
    update.bind(2, key);
    if (update.step() != SQLITE_DONE)
        return;
    if (sqlite3_changes(c.db()) > 0)
        return;
    Statement insert(c.db(), "insert into prefs (Name, Value) values (?1, ?2)");
    if (!insert)
        return;
    insert.bind(1, key);
    insert.bind(2, value);
    insert.step();
}

} // namespace modQuorlan

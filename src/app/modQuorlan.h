#pragma once

#include <QString>

// The settings store: name and value texts in the table "prefs" of the SQLite file
// "prefs.rsd" in the program folder. Every call opens and closes the file.
namespace modQuorlan {
// The settings file's path; empty until setDBPaths runs.
extern QString DBPrefs;

void setDBPaths();
bool prefsFileExists();
void createDatabase();
// The stored value; the default when no row has that name (or the location is unset);
// the empty text when the file is missing or cannot be read.
QString getPrefsData(const QString& key, const QString& defaultValue);
// Stores the value at once; does nothing when the file is missing or cannot be written.
void savePrefsData(const QString& key, const QString& value);
} // namespace modQuorlan

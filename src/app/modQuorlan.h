#pragma once

#include <QString>

// The settings store: name and value texts in the table "prefs" of the SQLite file
// "prefs.rsd" in the program folder. The values are read once and then answered from
// memory; every change is written at once, through a connection of its own. No call waits
// more than 250 ms for another program's lock (the start waits a few seconds): a value the
// lock kept out is written with the next change, or at quit.
namespace modQuorlan {
// The settings file's path; empty until setDBPaths runs.
extern QString DBPrefs;

void setDBPaths();
bool prefsFileExists();
// At start: reads the store, waiting up to a few seconds for another program's lock. A
// store that is empty or not a settings database is renamed to "prefs.rsd.bad", with one
// message, so that createDatabase makes a fresh one.
void setAsideBadDatabase();
// The store was locked all through the start's wait and has not been read since: its
// values are unknown (reads give the callers' defaults, in memory only).
bool lockedAtStart();
// Makes the store whole under a temporary name and renames it into place; tries twice and
// tells once when both fail.
void createDatabase();
// The stored value; the default when no row has that name (or the location is unset), or
// when another program holds the store locked; the empty text when the file is missing or
// cannot be read and no value was written in this run.
QString getPrefsData(const QString& key, const QString& defaultValue);
// Stores the value at once, with any value still waiting for a lock; keeps it in memory
// when the file cannot be written. A default answered for a locked value, stored back
// unchanged, is not written over the value it stood in for.
void savePrefsData(const QString& key, const QString& value);
// Writes the values still waiting for a lock (at quit); true when none is left.
bool savePendingPrefs();
// Milliseconds all calls have waited for locks since setDBPaths.
int lockWaitMs();
} // namespace modQuorlan

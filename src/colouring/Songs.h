#pragma once

#include "platform/Sound.h"

#include <QString>
#include <QStringList>

// The children's songs the canvas plays one note per click, and their 21 note clips.
namespace songs {

struct Song {
    int number;        // song button index; 0 is mute
    const char* key;   // what LoadSong takes
    const char* title; // what the song panel shows
    const char* notes; // note names separated by blanks
};

// Songs 1 to 11, in number order.
const Song* table();
constexpr int songCount = 11;
// The song of that key or number; null when there is none.
const Song* byKey(const QString& key);
const Song* byNumber(int number);
QStringList notesOf(const Song& song);

// The clip of a note name (any letter case); null for a name that is none of the 21.
SoundPtr noteSound(const QString& name);
// Readies every clip for playing, so the first note of a song sounds at once.
void prepareNotes();

} // namespace songs

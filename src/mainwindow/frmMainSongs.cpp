// The song the canvas plays one note per painting click.
#include "mainwindow/frmMain.h"

#include "colouring/Songs.h"
#include "platform/Services.h"

// An unknown key leaves the current notes unchanged.
void frmMain::LoadSong(const QString& key)
{
    if (const songs::Song* song = songs::byKey(key))
        songNotes = songs::notesOf(*song);
}

void frmMain::PlayNote(const QString& note)
{
    if (bMute)
        return;
    if (SoundPtr clip = songs::noteSound(note))
        platform::services().playSound(clip);
}

// Example with three notes: last is 2, and clicks play notes 0, 1, 2. At 2 the index is set to -1
// and then raised to 0, so the song repeats. When iSong is not 1 the index still rises.
void frmMain::PlaySongNote()
{
    if (iSong == 1) {
        const int last = int(songNotes.size()) - 1;
        if (iSongCurrent >= 0 && iSongCurrent <= last)
            PlayNote(songNotes[iSongCurrent]);
        if (last <= iSongCurrent)
            iSongCurrent = -1;
    }
    ++iSongCurrent;
}

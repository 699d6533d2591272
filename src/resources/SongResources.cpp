/*
 * Defines the song-button pictures and the note clips as accessors. Each accessor holds a
 * function-local static item that reads its file on the first call and hands out what it holds on
 * later calls. The two masked song pictures name their mask accessors as companions, which are
 * drawn into their masks after loading.
 */
#include "resources/SongResources.h"

#include "resources/ResourceItem.h"

namespace resources {

// The accessor's name, stringized, is also the file name: SONG_PICTURE(Cloudy) defines Cloudy()
// reading "Cloudy.png", and NOTE_SOUND(noteC) defines noteC() reading "noteC.wav".
#define SONG_PICTURE(name) \
    PicturePtr name() { static PictureItem item(QStringLiteral(#name ".png")); return item.get(); }
#define SONG_MASKED(name, companion) \
    PicturePtr name() { static MaskedPictureItem item(QStringLiteral(#name ".png"), &companion); return item.get(); }
#define NOTE_SOUND(name) \
    SoundPtr name() { static SoundItem item(QStringLiteral(#name ".wav")); return item.get(); }

SONG_PICTURE(v_1_0402Mask)
SONG_PICTURE(v_1_0501Mask1)
SONG_MASKED(v_1_0402, v_1_0402Mask)
// The companion drops the last digit of the item's name.
SONG_MASKED(v_1_05012, v_1_0501Mask1)
SONG_PICTURE(Cloudy)
SONG_PICTURE(teapot48)
SONG_PICTURE(Women_4)
SONG_PICTURE(mouse48)
SONG_PICTURE(cow48)
SONG_PICTURE(smile48)

NOTE_SOUND(noteG3)
NOTE_SOUND(noteA3)
NOTE_SOUND(noteB3)
NOTE_SOUND(noteC)
NOTE_SOUND(noteDb)
NOTE_SOUND(noteD)
NOTE_SOUND(noteEb)
NOTE_SOUND(noteE)
NOTE_SOUND(noteF)
NOTE_SOUND(noteGb)
NOTE_SOUND(noteG)
NOTE_SOUND(noteAb)
NOTE_SOUND(noteA)
NOTE_SOUND(noteBb)
NOTE_SOUND(noteB)
NOTE_SOUND(noteC2)
NOTE_SOUND(noteDb2)
NOTE_SOUND(noteD2)
NOTE_SOUND(noteEb2)
NOTE_SOUND(noteE2)
NOTE_SOUND(noteF2)

} // namespace resources

/*
 * Holds the fixed table of eleven songs and the table of note clips, and answers lookups into
 * both. A song is found by its key or its number, and notesOf splits its note string into names.
 * noteSound turns each name into a clip by matching it against the note table without regard to
 * letter case, and prepareNotes hands every clip in that table to the platform services.
 */
#include "colouring/Songs.h"

#include "platform/Services.h"
#include "resources/SongResources.h"

namespace songs {

namespace {
// Sunshine, Teapot and Wheels have tunes of this program's own; the traditional songs keep
// their traditional tunes.
const Song kSongs[songCount] = {
    {1, "TwinkleTwinkle", "Twinkle Twinkle Little Star",
     "c c g g a a g f f e e d d c g g f f e e d g g f f e e d c c g g a a g f f e e d d c"},
    {2, "Sunshine", "You are my sunshine",
     "c e f g g g f g e e c e f g a a g f e d c d e f f e d e c a3 b3 c d e d c c"},
    {3, "Teapot", "I'm a little teapot",
     "e g a g e c d e d c g3 c e g a b c2 b a g e f g f e d c d e g e d c d c"},
    {4, "Clementine", "Oh my darling, Clementine",
     "f f f c a a a f f a c2 c2 bb a g g a bb bb a g a f f a g c e g f"},
    {5, "LittleBunny", "Little Bunny Foo Foo",
     "c c c e g g a a a g e c d d d f a a g g f e d c g3 c"},
    {6, "Wheels", "The wheels on the bus",
     "g c2 b a g e f g a g e c d e f e d c g3 c e g a g e d d c"},
    {7, "ThreeBlind", "Three blind mice",
     "e d c e d c g f f e g f f e g c2 c2 b a b c2 g g g c2 c2 c2 b a b c2 g g g g c2 c2 b a b c2 g g g f e d c"},
    {8, "ItsyBitsy", "The Itsy Bitsy Spider",
     "g3 c c c d e e e d c d e c e e f g g f e f g e c c c d e e d c d e c g3 g3 c c c d e e e d c d e c c"},
    {9, "OldMacDonald", "Old MacDonald",
     "g g g d e e d b b a a g d g g g d e e d b b a a g d d g g g d d g g g g g g g g g g g g g g g g g g d e e d b b a a g"},
    {10, "BaBa", "Bah Bah Black Sheep",
     "c c g g a b c2 a g f f e e d d c g g g f f e e e e d g g g g f f f f e e e d c c g g a b c2 a g f f e e d d c"},
    {11, "Happy", "If you're happy and you know it",
     "c c f f f f f f e f g c c g g g g g g f g a a a bb bb bb bb d d bb bb a a a g f f a a g g g f e e d e f"},
};

// Pairs a lowercase note name with the resource function that returns its clip.
struct Note {
    const char* name;
    SoundPtr (*clip)();
};
// In the order the names are tested.
const Note kNotes[] = {
    {"g3", resources::noteG3},   {"a3", resources::noteA3},   {"b3", resources::noteB3},
    {"c", resources::noteC},     {"d", resources::noteD},     {"db", resources::noteDb},
    {"e", resources::noteE},     {"eb", resources::noteEb},   {"f", resources::noteF},
    {"g", resources::noteG},     {"gb", resources::noteGb},   {"a", resources::noteA},
    {"ab", resources::noteAb},   {"b", resources::noteB},     {"bb", resources::noteBb},
    {"c2", resources::noteC2},   {"d2", resources::noteD2},   {"db2", resources::noteDb2},
    {"e2", resources::noteE2},   {"eb2", resources::noteEb2}, {"f2", resources::noteF2},
};
} // namespace

// Points at the first of songCount entries, laid out so that entry i holds song number i + 1.
const Song* table()
{
    return kSongs;
}

// A linear scan that compares the key exactly, letter case included: "sunshine" finds nothing,
// while "Sunshine" finds song 2.
const Song* byKey(const QString& key)
{
    for (const Song& s : kSongs)
        if (key == QLatin1String(s.key))
            return &s;
    return nullptr;
}

const Song* byNumber(int number)
{
    // Numbers run from 1, so 11 gives kSongs[10]; 0 (mute) and 12 both give null.
    return number >= 1 && number <= songCount ? &kSongs[number - 1] : nullptr;
}

QStringList notesOf(const Song& song)
{
    // Skipping empty parts keeps doubled or trailing blanks from yielding empty note names.
    return QString::fromLatin1(song.notes).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

SoundPtr noteSound(const QString& name)
{
    // Lowercased once so that "C2" matches "c2". Names are compared whole, so "db" never matches
    // "d".
    const QString lower = name.toLower();
    for (const Note& n : kNotes)
        if (lower == QLatin1String(n.name))
            return n.clip();
    return nullptr;
}

void prepareNotes()
{
    for (const Note& n : kNotes)
        platform::services().prepareSound(n.clip());
}

} // namespace songs

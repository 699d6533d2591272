/*
 * Supplies the program's own messages as element lines in the same form as the shared ones, joined
 * with a line end after each, for setMessages to append.
 */
#include "app/ProgramHooks.h"

namespace modProgramSpecific {

QString setMessagesLocal()
{
    // Each entry is one element on one line; its text must hold no "<" or "|", since setMessages
    // cuts the text at "<" and getMessage splits entries at "|".
    static const char* const lines[] = {
        "<MSG_MUTE>Mute</MSG_MUTE>",
        "<MSG_COLORINGBOOK>Coloring Book</MSG_COLORINGBOOK>",
        "<MSG_IMPORTED>Imported</MSG_IMPORTED>",
        "<MSG_COLORS>Palettes</MSG_COLORS>",
        "<MSG_BUCKET>Bucket</MSG_BUCKET>",
        "<MSG_STAMPS>Stamps</MSG_STAMPS>",
        "<MSG_BRUSHSIZES>Brush Sizes</MSG_BRUSHSIZES>",
        "<MSG_SONGS>Songs</MSG_SONGS>",
        "<MSG_SAVEAS>Save As</MSG_SAVEAS>",
        "<MSG_SAVED>Saved</MSG_SAVED>",
        "<MSG_IMPORT>Import</MSG_IMPORT>",
        "<MSG_SELECT>Select</MSG_SELECT>",
        "<MSG_IMAGE>Image</MSG_IMAGE>",
        "<MSG_FILES>Files</MSG_FILES>",
        "<MSG_OPEN>Open</MSG_OPEN>",
        "<MSG_CANCEL>Cancel</MSG_CANCEL>",
        "<MSG_NOTHUMB>Thumbnail file not found</MSG_NOTHUMB>",
        "<MSG_THUMBNAIL>Thumbnail</MSG_THUMBNAIL>",
        "<MSG_NAME>Name</MSG_NAME>",
        "<MSG_PAGES>Pages</MSG_PAGES>",
        "<MSG_BOOKS>Books</MSG_BOOKS>",
        "<MSG_SAVEFAILED>The picture could not be saved.</MSG_SAVEFAILED>",
        "<MSG_PRINTFAILED>The picture could not be printed.</MSG_PRINTFAILED>",
        "<MSG_IMPORTFAILED>The book could not be imported.</MSG_IMPORTFAILED>",
        "<MSG_NOBOOKFOLDER>The books folder is missing.</MSG_NOBOOKFOLDER>",
        "<MSG_INBOOKFOLDER>This book is already in the books folder.</MSG_INBOOKFOLDER>",
        "<MSG_BOOKFAILED>The book could not be written.</MSG_BOOKFAILED>",
        "<MSG_PREFSBAD>The preferences file could not be read. It was set aside and new preferences were started.</MSG_PREFSBAD>",
        "<MSG_LASTBOOKFAILED>The last book could not be opened.</MSG_LASTBOOKFAILED>",
        "<MSG_DEFAULTBOOKFAILED>The book could not be opened; the one that comes with the program is shown.</MSG_DEFAULTBOOKFAILED>",
        "<MSG_NOTHINGTOSAVE>There is no picture to save.</MSG_NOTHINGTOSAVE>",
        "<MSG_NOTHINGTOPRINT>There is no picture to print.</MSG_NOTHINGTOPRINT>",
    };
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
}

} // namespace modProgramSpecific

// Tool choice, the tool option controls and the tool settings kept between runs.
#include "mainwindow/frmMain.h"

#include "app/modQuorlan.h"
#include "app/modUsefulFunctions.h"
#include "colouring/Filler.h"
#include "colouring/Songs.h"
#include "languages/modLanguages.h"
#include "platform/Widgets.h"

namespace {
// Stores the integer as decimal text.
void store(const char* key, int value)
{
    modQuorlan::savePrefsData(QString::fromLatin1(key), QString::number(value));
}

// Radii for size buttons 0 to 5. The default size 2 gives a radius of 20.
constexpr int kRadius[6] = {5, 10, 20, 50, 100, 200};
} // namespace

// Setting lastTool too lets a colour picked from the stamps return to the bucket.
void frmMain::doBucket()
{
    m_doc.tool = m_doc.lastTool = Tool::Bucket;
    showControls(QStringLiteral("Bucket"));
    changeCursor(QStringLiteral("Bucket"));
    reColorBucket(m_doc.mColor);
    rFill[0]->setFillColor(m_doc.mColor);
}

void frmMain::doCrayon()
{
    m_doc.tool = m_doc.lastTool = Tool::Crayon;
    showControls(QStringLiteral("Crayon"));
    changeCursor(QStringLiteral("Crayon"));
    reColorCrayon(m_doc.mColor);
}

// lastTool is left alone, so a colour pick returns to the previous painting tool.
void frmMain::doStamp()
{
    m_doc.tool = Tool::Stamp;
    showControls(QStringLiteral("Stamps"));
    changeCursor(QStringLiteral("Stamp"));
    reColorStamp();
}

// Each press moves on to the next palette before showing the colours panel.
void frmMain::doColors()
{
    togglePalette();
    showControls(QStringLiteral("Colors"));
}

void frmMain::doSongs()
{
    showControls(QStringLiteral("Songs"));
}

// The canvas size is set before each of doClear, goBack and goForward, and the result goes to
// showChanged.
void frmMain::doClear()
{
    m_doc.canvasSize = PaintArea->size();
    showChanged(m_doc.doClear());
    showStatus(m_doc.iImageArray);
}

void frmMain::togglePalette()
{
    // Past iPaletteCount the palette wraps back to 1. LoadPalette has already stored lastPalette,
    // and this writes the same value again.
    if (++iPalette > iPaletteCount)
        iPalette = 1;
    LoadPalette(iPalette);
    store("lastPalette", iPalette);
}

// "Normal" removes the window's own cursor, and other names change nothing. A missing cursor
// resource keeps the current one.
void frmMain::changeCursor(const QString& name)
{
    const std::optional<QCursor>* cursor = nullptr;
    if (name == QLatin1String("Bucket"))
        cursor = &cursBucket;
    else if (name == QLatin1String("Crayon"))
        cursor = &cursCrayon;
    else if (name == QLatin1String("Stamp"))
        cursor = &cursStamp;
    else if (name == QLatin1String("Normal"))
        unsetCursor();
    if (cursor && *cursor)
        setCursor(**cursor);
}

// An index outside 0..5 keeps the old radius but is still stored.
void frmMain::changeSize(int index)
{
    if (index >= 0 && index <= 5)
        m_doc.iRad = kRadius[index];
    if (RadioButton* button = rbCrayon.at(index))
        button->setValue(true);
    store("lastSize", index);
}

// Any change restarts the song at its first note. A number with no song unmutes the canvas but
// keeps the old notes and title, and is stored anyway.
void frmMain::changeSong(int n)
{
    iSongCurrent = 0;
    bMute = false;
    if (n == 0) {
        bMute = true;
        txtSong->setText(modLanguages::getCaption(QStringLiteral("MSG_MUTE")));
    } else if (const songs::Song* song = songs::byNumber(n)) {
        LoadSong(QString::fromLatin1(song->key));
        txtSong->setText(QString::fromLatin1(song->title));
    }
    store("lastSong", n);
}

// Example: a stored lastSize of 9 is outside 0..5, so the fallback 2 is returned.
int frmMain::storedInRange(const char* key, int fallback, int low, int high)
{
    // A hand-edited value outside its range falls back as a missing one does.
    const int v = modUsefulFunctions::cInt(modQuorlan::getPrefsData(QString::fromLatin1(key), QString::number(fallback)));
    return v >= low && v <= high ? v : fallback;
}

// changeSize, LoadPalette and changeSong each store their value again as they apply it.
void frmMain::loadSavedPrefs()
{
    changeSize(storedInRange("lastSize", 2, 0, 5));
    modProgramSpecific::iStamp = storedInRange("lastStamp", 0, 0, 39);
    LoadPalette(storedInRange("lastPalette", 0, 0, 5));
    const int r = storedInRange("lastColorR", 255, 0, 255);
    const int g = storedInRange("lastColorG", 0, 0, 255);
    const int b = storedInRange("lastColorB", 0, 0, 255);
    m_doc.mColor = colour::rgb(r, g, b);
    m_doc.iStampSize = storedInRange("lastStampSize", 1, 0, 2);
    changeSong(storedInRange("lastSong", 0, 0, 11));
}

void frmMain::imgStamp_MouseDown(int index)
{
    // A new stamp always starts unrotated.
    modProgramSpecific::iStamp = index;
    m_doc.iStampRotate = 0.0;
    store("lastStamp", index);
    reColorStamp();
}

void frmMain::rbStampSize_Action(int index)
{
    m_doc.iStampSize = index;
    store("lastStampSize", index);
}

void frmMain::setFillMode(int mode)
{
    m_doc.mFiller->iFillMode = mode;
}

void frmMain::goBack()
{
    m_doc.canvasSize = PaintArea->size();
    showChanged(m_doc.goBack());
    showStatus(m_doc.iImageArray);
}

void frmMain::goForward()
{
    m_doc.canvasSize = PaintArea->size();
    showChanged(m_doc.goForward());
    showStatus(m_doc.iImageArray);
}

// The main window's open sequence, its one-shot book load and the tool panel switching.
#include "mainwindow/frmMain.h"

#include "books/BooksFolder.h"
#include "colouring/Filler.h"
#include "colouring/Songs.h"
#include "languages/modLanguages.h"
#include "mainwindow/modMainForm.h"
#include "platform/Widgets.h"
#include "resources/BookResources.h"
#include "resources/Cursors.h"
#include "resources/ToolPictures.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenuBar>
#include <QTimer>

namespace {
// A picture of its own with its own mask, so painting into it leaves the resource alone.
PicturePtr toolCopy(const PicturePtr& item, const PicturePtr& maskItem)
{
    // A null picture gives no copy, and a null mask leaves the copy without one.
    if (!item)
        return nullptr;
    PicturePtr copy = item->copy();
    if (maskItem)
        copy->setMask(maskItem->copy());
    return copy;
}

std::optional<QCursor> cursorOf(const resources::CursorPtr& cursor)
{
    // A missing cursor resource becomes an empty optional, and changeCursor then leaves the
    // current cursor as it is.
    if (!cursor)
        return std::nullopt;
    return *cursor;
}
} // namespace

// Sets up the window in a fixed order: stamps before their thumbnails, cursors before the first
// setCursor, and tool pictures before they are recoloured. Panels are placed before showControls.
// Saved preferences come near the end, so what they restore replaces the defaults set above.
void frmMain::eventOpen()
{
    // Song 0 mutes the canvas and shows the mute caption until another song is chosen.
    changeSong(0);
    modMainForm::handleFormOpen();
    showFileMenu();
    setWindowState(windowState() | Qt::WindowMaximized);
    update();

    initStamps();
    // Slot 0 of the thumbnail table is not used, so thumbnail i goes to stamp button i-1.
    for (int i = 1; i < int(modProgramSpecific::pThumbs.size()); ++i)
        imgStamp[i - 1]->setBackdrop(modProgramSpecific::pThumbs[i]);

    cursStamp = cursorOf(resources::XMLcursorStamp());
    cursCrayon = cursorOf(resources::XMLcursorCrayon());
    cursBucket = cursorOf(resources::XMLcursorBucket());
    if (cursBucket)
        setCursor(*cursBucket);

    createBookFolder();
    copyDefaultBooks();

    Filler* mFiller = m_doc.mFiller.get(); // the fill engine the window's document made

    using namespace resources;
    // The pictures are copied separately because each set has its own job. The mPict pictures are
    // recoloured and shown. The o pictures are turned black and white and serve as the fill mask
    // in reColorTool. The multi pictures serve as its paper.
    mPictCrayon = toolCopy(Crayon(), CrayonMask());
    mPictBucket = toolCopy(Bucket(), BucketMask());
    oCrayon = toolCopy(Crayon(), CrayonMask());
    oBucket = toolCopy(Bucket(), BucketMask());
    multiCrayon = toolCopy(CrayonMultiply(), CrayonMask());
    multiBucket = toolCopy(BucketMultiply(), BucketMask());
    mFiller->MakeBW(oCrayon, 3);
    mFiller->MakeBW(oBucket, 3);

    LoadColorLists();
    LoadPalette(1);
    LoadSong(QStringLiteral("TwinkleTwinkle"));
    // With iSong at 1, PlaySongNote plays a note on each click.
    iSong = 1;
    bMute = false;
    // Every note is ready before the first click, so it sounds within a frame of it.
    songs::prepareNotes();

    // The order matches the palette numbers 1 to 5 that rPal_MouseDown passes on as index+1.
    // PaletteRandom is still sixteen blacks here, so its button starts black.
    const QList<QList<Colour>*> palettes = {&PaletteStandard, &PaletteBright, &PaletteDark, &PalettePastel,
                                            &PaletteRandom};
    for (int i = 0; i < palettes.size(); ++i)
        rPal[i]->setFillColor(palettes[i]->value(0, colour::black));

    // All five panels share the stamps panel's place, so showControls only has to swap which one
    // is visible.
    for (Canvas* panel : {canCrayon, canColors, canSongs, canBucket})
        panel->move(canStamps->pos());
    showControls(QStringLiteral("Bucket"));

    loadSavedPrefs();
    // Only the tool is set here, not lastTool. A colour picked from the stamps therefore goes to
    // the bucket until a tool button is pressed.
    m_doc.tool = Tool::Bucket;
    // With no stored colour this gives rgb(255, 0, 255). That replaces the colour loadSavedPrefs
    // set, whose blue fallback is 0.
    m_doc.mColor = colour::rgb(storedInRange("lastColorR", 255, 0, 255), storedInRange("lastColorG", 0, 0, 255),
                               storedInRange("lastColorB", 255, 0, 255));
    reColorBucket(m_doc.mColor);
    rFill[0]->setFillColor(m_doc.mColor);
    // iStampSize is kept in 0..2 by loadSavedPrefs.
    if (RadioButton* size = rbStampSize.at(m_doc.iStampSize))
        size->setValue(true);
}

// OpenBook's success ends here. If both it and the Space book fail, no status message is added.
void frmMain::timLoad_Action()
{
    if (OpenBook(defaultBook))
        return;
    // The book to open shows no page, or there is none: the Space book that comes with the
    // program is opened from the resources, whatever lies in the books folder.
    if (!openBookBytes(resources::CBSpace()))
        return;
    // Empty when the books folder is unknown, so the comparison below cannot match it.
    const QString space = modColoringbook::BookFolder.isEmpty()
        ? QString()
        : QDir(modColoringbook::BookFolder).filePath(QStringLiteral("CBSpace.cb"));
    // Example: an empty defaultBook, or one that is the folder's CBSpace.cb, gives
    // MSG_DEFAULTBOOKFAILED. Any other book gives MSG_LASTBOOKFAILED.
    const bool lastBook = !defaultBook.isEmpty() && QFileInfo(defaultBook) != QFileInfo(space);
    const QString key = lastBook ? QStringLiteral("MSG_LASTBOOKFAILED") : QStringLiteral("MSG_DEFAULTBOOKFAILED");
    // The caption goes in front of the status text that is already shown.
    txtStatus->setText(modLanguages::getCaption(key) + QLatin1Char(' ') + txtStatus->text());
}

void frmMain::showFileMenu()
{
    modMainForm::setFileMenuVisible(true);
}

// Everything is hidden first, so at most one panel shows. An unknown name leaves all panels and
// the group box hidden, though m_panel still records it.
void frmMain::showControls(const QString& name)
{
    m_panel = name;
    for (Canvas* panel : {canColors, canStamps, canCrayon, canSongs, canBucket})
        panel->hide();
    grpControls->setTitle(QString());
    grpControls->hide();
    struct Row {
        const char* name;
        Canvas* panel;
        const char* key;
    };
    // The Crayon panel's title uses the brush sizes caption.
    const Row rows[] = {{"Bucket", canBucket, "MSG_BUCKET"},
                        {"Colors", canColors, "MSG_COLORS"},
                        {"Stamps", canStamps, "MSG_STAMPS"},
                        {"Crayon", canCrayon, "MSG_BRUSHSIZES"},
                        {"Songs", canSongs, "MSG_SONGS"}};
    for (const Row& row : rows)
        if (name == QLatin1String(row.name)) {
            row.panel->show();
            grpControls->setTitle(modLanguages::getCaption(QString::fromLatin1(row.key)));
            grpControls->show();
            return;
        }
}

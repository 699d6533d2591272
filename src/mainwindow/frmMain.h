#pragma once

#include "platform/Picture.h"
#include "platform/Window.h"

#include <QByteArray>
#include <QCursor>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class Filler;

// The program's one document window. Its controls, menus and tools arrive with their own
// subsystems; this holds the single instance, the open and the close-to-quit.
class frmMain : public Window {
    Q_OBJECT
public:
    // The one main window, created (and opened) on first use. While its open sequence
    // runs, this returns the window being opened.
    static frmMain* instance();
    // The main window when one exists; never creates it.
    static frmMain* existing() { return s_instance.data(); }

    void eventOpen();

    // The open document (src/books).
    // Makes the book file the open document and shows its first page; an empty path does nothing.
    void OpenBook(const QString& path);

    // Save, print, import and the book windows (src/books).
    void doSave();
    void doPrint();
    void doImportBook();
    void doOpen();
    void doMakeBook();
    // Hook called after every translation with the main window's prefix.
    void initListColumns();

    // The state of the child's colouring, with the values it has when the window is made.
    int iImageArray = 0;                 // page shown
    QList<QByteArray> ImageArray;        // each page as the bytes of its picture file
    int iPalette = 1;
    int iPaletteCount = 5;
    int iSong = 1;                       // 1: painting clicks play the song's notes
    int iSongCurrent = 0;                // next note of the current song
    PicturePtr mBigMap;                  // display copy of the working picture
    Colour mColor = 0;
    PicturePtr mCrayon;
    std::shared_ptr<Filler> mFiller;
    PicturePtr mPict;                    // working picture every tool writes into
    PicturePtr mPictCrayon;
    QList<Colour> PaletteBright;
    QList<Colour> PaletteDark;
    QList<Colour> PalettePastel;
    QList<Colour> PaletteRandom;
    QList<Colour> PaletteStandard;
    QString defaultBook;                 // book the one-shot timer opens
    bool bBucket = true;
    bool bCrayon = false;
    PicturePtr mBucket;
    PicturePtr mPictBucket;
    std::optional<QCursor> cursBucket;
    std::optional<QCursor> cursCrayon;
    int iRad = 5;                        // crayon radius in pixels
    bool bStamp = false;
    std::optional<QCursor> cursStamp;
    QList<QByteArray> ImageTempArray;    // coloured state of each page as PNG bytes
    QStringList songNotes;
    bool bMute = true;
    PicturePtr oPict;                    // mask of the page shown
    PicturePtr oCrayon;
    int iStampSize = 1;
    PicturePtr pPict;                    // paper of the page shown
    PicturePtr multiCrayon;
    QString lastTool = QStringLiteral("Bucket");
    PicturePtr oBucket;
    PicturePtr multiBucket;
    double iStampRotate = 0.0;
    PicturePtr pUndo;
    PicturePtr pRedo;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMain();
    static inline QPointer<frmMain> s_instance;
};

// The shared menu bar without menus, for windows that offer none of the program's menus.
class MenuBarEmpty {
public:
    static QMenuBar* instance();
};

#pragma once

#include "app/ProgramHooks.h"
#include "net/modBanner.h"
#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/Window.h"

#include <QByteArray>
#include <QCursor>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class Canvas;
class Filler;
class ImageWell;
class QGroupBox;
class QTimer;
class QToolBar;
class TextLabel;

// The program's one document window: canvas, tool panels, colour buttons, menus, toolbar
// and the state of the child's colouring. Each subsystem keeps its methods in its own
// folder: layout, menus and routing in src/mainwindow, painting, tools, palettes and songs
// in src/colouring, the open document and the books folder in src/books.
class frmMain : public Window {
    Q_OBJECT
public:
    // The one main window, created (and opened) on first use. While its open sequence
    // runs, this returns the window being opened.
    static frmMain* instance();
    // The main window when one exists; never creates it.
    static frmMain* existing() { return s_instance.data(); }

    // --- Open sequence and routing (src/mainwindow) ---
    void eventOpen();
    void timLoad_Action();
    void showFileMenu();
    // Hook called after every translation with the main window's prefix.
    void initListColumns();
    void showControls(const QString& name);
    void tbMain_Action(const QString& itemName);
    // The controls the brand banners place and fill.
    modBanner::BannerControls bannerControls() const;
    // Arrow keys turn the stamp; the key is never consumed.
    bool Event_KeyDown(int key);

    // --- The open document (src/books) ---
    // Makes the book file the open document and shows its first page; an empty path does
    // nothing. True when the book gave pages.
    bool OpenBook(const QString& path);
    void doOpenFile();
    void LoadImageFromArray(int index);
    void saveTempImage();
    void clearTempImage();
    void createBookFolder();
    void copyDefaultBooks();
    void writebook(const QString& fileName, const QByteArray& contents, bool isDefault);

    // Save, print, import and the book windows (src/books).
    void doSave();
    void doPrint();
    void doImportBook();
    void doOpen();
    void doMakeBook();

    // --- Canvas, display copy and undo (src/colouring) ---
    bool PaintArea_MouseDown(int x, int y);
    void PaintArea_MouseDrag(int x, int y);
    void PaintArea_MouseUp(int x, int y);
    // Refreshes the display copy from the working picture: all of it, or only what changed.
    void UpdateBigMap();
    void UpdateBigMap(const QRect& changed);
    void addUndo();
    void addRedo();
    void loadUndo();
    void loadRedo();
    void resetUndo();

    // --- Tools and saved settings (src/colouring) ---
    void doBucket();
    void doCrayon();
    void doStamp();
    void doColors();
    void doSongs();
    void doClear();
    void togglePalette();
    void changeCursor(const QString& name);
    void changeSize(int index);
    void changeSong(int n);
    void loadSavedPrefs();
    void goBack();
    void goForward();

    // --- Stamps and tool previews (src/colouring) ---
    void initStamps();
    // Draws the stamp into the working picture; returns the rectangle it covered.
    QRect drawStamp(int x, int y, const PicturePtr& target, const PicturePtr& stamp, const PicturePtr& mask, int size);
    void rotateStamp(bool right);
    void reColorStamp();
    void drawStampThumb(int x, int y, const PicturePtr& stamp, const PicturePtr& mask);
    void reColorCrayon(Colour c);
    void reColorBucket(Colour c);
    void UpdateCrayon();
    void UpdateBucket();
    void imgStamp_MouseDown(int index);
    void rbStampSize_Action(int index);
    void setFillMode(int mode);

    // --- Colours and palettes (src/colouring) ---
    void LoadColorLists();
    void LoadPalette(int n);
    void rColor_MouseDown(int index);
    void rPal_MouseDown(int index);

    // --- Songs (src/colouring) ---
    void LoadSong(const QString& key);
    void PlayNote(const QString& note);
    void PlaySongNote();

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

    // Controls, by their design names.
    QToolBar* tbMain = nullptr;
    QWidget* Frame1 = nullptr;
    TextLabel* txtStatus = nullptr;
    ImageWell* imgBanner = nullptr;
    QTimer* timBanner = nullptr;
    QTimer* timLoad = nullptr;
    Canvas* PaintArea = nullptr;
    QGroupBox* grpControls = nullptr;
    QGroupBox* grpColors = nullptr;
    Canvas* canStamps = nullptr;
    Canvas* canSongs = nullptr;
    Canvas* canBucket = nullptr;
    Canvas* canColors = nullptr;
    Canvas* canCrayon = nullptr;
    ControlArray<Canvas, 5> imgCrayon;
    ControlArray<RadioButton, 5> rbCrayon;
    TextLabel* lblSong = nullptr;
    TextLabel* txtSong = nullptr;
    ControlArray<Canvas, 12> imgSong;    // no buttons at 5, 6, 8 and 10
    ControlArray<Rectangle, 6> rPal;
    ControlArray<RadioButton, 6> rbColor;
    ControlArray<Canvas, 40> imgStamp;
    TextLabel* StaticText2 = nullptr;
    ControlArray<RadioButton, 3> rbStampSize;
    PictureButton* PictureButton1 = nullptr;
    PictureButton* PictureButton2 = nullptr;
    ControlArray<Rectangle, 1> rFill;
    ControlArray<RadioButton, 3> rbBucket;
    Canvas* Canvas1 = nullptr;
    Canvas* Canvas2 = nullptr;
    ControlArray<Rectangle, 16> rColor;
    Canvas* CrayonArea = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    frmMain();
    void CreateControls();
    void createToolPanels(QWidget* group);
    void createColourGroup(QWidget* group);
    void paintCanvas(QPainter& painter, const QRect& area);
    void paintPreview(QPainter& painter);
    void showPage(const QByteArray& page, const QByteArray& saved);
    void redrawPreview();
    void applyCurrentColour();
    void reColorTool(const PicturePtr& tool, const PicturePtr& fillMask, const PicturePtr& paper, Colour c,
                     QPoint test, std::initializer_list<QPoint> seeds);
    void updatePreview(PicturePtr& preview, const PicturePtr& tool, const PicturePtr& maskItem);
    void reportNoMemoryLater();
    void restoreSnapshot(PicturePtr& snapshot, PicturePtr& opposite);

    static inline QPointer<frmMain> s_instance;
    QWidget* m_content = nullptr;
    bool m_loadStarted = false;
    bool m_memoryMessagePending = false;
    bool m_previewIsStamp = false;   // the preview area shows the stamp drawn by reColorStamp
    QImage m_stampPreview;           // kept so that every expose draws it again
};

// The shared menu bar without menus, for windows that offer none of the program's menus.
class MenuBarEmpty {
public:
    static QMenuBar* instance();
};

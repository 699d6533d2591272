#pragma once

#include "app/ProgramHooks.h"
#include "colouring/ColouringDocument.h"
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
class ImageWell;
class QLabel;
class QGroupBox;
class QTimer;
class QToolBar;
class TextLabel;

// The program's one document window: canvas, tool panels, colour buttons, menus and
// toolbar. The page and everything that changes it live in its ColouringDocument; the
// handlers forward to it and repaint exactly what it says changed.
class frmMain : public Window {
    Q_OBJECT
public:
    // The one main window, created (and opened) on first use. While its open sequence
    // runs, this returns the window being opened.
    static frmMain* instance();
    // The main window when one exists; never creates it.
    static frmMain* existing() { return s_instance.data(); }
    // Lets the modules below the main window reach it (see modProgramSpecific::mainWindow).
    static void installHooks();

    // --- Open sequence and routing (src/mainwindow) ---
    void eventOpen();
    void timLoad_Action();
    void showFileMenu();
    // The book's bytes become the open document, as OpenBook does for a file.
    bool openBookBytes(const QByteArray& bytes);
    // Hook called after every translation with the main window's prefix.
    void initListColumns();
    void showControls(const QString& name);
    void tbMain_Action(const QString& itemName);
    // The controls the brand banners place and fill.
    modBanner::BannerControls bannerControls() const;
    // Arrow keys turn the stamp; the key is never consumed.
    bool Event_KeyDown(int key);

    // --- The open document ---
    // Makes the book file the open document and shows its first page; an empty path, or a
    // book with no page to show, changes nothing. True when the book was opened.
    bool OpenBook(const QString& path);
    void doOpenFile();
    void LoadImageFromArray(int index);
    void saveTempImage();
    void clearTempImage();
    void createBookFolder();
    void copyDefaultBooks();
    void writebook(const QString& fileName, const QByteArray& contents, bool isDefault);

    // Save, print, import and the book windows.
    void doSave();
    void doPrint();
    void doImportBook();
    void doOpen();
    void doMakeBook();

    // --- Canvas and undo ---
    bool PaintArea_MouseDown(int x, int y);
    void PaintArea_MouseDrag(int x, int y);
    void PaintArea_MouseUp(int x, int y);
    void loadUndo();
    void loadRedo();
    void resetUndo();

    // --- Tools and saved settings ---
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

    // --- Stamps and tool previews ---
    void initStamps();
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

    // --- Colours and palettes ---
    void LoadColorLists();
    void LoadPalette(int n);
    void rColor_MouseDown(int index);
    void rPal_MouseDown(int index);

    // --- Songs ---
    void LoadSong(const QString& key);
    void PlayNote(const QString& note);
    void PlaySongNote();

    // The page, its book, undo and the active tool.
    ColouringDocument& document() { return m_doc; }
    const ColouringDocument& document() const { return m_doc; }

    // The window's own state, with the values it has when the window is made.
    int iPalette = 1;
    int iPaletteCount = 5;
    int iSong = 1;                       // 1: painting clicks play the song's notes
    int iSongCurrent = 0;                // next note of the current song
    PicturePtr mCrayon;
    PicturePtr mPictCrayon;
    QList<Colour> PaletteBright;
    QList<Colour> PaletteDark;
    QList<Colour> PalettePastel;
    QList<Colour> PaletteRandom;
    QList<Colour> PaletteStandard;
    QString defaultBook;                 // book the one-shot timer opens
    PicturePtr mBucket;
    PicturePtr mPictBucket;
    std::optional<QCursor> cursBucket;
    std::optional<QCursor> cursCrayon;
    std::optional<QCursor> cursStamp;
    QStringList songNotes;
    bool bMute = true;
    PicturePtr oCrayon;
    PicturePtr multiCrayon;
    PicturePtr oBucket;
    PicturePtr multiBucket;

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
    // A stored whole number, or the fallback when it is missing or outside low..high.
    static int storedInRange(const char* key, int fallback, int low, int high);
    frmMain();
    void CreateControls();
    void createToolPanels(QWidget* group);
    void createColourGroup(QWidget* group);
    void paintCanvas(QPainter& painter, const QRect& area);
    void paintPreview(QPainter& painter);
    // Puts what the document changed on the screen before the handler goes on.
    void showChanged(const QRect& changed);
    void showStatus(int index);
    void useTool(Tool tool);
    void redrawPreview();
    void applyCurrentColour();
    void reColorTool(const PicturePtr& tool, const PicturePtr& fillMask, const PicturePtr& paper, Colour c,
                     QPoint test, std::initializer_list<QPoint> seeds);
    void updatePreview(PicturePtr& preview, const PicturePtr& tool, const PicturePtr& maskItem);
    void reportNoMemoryLater();
    // Moves the controls of a row right when the label before them has grown into them.
    static void keepBeside(QLabel* label, std::initializer_list<QWidget*> row);

    static inline QPointer<frmMain> s_instance;
    ColouringDocument m_doc;
    QWidget* m_content = nullptr;
    bool m_loadStarted = false;
    QString m_panel;                 // the tool panel on show
    bool m_memoryMessagePending = false;
    bool m_previewIsStamp = false;   // the preview area shows the stamp drawn by reColorStamp
    QImage m_stampPreview;           // kept so that every expose draws it again
};


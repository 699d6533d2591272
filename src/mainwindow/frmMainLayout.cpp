// The main window's controls at their design places, with their anchors and handlers.
#include "mainwindow/frmMain.h"

#include "platform/Anchors.h"
#include "platform/Widgets.h"
#include "resources/SongResources.h"
#include "resources/ToolPictures.h"
#include "resources/WindowPictures.h"

#include <QGroupBox>
#include <QTimer>

namespace {
// The anchor set that pins a control to its parent's left and top edges, used for every tool
// panel.
constexpr int LT = anchors::Left | anchors::Top;
}

// Builds the content area in dependency order: the frame first, then the status line, banner and
// timers, then the canvas and the two groups inside the frame. The groups are filled last because
// their panels and swatches take them as parents.
void frmMain::CreateControls()
{
    QWidget* area = m_content;
    // Frame1 is 1131 wide, so it leaves a 20-pixel margin on each side of the 1171-pixel content.
    // Anchoring it on all sides lets it stretch with the window.
    Frame1 = addControl<QWidget>(QStringLiteral("Frame1"), kNoIndex, area, {20, 4, 1131, 626});
    anchors::lock(Frame1, anchors::All);
    // 632 + 18 = 650 places the status line along the bottom of the content area, where its
    // anchors keep it.
    txtStatus = addControl<TextLabel>(QStringLiteral("txtStatus"), kNoIndex, area, {0, 632, 1171, 18});
    anchors::lock(txtStatus, anchors::Left | anchors::Right | anchors::Bottom);
    imgBanner = addControl<ImageWell>(QStringLiteral("imgBanner"), kNoIndex, area, {661, 14, 25, 25});
    // The banner starts hidden.
    imgBanner->hide();

    timBanner = new QTimer(this);
    timBanner->setObjectName(QStringLiteral("timBanner"));
    // Ticks once a second and hands the banner module the controls it places and fills; nothing
    // here starts the timer.
    timBanner->setInterval(1000);
    connect(timBanner, &QTimer::timeout, this, [this] { modBanner::handleTimBanner(bannerControls()); });
    connect(imgBanner, &ImageWell::mouseDown, this, [] { modBanner::handleBannerMousedown(); });
    timLoad = new QTimer(this);
    timLoad->setObjectName(QStringLiteral("timLoad"));
    // A single 250 ms shot, which showEvent starts only once, to open the default book after the
    // window is on screen.
    timLoad->setInterval(250);
    timLoad->setSingleShot(true);
    connect(timLoad, &QTimer::timeout, this, [this] { timLoad_Action(); });

    // x 334 puts the canvas right of grpControls (0 to 200) and grpColors (211 to 331). Its size
    // of 797 × 624 fills the rest of Frame1, since 1131 − 334 = 797.
    PaintArea = addControl<Canvas>(QStringLiteral("PaintArea"), kNoIndex, Frame1, {334, 2, 797, 624});
    anchors::lock(PaintArea, anchors::All);
    // The canvas paints every pixel itself, so the toolkit clears nothing first.
    PaintArea->setAttribute(Qt::WA_OpaquePaintEvent);
    // Each exposed rectangle is drawn by paintCanvas.
    PaintArea->onPaint = [this](QPainter& painter, const QRect& exposed) { paintCanvas(painter, exposed); };
    // A press that returns false ends the gesture: no drag or release follows it.
    auto gesture = std::make_shared<bool>(false);
    // All three handlers share one flag through the shared_ptr, which keeps it alive after this
    // function returns.
    connect(PaintArea, &Canvas::mouseDown, this, [this, gesture](int x, int y) { *gesture = PaintArea_MouseDown(x, y); });
    connect(PaintArea, &Canvas::mouseDrag, this, [this, gesture](int x, int y) {
        if (*gesture)
            PaintArea_MouseDrag(x, y);
    });
    connect(PaintArea, &Canvas::mouseUp, this, [this, gesture](int x, int y) {
        // The release clears the flag, so drags that follow a release are ignored until a press
        // starts a gesture again.
        if (*gesture)
            PaintArea_MouseUp(x, y);
        *gesture = false;
    });

    // The tool group is 200 wide. Its anchors hold it to the left edge while it grows in height
    // only.
    grpControls = addControl<QGroupBox>(QStringLiteral("grpControls"), kNoIndex, Frame1, {0, 7, 200, 619}, QString());
    anchors::lock(grpControls, anchors::Left | anchors::Top | anchors::Bottom);
    grpColors = addControl<QGroupBox>(QStringLiteral("grpColors"), kNoIndex, Frame1, {211, 6, 120, 620},
                                      QStringLiteral("Colors"));
    anchors::lock(grpColors, anchors::Left | anchors::Top | anchors::Bottom);
    // The panels and swatches are created inside the groups, so the groups must exist first.
    createToolPanels(grpControls);
    createColourGroup(grpColors);
}

// The four controls the banner module works with: the content area, the frame, the banner image
// and the status line.
modBanner::BannerControls frmMain::bannerControls() const
{
    return {m_content, Frame1, imgBanner, txtStatus};
}

void frmMain::createToolPanels(QWidget* group)
{
    // Every tool panel is pinned left and top and starts hidden.
    auto panel = [&](const char* name, QRect place) {
        auto* p = addControl<Canvas>(QString::fromLatin1(name), kNoIndex, group, place);
        anchors::lock(p, LT);
        p->hide();
        return p;
    };
    canStamps = panel("canStamps", {0, 17, 196, 588});
    canSongs = panel("canSongs", {0, 26, 196, 422});
    canBucket = panel("canBucket", {4, 188, 196, 174});
    canColors = panel("canColors", {4, 329, 196, 235});
    canCrayon = panel("canCrayon", {4, 463, 196, 189});

    // Crayon sizes.
    using namespace resources;
    // Picture functions, one per crayon size, indexed like the radio buttons.
    PicturePtr (*const sizePictures[5])() = {size0, size1, size2, size3, size4};
    const char* sizeNames[5] = {"Small", "Medium", "Large", "Gigantic", "Enormous"};
    const int sizeTops[5] = {12, 46, 81, 116, 151};
    for (int i = 0; i < 5; ++i) {
        // The size images stand 35 pixels apart, at tops 5, 40, 75, 110 and 145. Their radio
        // buttons use their own list of tops, so a button does not sit exactly level with its
        // image.
        imgCrayon[i] = addControl<Canvas>(QStringLiteral("imgCrayon"), i, canCrayon, {5, 5 + 35 * i, 32, 32});
        imgCrayon[i]->setBackdrop(sizePictures[i]());
        // The image and the radio button both call changeSize with the same index, so clicking
        // either one picks that size.
        connect(imgCrayon[i], &Canvas::mouseDown, this, [this, i] { changeSize(i); });
        rbCrayon[i] = addControl<RadioButton>(QStringLiteral("rbCrayon"), i, canCrayon, {49, sizeTops[i], 136, 20},
                                              QString::fromLatin1(sizeNames[i]));
        connect(rbCrayon[i], &RadioButton::action, this, [this, i] { changeSize(i); });
    }

    // Songs.
    lblSong = addControl<TextLabel>(QStringLiteral("lblSong"), kNoIndex, canSongs, {12, 191, 168, 20},
                                    QStringLiteral("Current Song:"));
    txtSong = addControl<TextLabel>(QStringLiteral("txtSong"), kNoIndex, canSongs, {14, 213, 168, 71},
                                    QStringLiteral("None"));
    txtSong->setWordWrap(true);
    txtSong->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    struct SongButton {
        int index, left, top;
        PicturePtr (*picture)();
    };
    // Eight buttons fill indexes 0 to 4, 7, 9 and 11. Index 4 sits left of index 3 in the second
    // row, so position does not follow index.
    const SongButton songButtons[] = {{0, 12, 11, v_1_0402},  {1, 72, 11, v_1_05012}, {2, 132, 11, Cloudy},
                                      {4, 12, 71, Women_4},   {3, 72, 71, teapot48},  {7, 132, 70, mouse48},
                                      {9, 12, 134, cow48},    {11, 72, 134, smile48}};
    for (const SongButton& b : songButtons) {
        const int i = b.index;
        imgSong[i] = addControl<Canvas>(QStringLiteral("imgSong"), i, canSongs, {b.left, b.top, 48, 48});
        imgSong[i]->setBackdrop(b.picture());
        imgSong[i]->setCursor(Qt::PointingHandCursor);
        // changeSong receives the array index, not the button's place on the panel.
        connect(imgSong[i], &Canvas::mouseDown, this, [this, i] { changeSong(i); });
    }

    // Palettes.
    const int palTops[6] = {11, 45, 79, 113, 147, 182};
    const int palButtonTops[6] = {18, 52, 86, 120, 153, 186};
    const char* palNames[6] = {"Standard", "Light", "Dark", "Pastel", "Random", "Select"};
    // Both the colour rectangle and its radio button call rPal_MouseDown with the same palette
    // index.
    for (int i = 0; i < 6; ++i) {
        rPal[i] = addControl<Rectangle>(QStringLiteral("rPal"), i, canColors, {4, palTops[i], 32, 32});
        connect(rPal[i], &Rectangle::mouseDown, this, [this, i] { rPal_MouseDown(i); });
        rbColor[i] = addControl<RadioButton>(QStringLiteral("rbColor"), i, canColors, {48, palButtonTops[i], 137, 20},
                                             QString::fromLatin1(palNames[i]));
        connect(rbColor[i], &RadioButton::action, this, [this, i] { rPal_MouseDown(i); });
    }

    // Stamps: five columns, eight rows, in the order the children know them.
    static const int grid[8][5] = {{0, 1, 2, 3, 4},      {9, 8, 7, 6, 5},      {19, 18, 17, 16, 15},
                                   {14, 13, 12, 11, 10}, {20, 21, 22, 23, 24}, {25, 26, 27, 28, 29},
                                   {39, 38, 37, 36, 35}, {30, 31, 32, 33, 34}};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c) {
            // grid maps each cell to a stamp index and covers 0 to 39 once each. For example, row
            // 1, column 0 holds index 9 at x 10 + 36·0 = 10 and y 15 + 36·1 = 51.
            const int i = grid[r][c];
            imgStamp[i] = addControl<Canvas>(QStringLiteral("imgStamp"), i, canStamps, {10 + 36 * c, 15 + 36 * r, 32, 32});
            imgStamp[i]->setCursor(Qt::PointingHandCursor);
            connect(imgStamp[i], &Canvas::mouseDown, this, [this, i] { imgStamp_MouseDown(i); });
        }
    // The label shares the size buttons' row at y 308. keepBeside moves those buttons right when a
    // translation makes the label wider.
    StaticText2 = addControl<TextLabel>(QStringLiteral("StaticText2"), kNoIndex, canStamps, {12, 308, 64, 20},
                                        QStringLiteral("Size:"));
    const int sizeLefts[3] = {52, 100, 141};
    for (int i = 0; i < 3; ++i) {
        // The buttons are captioned 1, 2 and 3, one higher than their indexes.
        rbStampSize[i] = addControl<RadioButton>(QStringLiteral("rbStampSize"), i, canStamps,
                                                 {sizeLefts[i], 308, 40, 20}, QString::number(i + 1));
        connect(rbStampSize[i], &RadioButton::action, this, [this, i] { rbStampSize_Action(i); });
    }
    PictureButton1 = addControl<PictureButton>(QStringLiteral("PictureButton1"), kNoIndex, canStamps,
                                               {10, 334, 175, 32}, QStringLiteral("Rotate Left"));
    PictureButton1->setIconPicture(v_1_0806());
    connect(PictureButton1, &QPushButton::clicked, this, [this] { rotateStamp(false); });
    PictureButton2 = addControl<PictureButton>(QStringLiteral("PictureButton2"), kNoIndex, canStamps,
                                               {10, 375, 175, 32}, QStringLiteral("Rotate Right"));
    PictureButton2->setIconPicture(v_1_0808());
    connect(PictureButton2, &QPushButton::clicked, this, [this] { rotateStamp(true); });

    // Fill modes; "Rainbow" stays hidden, so only plain and textured can be chosen.
    rFill[0] = addControl<Rectangle>(QStringLiteral("rFill"), 0, canBucket, {4, 6, 32, 32});
    // Clicking the swatch picks plain fill and also checks its radio button, so the swatch and the
    // button show the same choice.
    connect(rFill[0], &Rectangle::mouseDown, this, [this] {
        setFillMode(0);
        rbBucket[0]->setValue(true);
    });
    rbBucket[0] = addControl<RadioButton>(QStringLiteral("rbBucket"), 0, canBucket, {48, 13, 137, 20}, QStringLiteral("Fill"));
    // Plain fill is the checked choice at start.
    rbBucket[0]->setValue(true);
    Canvas2 = addControl<Canvas>(QStringLiteral("Canvas2"), kNoIndex, canBucket, {4, 40, 32, 32});
    Canvas2->setBackdrop(Textured());
    // A radio button's index is its fill mode: 0 for plain, 2 for textured and 1 for the hidden
    // Rainbow button.
    connect(Canvas2, &Canvas::mouseDown, this, [this] {
        setFillMode(2);
        rbBucket[2]->setValue(true);
    });
    rbBucket[2] = addControl<RadioButton>(QStringLiteral("rbBucket"), 2, canBucket, {48, 49, 137, 20},
                                          QStringLiteral("Textured"));
    Canvas1 = addControl<Canvas>(QStringLiteral("Canvas1"), kNoIndex, canBucket, {4, 123, 32, 32});
    Canvas1->hide();
    rbBucket[1] = addControl<RadioButton>(QStringLiteral("rbBucket"), 1, canBucket, {48, 132, 137, 20},
                                          QStringLiteral("Rainbow"));
    rbBucket[1]->hide();
    // Each radio button passes its own index as the mode.
    for (int i = 0; i < 3; ++i)
        connect(rbBucket[i], &RadioButton::action, this, [this, i] { setFillMode(i); });
}

void frmMain::createColourGroup(QWidget* group)
{
    for (int i = 0; i < 16; ++i) {
        // Sixteen swatches in two columns of eight. For example, i = 5 lands at x 9 + 52·1 = 61
        // and y 18 + 51·2 = 120.
        rColor[i] = addControl<Rectangle>(QStringLiteral("rColor"), i, group, {9 + 52 * (i % 2), 18 + 51 * (i / 2), 50, 50});
        // Every swatch starts with the same fill colour.
        rColor[i]->setFillColor(colour::rgb(0, 255, 255));
        rColor[i]->setCursor(Qt::PointingHandCursor);
        connect(rColor[i], &Rectangle::mouseDown, this, [this, i] { rColor_MouseDown(i); });
    }
    // The last swatch row ends at 18 + 51·7 + 50 = 425, so the preview starts just below it at
    // 431.
    CrayonArea = addControl<Canvas>(QStringLiteral("CrayonArea"), kNoIndex, group, {10, 431, 100, 190});
    // The preview ignores the exposed rectangle and redraws itself whole.
    CrayonArea->onPaint = [this](QPainter& painter, const QRect&) { paintPreview(painter); };
    // A click on the preview calls LoadPalette(5).
    connect(CrayonArea, &Canvas::mouseDown, this, [this] { LoadPalette(5); });
}

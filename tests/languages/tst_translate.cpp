/*
 * Checks translateForm and the modIcons functions getIcon and changeFormIcons. translateForm
 * copies texts from the language lines in aLangData onto a window's title, controls, tabs, toolbar
 * actions and menu actions. getIcon and changeFormIcons pick pictures from aIconArray by
 * "PREFIX_name" key. TestWindow builds one of each kind of thing these visit, named so the keys in
 * the language lists reach them, and textOf reads any of them back by name. The translation test
 * applies a full language and then a partial one to the same window, so the second result shows
 * what a later language leaves alone. The icon tests compare icon colours or cache keys to tell
 * replaced icons from kept ones.
 */
#include "LangTestKit.h"

#include "app/modIcons.h"
#include "platform/Widgets.h"
#include "platform/Window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace modLanguages;

namespace {
// A window with one of every kind of thing that translation and icon replacement visit.
struct TestWindow {
    std::unique_ptr<Window> w = std::make_unique<Window>();
    // The menu bar has its own owner. Because it is declared after w, it is destroyed before the
    // window.
    std::unique_ptr<QMenuBar> bar = std::make_unique<QMenuBar>();
    TextLabel* lblTitle;
    // Four elements of one control array named rbSize, indexed 0 to 3.
    QRadioButton* rbSize[4];
    QGroupBox* grpTools;
    QPushButton* cmdGo;
    QToolButton* btnBevel;
    QToolBar* tbMain;
    QAction *tbOpen, *tbSave, *tbSep, *tbHelp;
    QTabWidget* tabPages;
    ImageWell* imgPic;
    Canvas* cnvDraw;
    QLineEdit* txtField;
    QComboBox* cmbChoice;
    QAction *mnuFile, *mnuOpen, *mnuRecent, *mnuRecent1, *mnuHelp, *mnuAbout;
    // One picture shared by the image well and the canvas, so picturesStayUntouched can check that
    // both still hold this very object.
    PicturePtr picture = Picture::create(4, 4);

    // Sets an action's object name, which forms the part after the prefix in its translation and
    // icon keys. It returns the action so calls can be chained.
    static QAction* named(QAction* a, const char* name)
    {
        a->setObjectName(name);
        return a;
    }

    TestWindow()
    {
        w->setWindowTitle("Design title");
        lblTitle = w->addControl<TextLabel>("lblTitle", kNoIndex, w.get(), {0, 0, 100, 20}, QString("Title"));
        for (int i = 0; i < 4; ++i)
            rbSize[i] = w->addControl<QRadioButton>("rbSize", i, w.get(), {0, 20 * i, 80, 20},
                                                    QString("Size %1").arg(i));
        grpTools = w->addControl<QGroupBox>("grpTools", kNoIndex, w.get(), {100, 0, 100, 100}, QString("Tools"));
        // This button sits inside grpTools, so translation must reach nested controls.
        cmdGo = w->addControl<QPushButton>("cmdGo", kNoIndex, grpTools, {5, 20, 80, 20}, QString("Go"));
        btnBevel = w->addControl<QToolButton>("btnBevel", kNoIndex, w.get(), {200, 0, 30, 30});
        btnBevel->setText("Bevel");
        tbMain = w->addControl<QToolBar>("tbMain", kNoIndex, w.get(), {0, 100, 300, 30});
        tbMain->setWindowTitle("Bar");
        tbOpen = named(tbMain->addAction("Open"), "tbOpen");
        tbSave = named(tbMain->addAction("Save"), "tbSave");
        // The separator keeps an empty object name.
        tbSep = tbMain->addSeparator();
        tbHelp = named(tbMain->addAction("Help"), "tbHelp");
        tabPages = w->addControl<QTabWidget>("tabPages", kNoIndex, w.get(), {0, 140, 200, 100});
        tabPages->addTab(new QWidget, "Page A");
        tabPages->addTab(new QWidget, "Page B");
        imgPic = w->addControl<ImageWell>("imgPic", kNoIndex, w.get(), {200, 140, 40, 40});
        imgPic->setImage(picture);
        cnvDraw = w->addControl<Canvas>("cnvDraw", kNoIndex, w.get(), {240, 140, 40, 40});
        cnvDraw->setBackdrop(picture);
        txtField = w->addControl<QLineEdit>("txtField", kNoIndex, w.get(), {0, 250, 100, 20});
        txtField->setText("typed");
        cmbChoice = w->addControl<QComboBox>("cmbChoice", kNoIndex, w.get(), {100, 250, 100, 20});
        cmbChoice->addItems({"one", "two"});

        QMenu* file = bar->addMenu("File");
        mnuFile = named(file->menuAction(), "mnuFile");
        mnuOpen = named(file->addAction("Open..."), "mnuOpen");
        file->addSeparator();
        QMenu* recent = file->addMenu("Recent");
        mnuRecent = named(recent->menuAction(), "mnuRecent");
        mnuRecent1 = named(recent->addAction("First recent"), "mnuRecent1");
        QMenu* help = bar->addMenu("Help");
        mnuHelp = named(help->menuAction(), "mnuHelp");
        mnuAbout = named(help->addAction("About"), "mnuAbout");
        w->setWindowMenuBar(bar.get());
    }

    QString textOf(const QString& thing) const
    {
        // The map is built once for all instances, and each entry reads a text that translation
        // may change. Only names in the map may be passed. For any other name, value() returns an
        // empty std::function, and calling it throws std::bad_function_call.
        static const QMap<QString, std::function<QString(const TestWindow&)>> read = {
            {"title", [](const TestWindow& t) { return t.w->windowTitle(); }},
            {"lblTitle", [](const TestWindow& t) { return t.lblTitle->text(); }},
            {"rbSize0", [](const TestWindow& t) { return t.rbSize[0]->text(); }},
            {"rbSize1", [](const TestWindow& t) { return t.rbSize[1]->text(); }},
            {"rbSize2", [](const TestWindow& t) { return t.rbSize[2]->text(); }},
            {"rbSize3", [](const TestWindow& t) { return t.rbSize[3]->text(); }},
            {"grpTools", [](const TestWindow& t) { return t.grpTools->title(); }},
            {"cmdGo", [](const TestWindow& t) { return t.cmdGo->text(); }},
            {"btnBevel", [](const TestWindow& t) { return t.btnBevel->text(); }},
            {"tbMain", [](const TestWindow& t) { return t.tbMain->windowTitle(); }},
            {"tbOpen", [](const TestWindow& t) { return t.tbOpen->text(); }},
            {"tbSave", [](const TestWindow& t) { return t.tbSave->text(); }},
            {"tbSep", [](const TestWindow& t) { return t.tbSep->text(); }},
            {"tbHelp", [](const TestWindow& t) { return t.tbHelp->text(); }},
            {"tab0", [](const TestWindow& t) { return t.tabPages->tabText(0); }},
            {"tab1", [](const TestWindow& t) { return t.tabPages->tabText(1); }},
            {"txtField", [](const TestWindow& t) { return t.txtField->text(); }},
            {"cmbChoice", [](const TestWindow& t) { return t.cmbChoice->currentText(); }},
            {"mnuFile", [](const TestWindow& t) { return t.mnuFile->text(); }},
            {"mnuOpen", [](const TestWindow& t) { return t.mnuOpen->text(); }},
            {"mnuRecent", [](const TestWindow& t) { return t.mnuRecent->text(); }},
            {"mnuRecent1", [](const TestWindow& t) { return t.mnuRecent1->text(); }},
            {"mnuHelp", [](const TestWindow& t) { return t.mnuHelp->text(); }},
            {"mnuAbout", [](const TestWindow& t) { return t.mnuAbout->text(); }},
        };
        return read.value(thing)(*this);
    }
};

// Besides the keys that should apply, this list holds some that must not. These are a plain rbSize
// next to rbSize0, a key for the toolbar itself, an empty name, and a plain tabPages key. There
// are also keys for the pictures, the text field, the combo box and a third-level menu item.
const QStringList kFirstLanguage = {
    "<FRMTEST_CAPTION>Testfenster</FRMTEST_CAPTION>",
    "<FRMTEST_lblTitle>Überschrift</FRMTEST_lblTitle>",
    "<FRMTEST_rbSize>klein</FRMTEST_rbSize>",
    "<FRMTEST_rbSize0>FALSCH</FRMTEST_rbSize0>",
    "<FRMTEST_rbSize1>Mittel</FRMTEST_rbSize1>",
    "<FRMTEST_rbSize3>Riesig</FRMTEST_rbSize3>",
    "<FRMTEST_grpTools>Werkzeuge</FRMTEST_grpTools>",
    "<FRMTEST_cmdGo>Los</FRMTEST_cmdGo>",
    "<FRMTEST_btnBevel>Knopf</FRMTEST_btnBevel>",
    "<FRMTEST_tbMain>Leiste</FRMTEST_tbMain>",
    "<FRMTEST_tbOpen>Öffnen</FRMTEST_tbOpen>",
    "<FRMTEST_tbHelp>Hilfe</FRMTEST_tbHelp>",
    "<FRMTEST_>Namenlos</FRMTEST_>",
    "<FRMTEST_tabPages>Reiter</FRMTEST_tabPages>",
    "<FRMTEST_tabPages0>Erste</FRMTEST_tabPages0>",
    "<FRMTEST_tabPages1>Zweite</FRMTEST_tabPages1>",
    "<FRMTEST_imgPic>Bild</FRMTEST_imgPic>",
    "<FRMTEST_cnvDraw>Bild</FRMTEST_cnvDraw>",
    "<FRMTEST_txtField>Feld</FRMTEST_txtField>",
    "<FRMTEST_cmbChoice>Wahl</FRMTEST_cmbChoice>",
    "<FRMTEST_mnuFile>&Datei</FRMTEST_mnuFile>",
    "<FRMTEST_mnuOpen>Öffnen...</FRMTEST_mnuOpen>",
    "<FRMTEST_mnuRecent>Zuletzt</FRMTEST_mnuRecent>",
    "<FRMTEST_mnuRecent1>DRITTE EBENE</FRMTEST_mnuRecent1>",
    "<FRMTEST_mnuAbout>Über</FRMTEST_mnuAbout>",
};
// A second language that knows only some of the keys.
const QStringList kSecondLanguage = {
    "<FRMTEST_cmdGo>Allez</FRMTEST_cmdGo>",
    "<FRMTEST_rbSize1></FRMTEST_rbSize1>",
    "<FRMTEST_tabPages1>Deuxième</FRMTEST_tabPages1>",
    "<FRMTEST_mnuHelp>Aide</FRMTEST_mnuHelp>",
    "<FRMTEST_CAPTION>   </FRMTEST_CAPTION>",
};

QRgb iconColour(const QIcon& icon)
{
    // Renders the icon at 8 by 8, reads the centre pixel and masks off alpha, leaving 0xRRGGBB.
    // For the single-colour pictures used here, that is their fill colour.
    return icon.pixmap(8, 8).toImage().pixel(4, 4) & 0xFFFFFF;
}
} // namespace

class TestTranslate : public QObject {
    Q_OBJECT
private slots:
    void init() { kit::start(); }
    void cleanupTestCase() { resetProgramState(); }

    void translateForm_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::addColumn<QString>("first");  // after the first language
        QTest::addColumn<QString>("second"); // after the second one as well
        // The title takes the CAPTION key. The second language's blank caption leaves
        // "Testfenster" in place.
        QTest::newRow("title") << "title" << "Testfenster" << "Testfenster";
        QTest::newRow("label") << "lblTitle" << "Überschrift" << "Überschrift";
        // Element 0 takes the plain rbSize key, raised to "Klein", and ignores rbSize0. Element 2
        // has no key of its own and keeps its design text, so the plain key serves element 0 only.
        QTest::newRow("array element 0 plain key") << "rbSize0" << "Klein" << "Klein";
        // The second language's empty rbSize1 leaves "Mittel" in place.
        QTest::newRow("array element 1") << "rbSize1" << "Mittel" << "Mittel";
        QTest::newRow("array element without key") << "rbSize2" << "Size 2" << "Size 2";
        QTest::newRow("array element 3") << "rbSize3" << "Riesig" << "Riesig";
        QTest::newRow("group box") << "grpTools" << "Werkzeuge" << "Werkzeuge";
        // Keys absent from the second language keep the first language's text rather than going
        // back to the design text.
        QTest::newRow("button inside group") << "cmdGo" << "Los" << "Allez";
        QTest::newRow("bevel button") << "btnBevel" << "Knopf" << "Knopf";
        // The toolbar's own title is not translated, even though the first language has a key for
        // it.
        QTest::newRow("toolbar itself") << "tbMain" << "Bar" << "Bar";
        QTest::newRow("tool button") << "tbOpen" << "Öffnen" << "Öffnen";
        QTest::newRow("tool button without key") << "tbSave" << "Save" << "Save";
        // The unnamed separator stays empty despite the entry with an empty name.
        QTest::newRow("separator") << "tbSep" << "" << "";
        QTest::newRow("last tool button") << "tbHelp" << "Hilfe" << "Hilfe";
        // Tabs use the panel name plus the tab index. The plain tabPages key is not applied.
        QTest::newRow("first tab") << "tab0" << "Erste" << "Erste";
        QTest::newRow("second tab") << "tab1" << "Zweite" << "Deuxième";
        // The text field and the combo box keep their contents, although keys exist for both.
        QTest::newRow("text field") << "txtField" << "typed" << "typed";
        QTest::newRow("combo box") << "cmbChoice" << "one" << "one";
        // A leading '&' is kept as written.
        QTest::newRow("menu") << "mnuFile" << "&Datei" << "&Datei";
        QTest::newRow("menu item") << "mnuOpen" << "Öffnen..." << "Öffnen...";
        QTest::newRow("submenu") << "mnuRecent" << "Zuletzt" << "Zuletzt";
        // Actions on a third menu level are not translated.
        QTest::newRow("third level") << "mnuRecent1" << "First recent" << "First recent";
        QTest::newRow("second menu") << "mnuHelp" << "Help" << "Aide";
        QTest::newRow("second menu item") << "mnuAbout" << "Über" << "Über";
    }
    void translateForm()
    {
        QFETCH(QString, thing);
        TestWindow t;
        aLangData = kFirstLanguage;
        modLanguages::translateForm(t.w.get(), "FRMTEST");
        QTEST(t.textOf(thing), "first");
        aLangData = kSecondLanguage;
        modLanguages::translateForm(t.w.get(), "FRMTEST");
        QTEST(t.textOf(thing), "second");
    }

    void picturesStayUntouched()
    {
        TestWindow t;
        aLangData = kFirstLanguage;
        modLanguages::translateForm(t.w.get(), "FRMTEST");
        // Translation must not swap or alter the shared picture. Both holders keep the same
        // object, and its first pixel still reads white in the low 24 bits.
        QCOMPARE(t.imgPic->image().get(), t.picture.get());
        QCOMPARE(t.cnvDraw->backdrop().get(), t.picture.get());
        QCOMPARE(t.picture->constScanLine(0)[0] & 0xFFFFFF, 0xFFFFFFu);
    }

    void nothingChangesWithoutTranslation()
    {
        TestWindow t;
        TestWindow reference;
        // No aLangData is assigned here, so the test relies on init leaving no FRMTEST entries.
        // Every text must then equal that of a fresh window.
        modLanguages::translateForm(t.w.get(), "FRMTEST");
        for (const QString& thing : {"title", "lblTitle", "rbSize0", "rbSize1", "grpTools", "cmdGo", "tbOpen", "tab0",
                                     "mnuFile", "mnuOpen", "mnuAbout"})
            QCOMPARE(t.textOf(thing), reference.textOf(thing));
    }

    void blankTitleLeavesTitle()
    {
        TestWindow t;
        aLangData = {"<FRMTEST_CAPTION> \t </FRMTEST_CAPTION>", "<FRMTEST_cmdGo>Los</FRMTEST_cmdGo>"};
        // The prefix is given in lower case yet still matches the upper-case tags. A caption of
        // only blanks and a tab leaves the title, while the other key still applies.
        modLanguages::translateForm(t.w.get(), "frmtest");
        QCOMPARE(t.w->windowTitle(), QString("Design title"));
        QCOMPARE(t.cmdGo->text(), QString("Los"));
    }

    void getIcon_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("hasPicture"); // 1: its own picture, 0: none
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("expected"); // index of the entry whose picture comes back, -1: none
        // Names match without regard to case and only as whole names. Of several matches the last
        // one wins, even when it has no picture. Later entries that do not match change nothing.
        QTest::newRow("empty list") << QStringList() << QList<int>() << "FRMMAIN_tbOpen" << -1;
        QTest::newRow("case ignored, last wins") << QStringList{"FRMMAIN_TBOPEN", "frmmain_tbopen"} << QList<int>{1, 1}
                                                 << "FRMMAIN_tbOpen" << 1;
        QTest::newRow("last match without picture") << QStringList{"FRMMAIN_tbOpen", "FRMMAIN_TBOPEN"}
                                                     << QList<int>{1, 0} << "FRMMAIN_tbOpen" << -1;
        QTest::newRow("later non-match ignored") << QStringList{"FRMMAIN_tbOpen", "FRMMAIN_tbSave"}
                                                 << QList<int>{1, 1} << "frmmain_tbopen" << 0;
        QTest::newRow("whole name only") << QStringList{"FRMMAIN_tbOpen"} << QList<int>{1} << "FRMMAIN_tbOpe" << -1;
    }
    void getIcon()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, hasPicture);
        QFETCH(QString, asked);
        QFETCH(int, expected);
        // Entries are appended, so the test relies on init leaving aIconArray empty.
        for (int i = 0; i < names.size(); ++i)
            modIcons::aIconArray.push_back({names[i], hasPicture[i] ? Picture::create(2, 2) : nullptr});
        const PicturePtr got = modIcons::getIcon(asked);
        if (expected < 0)
            QVERIFY(!got);
        else
            QCOMPARE(got.get(), modIcons::aIconArray[expected].Image.get()); // shared, not a copy
    }

    void changeFormIcons()
    {
        TestWindow t;
        // This design icon goes on items whose keys should not apply, so an unchanged cache key
        // afterwards shows that changeFormIcons left them alone.
        const QIcon design(QPixmap::fromImage(Picture::create(8, 8)->toDisplayImage()));
        for (QAction* a : {t.tbSave, t.tbHelp, t.mnuRecent1})
            a->setIcon(design);
        t.cmdGo->setIcon(design);
        auto coloured = [](Colour c) {
            PicturePtr p = Picture::create(8, 8);
            p->fill(c);
            return p;
        };
        const PicturePtr red = coloured(0xFF0000), blue = coloured(0x0000FF), green = coloured(0x00FF00);
        modIcons::aIconArray = {
            {"FRMTEST_TBOPEN", red}, {"frmtest_tbopen", blue},      // later one wins
            {"FRMTEST_tbSave", green}, {"FRMTEST_TBSAVE", nullptr}, // last match has none
            {"OTHER_tbHelp", red},                                   // another window's key
            {"FRMTEST_btnBevel", green},
            {"FRMTEST_cmdGo", red}, {"FRMTEST_lblTitle", red}, {"FRMTEST_imgPic", red}, {"FRMTEST_tbMain", red},
            {"FRMTEST_mnuFile", red}, {"FRMTEST_mnuOpen", green}, {"FRMTEST_mnuRecent", blue},
            {"FRMTEST_mnuRecent1", red}, {"FRMTEST_mnuAbout", blue},
        };
        // A QIcon's cache key changes when a different icon is set, so these saved keys reveal any
        // replacement.
        const qint64 saveKey = t.tbSave->icon().cacheKey(), helpKey = t.tbHelp->icon().cacheKey();
        const qint64 goKey = t.cmdGo->icon().cacheKey(), thirdKey = t.mnuRecent1->icon().cacheKey();

        modIcons::changeFormIcons(t.w.get(), "FRMTEST");
        // tbOpen gets blue, the later of its two matches. tbSave keeps its icon because its last
        // match has no picture. tbHelp keeps its icon because only another window's key names it.
        QCOMPARE(iconColour(t.tbOpen->icon()), 0x0000FFu);
        QCOMPARE(t.tbSave->icon().cacheKey(), saveKey);
        QCOMPARE(t.tbHelp->icon().cacheKey(), helpKey);
        QCOMPARE(iconColour(t.btnBevel->icon()), 0x00FF00u);
        // The push button keeps its icon even though a key names it. The bevel tool button does
        // get its green picture.
        QCOMPARE(t.cmdGo->icon().cacheKey(), goKey);
        QCOMPARE(iconColour(t.mnuFile->icon()), 0xFF0000u);
        QCOMPARE(iconColour(t.mnuOpen->icon()), 0x00FF00u);
        QCOMPARE(iconColour(t.mnuRecent->icon()), 0x0000FFu);
        // As with translation, icons stop at the second menu level. mnuHelp has no key and keeps
        // its null icon.
        QCOMPARE(t.mnuRecent1->icon().cacheKey(), thirdKey);
        QCOMPARE(iconColour(t.mnuAbout->icon()), 0x0000FFu);
        QVERIFY(t.mnuHelp->icon().isNull());
        // Texts stay as they are.
        QCOMPARE(t.tbOpen->text(), QString("Open"));
        QCOMPARE(t.mnuFile->text(), QString("File"));
    }

    void changeFormIconsWithEmptyListOrNoMenuBar()
    {
        TestWindow t;
        // With an empty aIconArray, every icon stays null.
        modIcons::changeFormIcons(t.w.get(), "FRMTEST");
        for (QAction* a : {t.tbOpen, t.tbSave, t.tbHelp, t.mnuFile, t.mnuOpen, t.mnuRecent, t.mnuAbout})
            QVERIFY(a->icon().isNull());
        QVERIFY(t.btnBevel->icon().isNull());

        PicturePtr p = Picture::create(8, 8);
        modIcons::aIconArray = {{"FRMTEST_tbOpen", p}, {"FRMTEST_mnuFile", p}};
        // Without a menu bar, toolbar actions still get icons, but menu actions are no longer
        // reached.
        t.w->setWindowMenuBar(nullptr);
        modIcons::changeFormIcons(t.w.get(), "FRMTEST");
        QVERIFY(!t.tbOpen->icon().isNull());
        QVERIFY(t.mnuFile->icon().isNull());
    }
};

QTEST_MAIN(TestTranslate)
#include "tst_translate.moc"

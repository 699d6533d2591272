// The main window as a first start leaves it, as stored settings restore it, and its menus,
// toolbar, command routing and arrow keys.
#include "MainWindowKit.h"
#include "app/ProgramHooks.h"
#include "app/frmAbout.h"
#include "app/modQuorlan.h"
#include "books/BooksFolder.h"
#include "books/ColoringBookFormat.h"
#include "languages/frmHelp.h"
#include "languages/frmLangs.h"
#include "languages/modLanguages.h"
#include "mainwindow/Toolbar1.h"
#include "resources/BookResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QToolBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace mwkit;

namespace {
// Null-safe, for windows that existing() reports as never created.
bool shown(QWidget* window)
{
    return window && window->isVisible();
}

// Looks through every menu of the menu bar for an item with this object name; null when none
// matches, which makes menuRouting's QVERIFY fail. Every menu bar action is taken to carry a menu.
QAction* menuItem(frmMain* w, const QString& name)
{
    for (QAction* menu : w->windowMenuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->objectName() == name)
                return item;
    return nullptr;
}

// What the routed commands change, as key=value pairs.
QMap<QString, QString> stateOf(frmMain* w, const TestServices& s)
{
    // Each routed effect is kept as a string, so two snapshots compare as whole maps. A hidden
    // panel reads "<hidden>", and undo reads "canUndo/canRedo", e.g. "1/0" after a single paint
    // step. langs records the calling form's name only while that window is shown.
    return {{"tool", toolOf(w)},
            {"title", w->grpControls->isVisible() ? w->grpControls->title() : QStringLiteral("<hidden>")},
            {"palette", QString::number(w->iPalette)},
            {"page", QString::number(w->document().iImageArray)},
            {"undo", QStringLiteral("%1/%2").arg(w->document().canUndo() ? 1 : 0).arg(w->document().canRedo() ? 1 : 0)},
            {"urls", s.openedUrls.join(' ')},
            {"dialogs", QString::number(s.dialogs.size())},
            {"quit", QString::number(s.quitCodes.size())},
            {"about", shown(frmAbout::existing()) ? "shown" : "-"},
            {"langs", shown(frmLangs::existing()) ? modLanguages::frmCallingName : "-"},
            {"help", shown(frmHelp::existing()) ? "shown" : "-"}};
}
} // namespace

// One Session and one main window w serve the slots in the order they are declared;
// restoredFromStoredSettings, declared last, builds a new window for each row.
class TestMainWindow : public QObject {
    Q_OBJECT
    Session session;
    frmMain* w = nullptr;

    // The same starting point for every routing case: stamp tool, no panel, page 1, one undo
    // step.
    void resetForRouting()
    {
        // The other windows are hidden so that about, langs and help read "-" before each case.
        for (QWidget* window : {static_cast<QWidget*>(frmAbout::existing()), static_cast<QWidget*>(frmLangs::existing()),
                                static_cast<QWidget*>(frmHelp::existing())})
            if (window)
                window->hide();
        // Cleared so that "langs" can only read FRMMAIN if the action sets it again.
        modLanguages::frmCallingName.clear();
        w->doStamp();
        // The palette is changed by cycling, not set directly, so the loop toggles until palette 1
        // is on.
        while (w->iPalette != 1)
            w->togglePalette();
        w->document().iImageArray = 0;
        // The page index is set to 0 before page 0 is loaded, so back and forward cases start from
        // the first page.
        w->LoadImageFromArray(0);
        w->document().tool = Tool::Crayon; // a crayon press for the undo step, then the stamp tool again
        w->PaintArea_MouseDown(100, 100);
        w->document().tool = Tool::Stamp;
        // Records from earlier cases are cleared so that urls, dialogs and quit start empty.
        w->showControls(QString()); // no panel: every panel command shows
        session.s().openedUrls.clear();
        session.s().dialogs.clear();
        session.s().quitCodes.clear();
    }

    // The action makes these changes (key=value) to the routed state and no other.
    void checkOnly(const QStringList& changes, const std::function<void()>& action)
    {
        // The expected map starts as the state before the action, and only the listed keys are
        // changed. section('=', 1) keeps everything after the first '=', so "undo=0/0" sets undo
        // to "0/0", and a value that itself has '=' stays whole.
        QMap<QString, QString> expected = stateOf(w, session.s());
        for (const QString& change : changes)
            expected[change.section('=', 0, 0)] = change.section('=', 1);
        action();
        // Any key left out of the changes must equal its value from before the action.
        QCOMPARE(stateOf(w, session.s()), expected);
    }

private slots:
    void initTestCase()
    {
        w = session.open(true);
        w->Show();
        // The default book is only loaded once the window is on screen, so the window is waited
        // for first, then the pages for up to five seconds.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The default book opens once the window is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(!w->document().ImageArray.isEmpty(), 5000);
    }
    void cleanupTestCase() { session.close(); }

    // Sends a tooltip help event to each visible button that is not a separator; a failure names
    // the item.
    void toolbarButtonsShowNoTooltip()
    {
        int buttons = 0;
        for (QAction* item : w->tbMain->actions()) {
            QWidget* button = w->tbMain->widgetForAction(item);
            if (item->isSeparator() || !button || !button->isVisible())
                continue;
            ++buttons;
            QHelpEvent help(QEvent::ToolTip, button->rect().center(), button->mapToGlobal(button->rect().center()));
            QApplication::sendEvent(button, &help);
            QVERIFY2(!QToolTip::isVisible(), qPrintable(item->objectName()));
        }
        // Requiring at least ten buttons means a toolbar with its buttons hidden cannot pass
        // because nothing was checked.
        QVERIFY(buttons >= 10);
    }

    void languageSwitchFollowsEverywhere_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("bucketTitle");
        QTest::newRow("French") << "French - Français" << "Pot de peinture";
        // The German and Spanish rows pin no title; they only check that the panel agrees with the
        // loaded caption.
        QTest::newRow("German") << "German - Deutsch" << "";
        QTest::newRow("Spanish") << "Spanish - Español" << "";
        QTest::newRow("back to English") << "English - English" << "Bucket";
    }

    void languageSwitchFollowsEverywhere()
    {
        QFETCH(QString, language);
        QFETCH(QString, bucketTitle);
        // The bucket panel is put on show first, so the title check has a panel to read.
        w->doBucket();
        modLanguages::LoadLang(language);
        modLanguages::translateForm(w, QStringLiteral("FRMMAIN"));
        // The panel on show takes the new language's title at once.
        const QString title = modLanguages::getCaption(QStringLiteral("MSG_BUCKET"));
        QCOMPARE(w->grpControls->title(), title);
        if (!bucketTitle.isEmpty())
            QCOMPARE(title, bucketTitle);
        if (language.startsWith(QLatin1String("English")))
            QCOMPARE(w->txtSong->text(), QStringLiteral("Mute"));
        // Every label keeps clear of the controls beside it on its row.
        for (const ControlRegistry::Entry& entry : w->controls().entries()) {
            auto* label = qobject_cast<QLabel*>(entry.object.data());
            if (!label || label->wordWrap() || label->text().isEmpty())
                continue;
            const int right = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            for (QObject* sibling : label->parentWidget()->children()) {
                auto* control = qobject_cast<QWidget*>(sibling);
                if (!control || control == label || control->x() <= label->x())
                    continue;
                const bool sameRow = control->y() < label->y() + label->height() && label->y() < control->y() + control->height();
                if (sameRow)
                    QVERIFY2(right + 4 <= control->x(), qPrintable(QStringLiteral("%1 \"%2\" reaches %3")
                                                                    .arg(label->objectName(), label->text(), control->objectName())));
            }
        }
    }

    void aPageThatDoesNotDecodeIsTold()
    {
        // Three pages with bytes in the middle that do not decode: a blank canvas page, random
        // bytes, and a page with a square on it.
        const QList<QImage> images = {canvasPage(w), canvasPage(w, [](QPainter& p) { p.drawRect(40, 40, 90, 90); })};
        QVERIFY(w->document().openPages({pngOf(images[0]), QByteArray("not a picture at all"), pngOf(images[1])}));
        w->LoadImageFromArray(0);
        // Messages are cleared after page 1 loads, so only the step forward is judged.
        session.s().messages.clear();
        // Moving to index 1 gives one message that names it "Page 2", counting from one.
        w->goForward();
        QCOMPARE(session.s().messages, QStringList{"Page 2 could not be shown because it is not a picture or it is damaged."});
        QVERIFY(!w->document().hasPicture());
        QVERIFY(w->PaintArea_MouseDown(60, 60)); // paints nothing, breaks nothing
        // The next good page loads normally and adds no message, so the count stays at 1.
        w->goForward();
        QVERIFY(w->document().hasPicture());
        QCOMPARE(w->txtStatus->text(), QStringLiteral("Loaded Image 3 of 3"));
        QCOMPARE(session.s().messages.size(), 1);
    }

    // The book the start opens shows no page, whichever it is: the Space book is opened from
    // the resources, and the status line says so.
    void aBookThatDoesNotOpenAtStartFallsBack_data()
    {
        QTest::addColumn<QString>("book");     // "last": a book opened last; "space": CBSpace.cb; "none"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        const QByteArray cut("FILECB000000001cut");
        // A book built the regular way whose two pages are not pictures.
        const QByteArray garbled = modColoringbook::makeBookBytes("Garbled", {}, {"not a picture", "nor this"});
        const QString last = QStringLiteral("The last book could not be opened.");
        const QString space = QStringLiteral("The book could not be opened; the one that comes with the program is shown.");
        QTest::newRow("last book cut short") << "last" << cut << last;
        QTest::newRow("last book with no page that decodes") << "last" << garbled << last;
        QTest::newRow("Space book cut short") << "space" << cut << space;
        QTest::newRow("Space book with no page that decodes") << "space" << garbled << space;
        // No file is written and defaultBook is emptied; the expected message is the same as for a
        // broken Space book.
        QTest::newRow("no book to open") << "none" << QByteArray() << space;
    }

    void aBookThatDoesNotOpenAtStartFallsBack()
    {
        QFETCH(QString, book);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString folder = modColoringbook::BookFolder;
        const QString defaultBook = w->defaultBook;
        // The guard puts the books folder and default book back and reopens that book even when a
        // check returns early, so later tests see the same book.
        const auto restore = qScopeGuard([&] {
            modColoringbook::BookFolder = folder;
            w->defaultBook = defaultBook;
            w->OpenBook(w->defaultBook);
        });
        // A one-page canvas replaces the loaded book, so the comparison below can only pass if the
        // start loaded the built-in book.
        w->document().openPages({pngOf(canvasPage(w))});
        // The start chose this book; nothing repairs it before the timer fires (a books
        // folder that cannot be written, say).
        modColoringbook::BookFolder = dir.path();
        // In the "space" rows the broken bytes are saved under the Space book's own file name, so
        // the built-in resource is the only working source left.
        const QString path = dir.filePath(book == QLatin1String("space") ? "CBSpace.cb" : "Damaged.cb");
        if (book != QLatin1String("none"))
            QVERIFY(writeFile(path, bytes));
        w->defaultBook = book == QLatin1String("none") ? QString() : path;
        session.s().messages.clear();
        // The start timer's handler is called directly.
        w->timLoad_Action();
        const qsizetype pages = modColoringbook::openBookPages(resources::CBSpace()).size();
        QVERIFY(pages > 0);
        QCOMPARE(w->document().ImageArray, modColoringbook::openBookPages(resources::CBSpace()));
        // The status line gives the reason first, then " Loaded Image 1 of N", where N is the
        // resource book's page count.
        QCOMPARE(w->txtStatus->text(), told + QStringLiteral(" Loaded Image 1 of %1").arg(pages));
        QVERIFY(w->document().hasPicture());
        // The reason appears only in the status line; no message is shown.
        QCOMPARE(session.s().messages, QStringList());
    }

    void firstRunState()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Tintabel"));
        QVERIFY(w->isMaximized());
        QVERIFY(w->defaultBook.endsWith(QStringLiteral("/Books/CBSpace.cb")));
        QVERIFY(w->txtStatus->text().startsWith(QStringLiteral("Loaded Image 1 of ")));
        QVERIFY(w->document().mPict && w->document().oPict && w->document().pPict && w->document().mBigMap);
        // Fitted to the real (maximised) canvas, not the design size.
        QVERIFY(w->PaintArea->width() > 797 || w->PaintArea->height() > 624);
        QVERIFY(w->document().mPict->width() == w->PaintArea->width() || w->document().mPict->height() == w->PaintArea->height());
        const QImage screen = onScreen(w);
        // The picture drawn on screen must match mBigMap pixel for pixel over mBigMap's area.
        QVERIFY(samePixels(screen.copy(w->document().mBigMap->image().rect()), w->document().mBigMap->image()));

        QCOMPARE(w->document().mColor, colour::rgb(255, 0, 255));
        QCOMPARE(w->rFill[0]->fillColor(), colour::rgb(255, 0, 255));
        QVERIFY(w->document().tool == Tool::Bucket);
        QVERIFY(w->canBucket->isVisible());
        QCOMPARE(w->grpControls->title(), QStringLiteral("Bucket"));
        QCOMPARE(w->document().iRad, 20);
        QVERIFY(w->rbCrayon[2]->value());
        QCOMPARE(modProgramSpecific::iStamp, 0);
        QCOMPARE(w->document().iStampSize, 1);
        QVERIFY(w->rbStampSize[1]->value());

        QVERIFY(w->rbColor[0]->value());
        for (int i = 0; i < 16; ++i)
            QCOMPARE(w->rColor[i]->fillColor(), w->PaletteStandard[i]);
        const Colour firsts[5] = {colour::rgb(255, 0, 0), colour::rgb(255, 130, 255), colour::rgb(128, 0, 0),
                                  colour::rgb(255, 102, 127), colour::black};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->rPal[i]->fillColor(), firsts[i]);
        QCOMPARE(stored("lastPalette"), QStringLiteral("1"));

        QVERIFY(w->bMute);
        QCOMPARE(w->iSong, 1);
        QCOMPARE(w->songNotes.size(), 42);
        QCOMPARE(w->txtSong->text(), QStringLiteral("Mute"));
        QCOMPARE(stored("lastSong"), QStringLiteral("0"));

        // The stamp pictures are offset by one: imgStamp[0] shows pThumbs[1] and imgStamp[39]
        // shows pThumbs[40].
        for (int i = 0; i < 40; ++i) {
            QVERIFY(w->imgStamp[i]->backdrop());
            QCOMPARE(w->imgStamp[i]->backdrop(), modProgramSpecific::pThumbs[i + 1]);
        }
        QVERIFY(w->mPictBucket && w->mBucket && w->mPictCrayon);
        // The bucket tool picture and its preview show the start colour.
        for (const QPoint seed : {QPoint(48, 80), QPoint(48, 165), QPoint(88, 150)}) {
            const Colour shaded = multiplied(pixelAt(w->multiBucket->image(), seed), w->document().mColor);
            QCOMPARE(pixelAt(w->mPictBucket->image(), seed), shaded);
            QCOMPARE(pixelAt(rgb32(w->CrayonArea->grab().toImage()), seed), shaded);
        }
        QVERIFY(w->cursBucket && w->cursCrayon && w->cursStamp);
        QVERIFY(!w->imgBanner->isVisible());
        QVERIFY(!w->timBanner->isActive());
    }

    void menus_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The shortcut in each entry is in portable text and is empty when the item has none.
        QTest::addColumn<QStringList>("entries"); // name|text|shortcut; text "-" for separators
        QTest::newRow("File") << 0 << "FileMenu" << "&File"
                              << QStringList{"FileOpenFile|Open &File|", "FileOpenBook|Open &Book|", "FileSave|&Save|",
                                             "FilePrint|&Print|", "UntitledSeparator|-|", "FileQuit|&Quit|Ctrl+Q"};
        QTest::newRow("Edit") << 1 << "EditMenu" << "&Edit"
                              << QStringList{"EditUndo|&Undo|Ctrl+Z",      "EditRedo|Redo|Ctrl+Y",
                                             "UntitledMenu1|-|",           "EditCut|Cu&t|Ctrl+X",
                                             "EditCopy|&Copy|Ctrl+C",      "EditPaste|&Paste|Ctrl+V",
                                             "EditClear|&Delete|",         "UntitledMenu0|-|",
                                             "EditSelectAll|Select &All|Ctrl+A"};
        QTest::newRow("Languages") << 2 << "mnuLanguages" << "&Languages"
                                   << QStringList{"mnuChangeLanguages|&Change Language|"};
        QTest::newRow("Tools") << 3 << "mnuTools" << "Tools"
                               << QStringList{"mnuBook|Make a book|", "FileImport|Import Book|"};
        QTest::newRow("About") << 4 << "mnuAbout" << "&About" << QStringList{"mnuAboutThis|&About this software|"};
        QTest::newRow("Help") << 5 << "mnuHelp" << "&Help" << QStringList{"mnuViewHelp|View &Help|F1"};
    }

    void menus()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        const QList<QAction*> bar = w->windowMenuBar()->actions();
        // There must be exactly six menus, whichever row runs.
        QCOMPARE(bar.size(), 6);
        QAction* menu = bar[position];
        QCOMPARE(menu->objectName(), name);
        QCOMPARE(menu->text(), text);
        QVERIFY(menu->isVisible());
        const QList<QAction*> items = menu->menu()->actions();
        QCOMPARE(items.size(), entries.size());
        for (int i = 0; i < items.size(); ++i) {
            const QStringList e = entries[i].split('|');
            QCOMPARE(items[i]->objectName(), e[0]);
            // Separators are checked by name and kind only; other items must also have an icon and
            // be enabled.
            if (e[1] == QLatin1String("-")) {
                QVERIFY(items[i]->isSeparator());
                continue;
            }
            QCOMPARE(items[i]->text(), e[1]);
            QCOMPARE(items[i]->shortcut().toString(QKeySequence::PortableText), e[2]);
            QVERIFY(!items[i]->icon().isNull());
            QVERIFY(items[i]->isEnabled());
        }
    }

    void toolbar()
    {
        struct Item {
            const char* name;
            bool separator;
            const char* caption;
        };
        const Item expected[] = {{"tiBucket", false, "Bucket Tool"}, {"tiCrayon", false, "Crayon Tool"},
                                 {"tiStamps", false, "Stamp Tool"},  {"ToolItem5", true, ""},
                                 {"tiColors", false, "Palettes"},    {"tiSongs", false, "Songs"},
                                 {"ToolItem3", true, ""},            {"tiBack", false, "Back"},
                                 {"tiForward", false, "Forward"},    {"tiClear", false, "Clear"},
                                 {"tiOpen", false, "Open Book"},     {"ToolItem4", true, ""},
                                 {"tbWebsite", false, "My Website"}, {"ToolItem2", false, ""}};
        const QList<QAction*> items = w->tbMain->actions();
        // All 14 actions are checked in order. ToolItem2 is not a separator, yet it is the only
        // item with no icon (i == 13). A tooltip may be empty or equal to the item's text.
        QCOMPARE(items.size(), 14);
        for (int i = 0; i < 14; ++i) {
            QCOMPARE(items[i]->objectName(), QString::fromLatin1(expected[i].name));
            QCOMPARE(items[i]->isSeparator(), expected[i].separator);
            QVERIFY(items[i]->isEnabled());
            QVERIFY(items[i]->toolTip().isEmpty() || items[i]->toolTip() == items[i]->text());
            if (expected[i].separator)
                continue;
            QCOMPARE(items[i]->text(), QString::fromLatin1(expected[i].caption));
            QCOMPARE(items[i]->icon().isNull(), i == 13);
        }
    }

    void toolbarRouting_data()
    {
        QTest::addColumn<QString>("name");
        // Each row lists only the keys it expects to change; checkOnly holds every other key to
        // its value from before the action.
        QTest::addColumn<QStringList>("changes"); // key=value; empty: nothing may change
        QTest::newRow("tiBucket") << "tiBucket" << QStringList{"tool=bucket", "title=Bucket"};
        QTest::newRow("tiCrayon") << "tiCrayon" << QStringList{"tool=crayon", "title=Brush Sizes"};
        QTest::newRow("tiStamps") << "tiStamps" << QStringList{"title=Stamps"};
        QTest::newRow("tiColors") << "tiColors" << QStringList{"palette=2", "title=Palettes"};
        QTest::newRow("tiSongs") << "tiSongs" << QStringList{"title=Songs"};
        // From page 0, going forward reaches index 1, and the new page starts with no undo or
        // redo.
        QTest::newRow("tiForward") << "tiForward" << QStringList{"page=1", "undo=0/0"};
        // From page 0, going back wraps to the last index; "last" is replaced with the page count
        // minus one in toolbarRouting.
        QTest::newRow("tiBack wraps") << "tiBack" << QStringList{"page=last", "undo=0/0"};
        // The reset state already reads "1/0". Clear must leave undo available and redo empty; a
        // flag cannot tell one undo step from two.
        QTest::newRow("tiClear") << "tiClear" << QStringList{"undo=1/0"};
        QTest::newRow("tbWebsite") << "tbWebsite" << QStringList{"urls=https://www.vantrelsoftware.example/tintabel/"};
        // tiOpenFile is not among the toolbar's 14 items, so it is routed by name.
        QTest::newRow("tiOpenFile") << "tiOpenFile" << QStringList{"dialogs=1"};
        // None of these names may change anything: separator names, an empty name, a name in the
        // wrong case, names with extra digits, and a menu item's name.
        for (const char* unknown : {"ToolItem2", "ToolItem5", "", "tibucket", "tbWebsite0", "tbWebsite6", "FileQuit"})
            QTest::newRow(unknown[0] ? unknown : "empty name") << unknown << QStringList{};
    }

    void toolbarRouting()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, changes);
        resetForRouting();
        // With 12 pages, "page=last" becomes "page=11".
        changes.replaceInStrings(QStringLiteral("=last"), QStringLiteral("=%1").arg(w->document().ImageArray.size() - 1));
        // Through the toolbar's own item where it has one, else by name.
        checkOnly(changes, [&] {
            // An item the toolbar knows is triggered. An empty name, or a name with no item, goes
            // through tbMain_Action, which is the path for tiOpenFile and the unknown names.
            // tbMain is cast to Toolbar1 without a check.
            if (QAction* item = static_cast<Toolbar1*>(w->tbMain)->item(name); item && !name.isEmpty())
                item->trigger();
            else
                w->tbMain_Action(name);
        });
    }

    void menuRouting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("About") << "mnuAboutThis" << QStringList{"about=shown"};
        QTest::newRow("Change Language") << "mnuChangeLanguages" << QStringList{"langs=FRMMAIN"};
        QTest::newRow("View Help") << "mnuViewHelp" << QStringList{"help=shown"};
        // From the reset state "1/0", one undo gives "0/1".
        QTest::newRow("Undo") << "EditUndo" << QStringList{"undo=0/1"};
        QTest::newRow("Redo without undo") << "EditRedo" << QStringList{};
        QTest::newRow("Open File") << "FileOpenFile" << QStringList{"dialogs=1"};
        QTest::newRow("Quit") << "FileQuit" << QStringList{"quit=1"};
        // The editing items are present and enabled (see menus), but triggering them changes
        // nothing routed.
        for (const char* none : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            QTest::newRow(none) << none << QStringList{};
    }

    void menuRouting()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, changes);
        resetForRouting();
        QAction* item = menuItem(w, name);
        QVERIFY(item);
        checkOnly(changes, [&] { item->trigger(); });
        // Quit must record exactly one exit, with code 0.
        if (name == QLatin1String("FileQuit"))
            QCOMPARE(session.s().quitCodes, QList<int>{0});
    }

    void toolOptionControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        // An index of -1 looks the control up as kNoIndex.
        QTest::addColumn<QString>("expect"); // what the click leaves
        // The crayon radio buttons map index to radius as 5, 10, 20, 50, 100, so index 3 gives 50
        // and index 4 gives 100.
        QTest::newRow("crayon size picture 3") << "imgCrayon" << 3 << "radius 50, lastSize 3";
        QTest::newRow("crayon size button 4") << "rbCrayon" << 4 << "radius 100, lastSize 4";
        QTest::newRow("stamp 5") << "imgStamp" << 5 << "stamp 5 upright, lastStamp 5";
        QTest::newRow("stamp size 3") << "rbStampSize" << 2 << "stamp size 2, lastStampSize 2";
        // The turns start at 0, so rotating left wraps to 355 and rotating right gives 5.
        QTest::newRow("rotate left") << "PictureButton1" << -1 << "turned 355";
        QTest::newRow("rotate right") << "PictureButton2" << -1 << "turned 5";
        QTest::newRow("song 3") << "imgSong" << 3 << "I'm a little teapot, lastSong 3";
        QTest::newRow("mute") << "imgSong" << 0 << "Mute, lastSong 0";
    }

    void toolOptionControls()
    {
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(QString, expect);
        // Stamp choices start turned by 15, so the "upright" result shows that picking a stamp
        // clears the turn; the rotate buttons start from 0.
        w->document().iStampRotate = control.startsWith(QLatin1String("PictureButton")) ? 0.0 : 15.0;
        // Song 1, size 0 and stamp 0 differ from every row's result, so each click must visibly
        // change something.
        w->changeSong(1);
        w->changeSize(0);
        modProgramSpecific::iStamp = 0;
        session.s().playedSounds.clear();
        QObject* target = w->controls().find(control, index < 0 ? kNoIndex : index);
        QVERIFY(target);
        // Buttons are clicked through click(); other pictures get a left mouse click at (5, 5).
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            button->click();
        else
            QTest::mouseClick(static_cast<QWidget*>(target), Qt::LeftButton, {}, QPoint(5, 5));

        QString got;
        // "Crayon" matches both imgCrayon and rbCrayon, which report the same way.
        if (control.contains(QLatin1String("Crayon")))
            got = QStringLiteral("radius %1, lastSize %2").arg(w->document().iRad).arg(stored("lastSize"));
        else if (control == QLatin1String("imgStamp"))
            got = QStringLiteral("stamp %1 %2, lastStamp %3")
                      .arg(modProgramSpecific::iStamp)
                      .arg(w->document().iStampRotate == 0.0 ? "upright" : "turned")
                      .arg(stored("lastStamp"));
        else if (control == QLatin1String("rbStampSize"))
            got = QStringLiteral("stamp size %1, lastStampSize %2").arg(w->document().iStampSize).arg(stored("lastStampSize"));
        else if (control.startsWith(QLatin1String("PictureButton")))
            got = QStringLiteral("turned %1").arg(w->document().iStampRotate);
        else
            got = QStringLiteral("%1, lastSong %2").arg(w->txtSong->text(), stored("lastSong"));
        QCOMPARE(got, expect);
        // The radio button at the clicked index must be checked too, whether a picture or a button
        // was clicked.
        if (control.contains(QLatin1String("Crayon")))
            QVERIFY(w->rbCrayon[index]->value());
        QVERIFY(session.s().playedSounds.empty()); // option controls play no note
        // The turn and the song are put back to their defaults for the next row.
        w->document().iStampRotate = 0.0;
        w->changeSong(0);
    }

    void shortcutsReachTheirItems_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("value");
        QTest::newRow("Ctrl+Q quits") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "quit" << "1";
        QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "undo" << "0/1";
        QTest::newRow("F1 opens the help") << int(Qt::Key_F1) << int(Qt::NoModifier) << "help" << "shown";
    }

    void shortcutsReachTheirItems()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, state);
        QFETCH(QString, value);
        resetForRouting();
        w->activateWindow();
        // The key goes through the window handle, so it only reaches the shortcut when the window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Only the key for this row is compared, not the whole state.
        QCOMPARE(stateOf(w, session.s()).value(state), value);
    }

    void arrowKeysTurnTheStamp()
    {
        resetForRouting();
        w->doCrayon();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A child's click on a radio button must not give it the arrow keys.
        QTest::mouseClick(w->rbCrayon[1], Qt::LeftButton, {}, QPoint(6, 10));
        // Radio button 1 gives radius 10.
        QCOMPARE(w->document().iRad, 10);
        w->document().iStampRotate = 0.0;
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(w->windowHandle(), Qt::Key_Left);
        // Each Left turns 5 degrees and wraps below zero: 0 → 355 → 350 → 345 → 340.
        QCOMPARE(w->document().iStampRotate, 340.0);
        QTest::keyClick(w->windowHandle(), Qt::Key_Down);
        // Down turns the other way, 340 → 345; Right then Up cancel each other out.
        QCOMPARE(w->document().iStampRotate, 345.0);
        QTest::keyClick(w->windowHandle(), Qt::Key_Right);
        QTest::keyClick(w->windowHandle(), Qt::Key_Up);
        QCOMPARE(w->document().iStampRotate, 345.0);
        // Radius, radio button and tool are unchanged by the arrow keys.
        QCOMPARE(w->document().iRad, 10);
        QVERIFY(w->rbCrayon[1]->value());
        QVERIFY(w->document().tool == Tool::Crayon); // the tool stays

        // The key is never consumed; other keys do nothing.
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(w, &left);
        QVERIFY(!left.isAccepted());
        // Sent directly, the event is still left unaccepted and still turns the stamp: 345 → 340.
        QCOMPARE(w->document().iStampRotate, 340.0);
        QTest::keyClick(w->windowHandle(), Qt::Key_A);
        QCOMPARE(w->document().iStampRotate, 340.0);

        // The main window's own buttons: the windows it owns are children of it too.
        const auto own = [this](auto buttons) {
            buttons.removeIf([this](QWidget* b) { return b->window() != w; });
            return buttons;
        };
        for (QRadioButton* b : own(w->findChildren<QRadioButton*>()))
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        for (QPushButton* b : own(w->findChildren<QPushButton*>()))
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        // 17 radio buttons belong to the main window itself (5 + 6 + 3 + 3), and all of them take
        // no focus.
        QCOMPARE(own(w->findChildren<QRadioButton*>()).size(), 5 + 6 + 3 + 3);
        QCOMPARE(w->PictureButton1->focusPolicy(), Qt::NoFocus);
        w->document().iStampRotate = 0.0;
        // The turn is reset and the bucket tool chosen again for the tests that follow.
        w->doBucket();
    }

    void outOfRangeSettingsFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("storedAgain");
        QTest::newRow("song above 11 mutes") << "lastSong" << "12" << "0";
        QTest::newRow("negative song mutes") << "lastSong" << "-1" << "0";
        // A palette above 5 is stored again as 0 and loads no palette.
        QTest::newRow("palette above 5 loads none") << "lastPalette" << "6" << "0";
        QTest::newRow("crayon size above 5") << "lastSize" << "6" << "2";
        QTest::newRow("negative crayon size") << "lastSize" << "-3" << "2";
        // 5 is kept and gives the largest radius, 200, although no radio button shows it.
        QTest::newRow("crayon size 5 has no button") << "lastSize" << "5" << "5";
    }

    void outOfRangeSettingsFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, storedAgain);
        // Song 4, palette 3 and size 1 are set first, so a fallback shows up as a change.
        w->changeSong(4);
        w->LoadPalette(3);
        w->changeSize(1);
        modQuorlan::savePrefsData(key, value);
        w->loadSavedPrefs();
        // The value that loadSavedPrefs writes back for the key.
        QCOMPARE(modQuorlan::getPrefsData(key, QString()), storedAgain);
        if (key == QLatin1String("lastSong")) {
            QVERIFY(w->bMute);
            QCOMPARE(w->txtSong->text(), QStringLiteral("Mute"));
        } else if (key == QLatin1String("lastPalette")) {
            // The swatches keep the colours that palette 3 loaded.
            QCOMPARE(w->rColor[0]->fillColor(), w->PaletteDark[0]); // unchanged
        } else {
            // A size of 5 gives radius 200; every fallback here stores 2, which is radius 20.
            QCOMPARE(w->document().iRad, storedAgain == QLatin1String("5") ? 200 : 20);
        }
    }

    // Last: every row is a new run, with a new main window on the settings it stores.
    void restoredFromStoredSettings_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("stamp");
        QTest::addColumn<int>("stampSize");
        QTest::addColumn<Colour>("colour");
        // With nothing stored, a new run gets radius 20, stamp 0, stamp size 1 and the magenta
        // start colour.
        QTest::newRow("nothing stored") << QStringList{} << 20 << 0 << 1 << colour::rgb(255, 0, 255);
        QTest::newRow("choices of the last run")
            << QStringList{"lastSize=3", "lastStamp=7",   "lastStampSize=2", "lastColorR=10",
                           "lastColorG=20", "lastColorB=30", "lastSong=3",      "lastPalette=4"}
            << 50 << 7 << 2 << colour::rgb(10, 20, 30);
        // A colour part outside 0–255, a stamp of 40 and a stamp size of 3 all fall back to the
        // same values as when nothing is stored.
        QTest::newRow("out of range") << QStringList{"lastSize=9",     "lastStamp=40",   "lastStampSize=3",
                                                     "lastColorR=300", "lastColorG=-1", "lastColorB=256"}
                                      << 20 << 0 << 1 << colour::rgb(255, 0, 255);
        QTest::newRow("negative") << QStringList{"lastSize=-1", "lastStamp=-1", "lastStampSize=-1"} << 20 << 0 << 1
                                  << colour::rgb(255, 0, 255);
        // Values that are not numbers read as 0: "big" gives size 0, which is radius 5, and red
        // and blue become 0. Green is not stored and keeps the default's 0, so the colour is
        // black.
        QTest::newRow("not numbers") << QStringList{"lastSize=big", "lastColorR=red", "lastColorB=x"} << 5 << 0 << 1
                                     << colour::rgb(0, 0, 0);
        // Size 5 gives radius 200, and stamp size 0 is accepted.
        QTest::newRow("largest crayon") << QStringList{"lastSize=5", "lastStampSize=0"} << 200 << 0 << 0
                                        << colour::rgb(255, 0, 255);
    }

    void restoredFromStoredSettings()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, radius);
        QFETCH(int, stamp);
        QFETCH(int, stampSize);
        QFETCH(Colour, colour);
        TestServices& s = session.s();
        // Program state is reset and the prefs file deleted before the start event, so the new run
        // reads only this row's settings.
        resetProgramState();
        QFile::remove(s.userData + "/Tintabel/prefs.rsd");
        modVantrel::eventAppOpen();
        for (const QString& kv : settings)
            modQuorlan::savePrefsData(kv.section('=', 0, 0), kv.section('=', 1));

        // instance() builds a new main window after the reset, and it reads the settings just
        // saved.
        w = frmMain::instance();
        QCOMPARE(w->document().iRad, radius);
        // The radio button whose radius matches must be the only one checked; radius 200 checks
        // none.
        const int radii[5] = {5, 10, 20, 50, 100};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->rbCrayon[i]->value(), w->document().iRad == radii[i]);
        QCOMPARE(modProgramSpecific::iStamp, stamp);
        QCOMPARE(w->document().iStampSize, stampSize);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->rbStampSize[i]->value(), i == stampSize);
        QCOMPARE(w->document().mColor, colour);
        QCOMPARE(w->rFill[0]->fillColor(), colour);
        // Every start is muted and on palette 1, whatever the last run chose.
        QVERIFY(w->bMute);
        QVERIFY(w->rbColor[0]->value());
        QCOMPARE(stored("lastSong"), QStringLiteral("0"));
        QCOMPARE(stored("lastPalette"), QStringLiteral("1"));
        QVERIFY(w->document().tool == Tool::Bucket);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

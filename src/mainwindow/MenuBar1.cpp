/*
 * Builds the main window's menu bar once and returns that same bar on later calls. instance()
 * creates a bare QMenuBar, and each buildMenu call adds one QMenu filled from a list of entries.
 * An entry whose text is "-" becomes a separator; any other entry becomes an action with its
 * shortcut and, when its picture function yields a picture, an icon. Every menu, menu title action
 * and item gets an object name, because frmMain routes the bar's triggered signal by the action's
 * object name rather than its text.
 */
#include "mainwindow/MenuBar1.h"

#include "platform/Picture.h"
#include "resources/ToolPictures.h"
#include "resources/WindowPictures.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>

namespace {

struct Entry {
    const char* name;
    const char* text;
    const char* shortcut; // Qt's portable text; empty for none
    PicturePtr (*icon)();
};

void buildMenu(QMenuBar* bar, const char* name, const char* text, std::initializer_list<Entry> entries)
{
    auto* menu = new QMenu(QString::fromLatin1(text), bar);
    menu->setObjectName(QString::fromLatin1(name));
    // The title action shares the menu's name, so a lookup by name finds either the menu or the
    // action that opens it.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    bar->addMenu(menu);
    for (const Entry& e : entries) {
        QAction* item = nullptr;
        if (QLatin1String(e.text) == QLatin1String("-")) {
            item = menu->addSeparator();
        } else {
            item = menu->addAction(QString::fromLatin1(e.text));
            // An empty shortcut text gives an empty QKeySequence, which leaves the item without a
            // shortcut.
            item->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            if (e.icon)
                if (PicturePtr picture = e.icon())
                    item->setIcon(QIcon(QPixmap::fromImage(picture->toDisplayImage())));
        }
        // Separators are named as well, so every entry in the list can be found by name.
        item->setObjectName(QString::fromLatin1(e.name));
    }
}

} // namespace

QMenuBar* MenuBar1::instance()
{
    // A QPointer empties itself when the bar is destroyed, so the next call builds a new bar
    // instead of returning a dangling pointer.
    static QPointer<QMenuBar> bar;
    if (bar)
        return bar.data();
    // Made without a parent; the window that installs it takes it over.
    bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("MenuBar1"));
    using namespace resources;
    // Ctrl on this platform where the menus name the primary modifier.
    buildMenu(bar, "FileMenu", "&File",
              {{"FileOpenFile", "Open &File", "", v_1_02011},
               {"FileOpenBook", "Open &Book", "", v_1_02011},
               {"FileSave", "&Save", "", v_1_03101},
               {"FilePrint", "&Print", "", v_1_10091},
               {"UntitledSeparator", "-", "", nullptr},
               {"FileQuit", "&Quit", "Ctrl+Q", v_1_0907}});
    buildMenu(bar, "EditMenu", "&Edit",
              {{"EditUndo", "&Undo", "Ctrl+Z", v_1_0709},
               {"EditRedo", "Redo", "Ctrl+Y", v_1_08011},
               {"UntitledMenu1", "-", "", nullptr},
               {"EditCut", "Cu&t", "Ctrl+X", v_1_0608},
               {"EditCopy", "&Copy", "Ctrl+C", v_1_0610},
               {"EditPaste", "&Paste", "Ctrl+V", v_1_0609},
               {"EditClear", "&Delete", "", v_1_0809},
               {"UntitledMenu0", "-", "", nullptr},
               {"EditSelectAll", "Select &All", "Ctrl+A", v_1_0904}});
    buildMenu(bar, "mnuLanguages", "&Languages", {{"mnuChangeLanguages", "&Change Language", "", v_1_0413}});
    buildMenu(bar, "mnuTools", "Tools",
              {{"mnuBook", "Make a book", "", v_1_0904}, {"FileImport", "Import Book", "", v_1_02011}});
    buildMenu(bar, "mnuAbout", "&About", {{"mnuAboutThis", "&About this software", "", SymbolInformation}});
    buildMenu(bar, "mnuHelp", "&Help", {{"mnuViewHelp", "View &Help", "F1", SymbolHelp}});
    return bar.data();
}

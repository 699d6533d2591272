/*
 * A fixed toolbar of captioned 32-pixel items built from one table, in which separators also carry
 * names and captions. Each triggered action is reported through itemClicked by its object name, so
 * callers route by name rather than by action. event() puts a filter on each child button as it is
 * added, and eventFilter uses it to drop tooltips. enterEvent puts the arrow back whenever the
 * pointer comes over the bar.
 */
#include "mainwindow/Toolbar1.h"

#include "platform/Picture.h"
#include "resources/ToolPictures.h"
#include "resources/WindowPictures.h"

#include <QAction>
#include <QChildEvent>
#include <QIcon>
#include <QPixmap>

Toolbar1::Toolbar1(QWidget* parent)
    : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::NoFocus);

    struct Item {
        const char* name;
        bool separator;
        const char* caption;
        PicturePtr (*icon)();
    };
    using namespace resources;
    const Item items[] = {
        {"tiBucket", false, "Bucket Tool", paintbucket32}, {"tiCrayon", false, "Crayon Tool", crayons},
        {"tiStamps", false, "Stamp Tool", rubberStamp},          {"ToolItem5", true, "Untitled", nullptr},
        {"tiColors", false, "Palettes", ColorWheel},       {"tiSongs", false, "Songs", v_1_1007},
        {"ToolItem3", true, "Untitled", nullptr},          {"tiBack", false, "Back", v_1_07091},
        {"tiForward", false, "Forward", v_1_0801},         {"tiClear", false, "Clear", v_1_09071},
        {"tiOpen", false, "Open Book", v_1_0201},          {"ToolItem4", true, "Untitled", nullptr},
        {"tbWebsite", false, "Website", v_1_03081},        {"ToolItem2", false, "", nullptr},
    };
    for (const Item& it : items) {
        // Separators come from addSeparator and are named like the other items, so item() can find
        // them.
        QAction* action = it.separator ? addSeparator() : addAction(QString::fromLatin1(it.caption));
        action->setObjectName(QString::fromLatin1(it.name));
        // Ordinary items got their caption from addAction, so only separators need their text set
        // here.
        if (it.separator)
            action->setText(QString::fromLatin1(it.caption));
        if (it.icon)
            if (PicturePtr picture = it.icon())
                action->setIcon(QIcon(QPixmap::fromImage(picture->toDisplayImage())));
    }
    // actionTriggered hands over the action, and only its name leaves the toolbar.
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* a) { emit itemClicked(a->objectName()); });
}

// A linear search that returns the first action with that object name.
QAction* Toolbar1::item(const QString& name) const
{
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool Toolbar1::event(QEvent* event)
{
    // Every button the toolbar makes for an item passes its events here first.
    if (event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    // ChildAdded still reaches the base class, so the toolbar lays out the new button as usual.
    return QToolBar::event(event);
}

// Returning true swallows the event, so only ToolTip events are stopped and all others reach the
// button.
bool Toolbar1::eventFilter(QObject*, QEvent* event)
{
    // The buttons carry their captions already: no tooltip repeats them.
    return event->type() == QEvent::ToolTip;
}

void Toolbar1::enterEvent(QEnterEvent* event)
{
    // The arrow over the toolbar, whatever tool cursor the window shows.
    setCursor(Qt::ArrowCursor);
    QToolBar::enterEvent(event);
}

/*
 * Puts replacement icons on a window's controls from the global name and picture table.
 * changeFormIcons walks the window's registered controls and then its menu bar, building each
 * lookup key from the form name, an underscore and the control's registry name or the action's
 * object name; getIcon answers each key.
 */
#include "app/modIcons.h"

#include "platform/Window.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace modIcons {

std::vector<clsIcons> aIconArray;

PicturePtr getIcon(const QString& name)
{
    PicturePtr result;
    // No early exit: a later entry with the same name overrides an earlier one, and an empty table
    // gives a null pointer.
    for (const clsIcons& entry : aIconArray)
        if (entry.Name.compare(name, Qt::CaseInsensitive) == 0)
            result = entry.Image;
    return result;
}

namespace {
QIcon iconOf(const PicturePtr& picture)
{
    // Converts the picture to a display image and then a pixmap each time an icon is set.
    return QIcon(QPixmap::fromImage(picture->toDisplayImage()));
}
} // namespace

void changeFormIcons(Window* window, const QString& formName)
{
    if (!window)
        return;
    const QString stem = formName + QLatin1Char('_');
    for (const ControlRegistry::Entry& entry : window->controls().entries()) {
        QObject* control = entry.object.data();
        if (auto* toolbar = qobject_cast<QToolBar*>(control)) {
            for (QAction* item : toolbar->actions()) {
                if (item->isSeparator())
                    continue;
                // Example: form "frmMain" and action "cmdOpen" look up "frmMain_cmdOpen"; no match
                // leaves the current icon.
                if (PicturePtr icon = getIcon(stem + item->objectName()))
                    item->setIcon(iconOf(icon));
            }
        } else if (auto* bevel = qobject_cast<QToolButton*>(control)) {
            // A free-standing tool button is this toolkit's bevel button.
            if (PicturePtr icon = getIcon(stem + entry.name))
                bevel->setIcon(iconOf(icon));
        }
    }
    // Only menu titles and their direct items are walked; deeper submenus keep their icons.
    if (QMenuBar* bar = window->windowMenuBar()) {
        for (QAction* menu : bar->actions()) {
            if (PicturePtr icon = getIcon(stem + menu->objectName()))
                menu->setIcon(iconOf(icon));
            if (!menu->menu())
                continue;
            for (QAction* item : menu->menu()->actions())
                if (PicturePtr icon = getIcon(stem + item->objectName()))
                    item->setIcon(iconOf(icon));
        }
    }
}

} // namespace modIcons

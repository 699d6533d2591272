/*
 * Applies translated captions to a window's title, its registered controls, its toolbar actions
 * and its menu bar. Every key is the prefix, an underscore and a control or action name, sometimes
 * followed by a number. An empty caption leaves the current text untouched.
 */
#include "languages/modLanguages.h"

#include "app/ProgramHooks.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

namespace modLanguages {

void translateForm(Window* window, const QString& prefix)
{
    if (!window)
        return;
    const QString title = getCaption(prefix + QStringLiteral("_CAPTION"));
    // A blank title caption keeps the current window title.
    if (!title.trimmed().isEmpty())
        window->setWindowTitle(title);

    const QString stem = prefix + QLatin1Char('_');
    for (const ControlRegistry::Entry& entry : window->controls().entries()) {
        QObject* control = entry.object.data();
        if (!control)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
            for (int j = 0; j < tabs->count(); ++j) {
                // Each tab has its own key, the control name plus the tab number: tab 0 of "tabs"
                // under "FRMMAIN" looks up "FRMMAIN_tabs0".
                const QString t = getCaption(stem + entry.name + QString::number(j));
                if (!t.isEmpty())
                    tabs->setTabText(j, t);
            }
        }
        if (auto* toolbar = qobject_cast<QToolBar*>(control)) {
            for (QAction* item : toolbar->actions()) {
                // An action without an object name is skipped, since its key would be the stem
                // alone.
                if (item->isSeparator() || item->objectName().isEmpty())
                    continue;
                const QString t = getCaption(stem + item->objectName());
                if (!t.isEmpty())
                    item->setText(t);
            }
        }
        // Index 0 adds no number: "cmdOk" at index 2 looks up "FRMMAIN_cmdOk2", and at index 0
        // "FRMMAIN_cmdOk".
        const QString key = stem + entry.name + (entry.index > 0 ? QString::number(entry.index) : QString());
        const QString t = getCaption(key);
        if (t.isEmpty())
            continue;
        // A tab widget or toolbar also looks up its own key, but only labels, buttons and group
        // boxes take the caption.
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(t);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(t);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(t);
    }

    if (QMenuBar* bar = window->windowMenuBar()) {
        for (QAction* menu : bar->actions()) {
            // Top-level menus are looked up by object name even when it is empty, unlike toolbar
            // actions.
            const QString t = getCaption(stem + menu->objectName());
            if (!t.isEmpty())
                menu->setText(t);
            if (!menu->menu())
                continue;
            // Only one level of submenu is translated; nested menus keep their text.
            for (QAction* item : menu->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const QString ti = getCaption(stem + item->objectName());
                if (!ti.isEmpty())
                    item->setText(ti);
            }
        }
    }

    // The main window's hook runs after any translation with its prefix; it is never
    // the reason to create the main window.
    if (prefix.compare(QLatin1String("FRMMAIN"), Qt::CaseInsensitive) == 0)
        if (const auto& hook = modProgramSpecific::mainWindow().translated)
            hook();
}

} // namespace modLanguages

/*
 * Turns a window's visible texts into item lines for the translation file, one line per text. Each
 * key is the prefix, an underscore, and the control's registered name and index. The title comes
 * first, then the registered controls in registry order, then the menu bar. A shared filter drops
 * blank, placeholder and separator texts, and item upper-cases every key. The mnemonic ampersands
 * are stripped from the whole result at the end, keys included.
 */
#include "languages/TranslationFiles.h"

#include "platform/Controls.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidgetAction>

namespace modLanguages {
namespace {
bool skipped(const QString& text)
{
    // Empty text, "Untitled" in any case, a lone dash and a single space are left out.
    return text.isEmpty() || text.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("-") || text == QLatin1String(" ");
}

// Tabs that still carry one of the default website captions are not texts to translate.
bool skippedTab(const QString& text)
{
    static const QLatin1String defaults[] = {QLatin1String("https://www.vantrelsoftware.example/"),
                                             QLatin1String("https://www.vantrelsoftware.example/tintabel/"),
                                             QLatin1String("www.vantrelsoftware.example")};
    for (const QLatin1String& d : defaults)
        if (text.compare(d, Qt::CaseInsensitive) == 0)
            return true;
    return skipped(text);
}

void item(QString& out, const QString& key, const QString& text)
{
    const QString element = key.toUpper();
    // The key is upper-cased as written: prefix "frmMain" and name "lblTitle" give
    // "<FRMMAIN_LBLTITLE>text</FRMMAIN_LBLTITLE>".
    out += QLatin1Char('<') + element + QLatin1Char('>') + text + QStringLiteral("</") + element + QStringLiteral(">\n");
}
} // namespace

QString getLangXML(const Window* window, const QString& prefix)
{
    if (!window)
        return {};
    QString out;
    const QString title = window->windowTitle();
    // Only a title of "Untitled" is left out; an empty title still gives an empty caption item.
    if (title.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) != 0)
        item(out, prefix + QStringLiteral("_CAPTION"), title);

    const QString stem = prefix + QLatin1Char('_');
    for (const ControlRegistry::Entry& entry : window->controls().entries()) {
        const QObject* control = entry.object.data();
        if (!control)
            continue;
        // Index 0 adds no number, so name "opt" gives "opt2" with index 2 and just "opt" with
        // index 0.
        const QString key = stem + entry.name + (entry.index > 0 ? QString::number(entry.index) : QString());
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(control)) {
            text = label->text();
        } else if (qobject_cast<const PictureButton*>(control)) {
            continue; // picture buttons are translated but carry no text of their own
        } else if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
            text = button->text();
        } else if (auto* group = qobject_cast<const QGroupBox*>(control)) {
            text = group->title();
        } else if (auto* tabs = qobject_cast<const QTabWidget*>(control)) {
            for (int j = 0; j < tabs->count(); ++j)
                if (!skippedTab(tabs->tabText(j)))
                    item(out, key + QString::number(j), tabs->tabText(j));
            continue;
        } else if (auto* toolbar = qobject_cast<const QToolBar*>(control)) {
            for (const QAction* button : toolbar->actions()) {
                if (button->isSeparator() || qobject_cast<const QWidgetAction*>(button) || skipped(button->text()))
                    continue;
                // Toolbar buttons are keyed by their own object names, not by the toolbar's
                // registered name.
                item(out, stem + button->objectName(), button->text());
            }
            continue;
        } else {
            continue;
        }
        if (!skipped(text))
            item(out, key, text);
    }

    if (const QMenuBar* bar = window->windowMenuBar()) {
        for (const QAction* menu : bar->actions()) {
            if (!skipped(menu->text()))
                item(out, stem + menu->objectName(), menu->text());
            if (!menu->menu())
                continue;
            // Only one level under each top-level menu is read; entries inside deeper submenus
            // give no items.
            for (const QAction* entry : menu->menu()->actions())
                if (!entry->isSeparator() && !skipped(entry->text()))
                    item(out, stem + entry->objectName(), entry->text());
        }
    }
    out.remove(QLatin1Char('&'));
    return out;
}

} // namespace modLanguages

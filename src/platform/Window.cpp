/*
 * Window is the base widget for the program's windows. Its registry records controls by name and
 * index, and find returns the first live match in creation order. Helpers show a window, centre
 * it, and attach it to an owner. One empty menu bar is shared by windows that have no menus.
 */
#include "platform/Window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

void ControlRegistry::add(QObject* object, const QString& name, int index)
{
    m_entries.push_back({object, name, index});
}

QObject* ControlRegistry::find(const QString& name, int index) const
{
    for (const Entry& e : m_entries)
        if (e.object && e.name == name && e.index == index)
            return e.object.data();
    return nullptr;
}

Window::Window(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

void Window::Show()
{
    show();
    raise();
    activateWindow();
}

void Window::centreOnScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void Window::ownBy(QWidget* owner)
{
    if (!owner)
        return;
    QWidget* ownerWindow = owner->window();
    // A dialog-type window: on X11 only those are made transient for their parent, which
    // keeps them above it. The frame hints it has are kept; modality is not touched.
    setParent(ownerWindow, (windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    const QRect area = ownerWindow->frameGeometry();
    // The window is centred on the owner's frame using this window's size without its own frame.
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void Window::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape closes the window; Escape with any modifier goes on to the base handler.
    if (m_closesOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QMenuBar* MenuBarEmpty::instance()
{
    static QPointer<QMenuBar> bar;
    // The bar is held through a QPointer, so if it is deleted elsewhere a new one is made on the
    // next call.
    if (!bar) {
        bar = new QMenuBar;
        bar->setObjectName(QStringLiteral("MenuBarEmpty"));
    }
    return bar.data();
}

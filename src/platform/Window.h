#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <limits>
#include <vector>

#include <QMenuBar>

// Index of a control that belongs to no control array.
constexpr int kNoIndex = std::numeric_limits<int>::min();

// Every control of a window with its design name and array index, in creation order.
// Translation, icon replacement and the text export walk this list.
class ControlRegistry {
public:
    struct Entry {
        QPointer<QObject> object;
        QString name;
        int index = kNoIndex;
    };

    void add(QObject* object, const QString& name, int index = kNoIndex);
    const std::vector<Entry>& entries() const { return m_entries; }
    // The live control of that name and index, or null.
    QObject* find(const QString& name, int index = kNoIndex) const;

private:
    std::vector<Entry> m_entries;
};

// Base of the program's windows: a top-level widget with a control registry and an
// optional menu bar that translation and icon replacement walk.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);

    ControlRegistry& controls() { return m_controls; }
    const ControlRegistry& controls() const { return m_controls; }

    // Creates a control, names it, places it and records it in the registry.
    template <class T, class... Args>
    T* addControl(const QString& name, int index, QWidget* parent, QRect geometry, Args&&... args)
    {
        T* control = new T(std::forward<Args>(args)...);
        control->setParent(parent ? parent : this);
        control->setObjectName(index == kNoIndex ? name : name + QString::number(index));
        control->setGeometry(geometry);
        m_controls.add(control, name, index);
        return control;
    }

    QMenuBar* windowMenuBar() const { return m_menuBar; }
    void setWindowMenuBar(QMenuBar* bar) { m_menuBar = bar; }

    // Makes the window visible and brings it to the front.
    void Show();
    void centreOnScreen();
    // Makes the owner's window this window's owner: a non-modal dialog-type window that
    // stays above it (transient for it) and is placed centred on it. Nothing changes
    // without an owner.
    void ownBy(QWidget* owner);
    // Escape closes the window (as it does a dialog).
    void setClosesOnEscape(bool on) { m_closesOnEscape = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ControlRegistry m_controls;
    QPointer<QMenuBar> m_menuBar;
    bool m_closesOnEscape = false;
};

// The single instance of a window class that is created on first use and, once closed,
// created anew by the next request. The slot is filled before the window's Open runs.
template <class T>
T* singleWindow(QPointer<T>& slot)
{
    if (!slot) {
        T* window = new T;
        slot = window;
        window->eventOpen();
    }
    return slot.data();
}

class QMenuBar;
// The shared menu bar without menus, for windows that offer none of the program's menus.
class MenuBarEmpty {
public:
    static QMenuBar* instance();
};

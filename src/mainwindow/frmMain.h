#pragma once

#include "platform/Window.h"

// The program's one document window. Its controls, menus and tools arrive with their own
// subsystems; this holds the single instance, the open and the close-to-quit.
class frmMain : public Window {
    Q_OBJECT
public:
    // The one main window, created (and opened) on first use. While its open sequence
    // runs, this returns the window being opened.
    static frmMain* instance();
    // The main window when one exists; never creates it.
    static frmMain* existing() { return s_instance.data(); }

    void eventOpen();
    // Hook called after every translation with the main window's prefix.
    void initListColumns();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMain();
    static inline QPointer<frmMain> s_instance;
};

// The shared menu bar without menus, for windows that offer none of the program's menus.
class MenuBarEmpty {
public:
    static QMenuBar* instance();
};

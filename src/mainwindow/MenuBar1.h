#pragma once

class QMenuBar;

// The main window's menu bar: six menus built once, every menu and item named for the
// routing, translation and icon steps that find them by name.
class MenuBar1 {
public:
    static QMenuBar* instance();
};

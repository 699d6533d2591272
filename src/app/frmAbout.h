/*
 * Declares the About window. It has one shared instance, reached through instance(), or through
 * existing() when none should be created, plus the controls that the constructor places and
 * eventOpen fills.
 */
#pragma once

#include "platform/Window.h"

class Canvas;
class ImageWell;
class TextLabel;

// Program name, version, owner and website.
class frmAbout : public Window {
    Q_OBJECT
public:
    static frmAbout* instance();
    static frmAbout* existing() { return s_instance.data(); }
    frmAbout();

    void eventOpen();
    bool txtWebsite_MouseDown(int x, int y);

    ImageWell* imgBanner;
    TextLabel* txtProgramName;
    TextLabel* lblVersion;
    TextLabel* lblWebsite;
    TextLabel* lblOwner;
    TextLabel* txtVersion;
    TextLabel* txtOwner;
    TextLabel* txtWebsite;
    Canvas* Canvas1;
    Canvas* Canvas2;
    Canvas* Canvas3;

private:
    // QPointer clears itself when the window is deleted on close.
    static inline QPointer<frmAbout> s_instance;
};

#pragma once

#include "platform/Window.h"

class ImageWell;
class QTimer;

// Shows the splash picture for three seconds, then the main window. It is hidden, never
// closed, and lives for the whole run.
class frmSplash : public Window {
    Q_OBJECT
public:
    static frmSplash* instance();
    static frmSplash* existing() { return s_instance.data(); }
    frmSplash();

    void eventOpen();
    void timSplash_Action();

    ImageWell* imgSplash;
    QTimer* timSplash;

private:
    static inline QPointer<frmSplash> s_instance;
};

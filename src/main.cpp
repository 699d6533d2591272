/*
 * Keeps freed picture memory, makes the app, installs the main window's hooks before the event
 * loop runs.
 */
#include "app/App.h"
#include "mainwindow/frmMain.h"
#include "platform/Picture.h"

int main(int argc, char** argv)
{
    keepFreedPictureMemory();
    App app(argc, argv);
    frmMain::installHooks();
    return app.run();
}

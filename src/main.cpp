#include "app/App.h"
#include "mainwindow/frmMain.h"

int main(int argc, char** argv)
{
    App app(argc, argv);
    frmMain::installHooks();
    return app.run();
}

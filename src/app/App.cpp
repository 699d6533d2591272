#include "app/App.h"

#include "resources/ResourceItem.h"

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tintabel"));
    setApplicationVersion(QStringLiteral("%1.%2").arg(TINTABEL_VERSION_MAJOR).arg(TINTABEL_VERSION_MINOR));
    // Windows are hidden and shown by the router; quitting is explicit.
    setQuitOnLastWindowClosed(false);
}

void App::eventOpen()
{
}

int App::run()
{
    eventOpen();
    const int code = exec();
    resources::releaseAll();
    return code;
}

#include "app/App.h"

#include "app/modUsefulFunctions.h"

#include "app/frmStartup.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "platform/Services.h"
#include "resources/ResourceItem.h"

#include <exception>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tintabel"));
    setApplicationVersion(modUsefulFunctions::programVersion());
    // Windows are hidden and shown by the start-up router; quitting is always explicit.
    setQuitOnLastWindowClosed(false);
}

void App::eventOpen()
{
    modVantrel::eventAppOpen();
    frmStartup::instance()->doOpen();
}

void App::eventQuit()
{
    modQuorlan::savePendingPrefs();
}

int App::run()
{
    try {
        eventOpen();
    } catch (const std::exception& e) {
        // Never leave a process without a window: say what failed and stop.
        platform::services().messageBox(QStringLiteral("Tintabel could not start: %1").arg(QString::fromLocal8Bit(e.what())),
                                        QStringLiteral("Tintabel"));
        return 1;
    }
    const int code = exec();
    eventQuit();
    resources::releaseAll();
    return code;
}

/*
 * Holds program-wide state and hooks: the three stamp tables and the selected stamp, an empty
 * start hook, quitting when the main window unloads, and parenting secondary windows to the main
 * window.
 */
#include "app/ProgramHooks.h"

#include "platform/Services.h"
#include "platform/Window.h"

namespace modProgramSpecific {

StampTable pStamps;
StampTable pMasks;
StampTable pThumbs;
int iStamp = 0;

void doInitProgram()
{
}

void eventFormUnload()
{
    platform::services().quit(0);
}

MainWindowHooks& mainWindow()
{
    static MainWindowHooks hooks;
    return hooks;
}

void ownByMainWindow(Window* window)
{
    const MainWindowHooks& hooks = mainWindow();
    window->ownBy(hooks.existing ? hooks.existing() : nullptr);
    window->setClosesOnEscape(true);
}

} // namespace modProgramSpecific

#include "app/ProgramHooks.h"

#include "platform/Services.h"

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

} // namespace modProgramSpecific

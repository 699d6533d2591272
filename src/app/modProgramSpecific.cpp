/*
 * An empty start hook, and an unload hook that quits the program.
 */
#include "app/modProgramSpecific.h"

#include "platform/Services.h"

namespace modProgramSpecific {

void doInitProgram()
{
}

void eventFormUnload()
{
    platform::services().quit(0);
}

} // namespace modProgramSpecific

/*
 * Turns off the system's critical-error boxes for the whole process.
 */
#include "MissingDisk.h"

#include <windows.h>

namespace windows {

void NeverAskForAMissingDisk()
{
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
}

} // namespace windows

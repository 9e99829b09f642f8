#pragma once

// Standard output and standard error of the console companion. A console shows UTF-16, which is
// written to it as such, so that a folder of any name reads right whatever the console's code page; a
// file or a pipe (a script reading the lines) gets the UTF-8 bytes as they are, each line ended by
// CR LF as Windows' tools expect.

#include "companion/CompanionOutput.h"

#include <windows.h>

namespace windows {

// A writer of whole lines to one of the standard handles (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE): each
// text handed to it is one call of WriteConsoleW or WriteFile. A handle that is not there (a program
// started without one) takes nothing and fails nothing, as writing to NUL.
core::WriteWhole StandardHandleWriter(DWORD standardHandle);

} // namespace windows

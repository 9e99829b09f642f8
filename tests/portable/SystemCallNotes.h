#pragma once

// What the system-specific halves of SystemCallLog share: the notes taken and the failures asked for.

#include <string>

namespace testsupport::systemcalls {

// Notes "<call> <name>" when recording.
void Note(const std::string& call);
// Notes an open that gave `handle` for `name`, so that later calls on the handle are noted by name.
void NoteOpen(long long handle, const std::string& name, const char* how = "");
// Notes "<call> <name of handle>" when the handle was opened while recording.
void NoteOn(const char* call, long long handle);
void ForgetHandle(long long handle);
// Whether the call is to fail now, and with which error.
bool FailsNow(const char* call, int& error);
// How many bytes of `size` a write may take now.
unsigned long long WritableNow(unsigned long long size);
// Whether a rename onto a name that is there is refused now.
bool RenameOverIsRefused();
// Whether the program counts as stopped: no rename, removal or creation goes through any more. A
// rename asks with `renaming`, which counts it where it goes through.
bool HasStopped(bool renaming = false);

} // namespace testsupport::systemcalls

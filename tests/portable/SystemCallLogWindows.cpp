// The system's calls of the file writer, taken in place of kernel32's: MinGW's code calls each through
// a pointer named __imp_<function>, which the import library defines unless the program does.

#include "SystemCallLog.h"
#include "SystemCallNotes.h"

#include <windows.h>

#include <string>

using namespace testsupport::systemcalls;

namespace {

// kernel32's own function of that name.
template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

long long Key(HANDLE handle)
{
    return reinterpret_cast<long long>(handle);
}

bool Fails(const char* call)
{
    int error = 0;
    if (!FailsNow(call, error))
        return false;
    SetLastError(static_cast<DWORD>(error));
    return true;
}

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

HANDLE WINAPI LoggedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE pattern)
{
    const HANDLE file = Next<decltype(&CreateFileW)>("CreateFileW")(name, access, share, security, disposition, flags, pattern);
    if (file != INVALID_HANDLE_VALUE)
        NoteOpen(Key(file), Narrow(name));
    return file;
}

BOOL WINAPI LoggedWriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    NoteOn("write", Key(file));
    return Next<decltype(&WriteFile)>("WriteFile")(file, buffer, size, written, overlapped);
}

BOOL WINAPI LoggedFlushFileBuffers(HANDLE file)
{
    NoteOn("sync", Key(file));
    if (Fails("sync"))
        return FALSE;
    return Next<decltype(&FlushFileBuffers)>("FlushFileBuffers")(file);
}

BOOL WINAPI LoggedMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    Note("rename " + Narrow(from) + " " + Narrow(to) + ((flags & MOVEFILE_WRITE_THROUGH) ? " write-through" : ""));
    if (Fails("rename"))
        return FALSE;
    return Next<decltype(&MoveFileExW)>("MoveFileExW")(from, to, flags);
}

BOOL WINAPI LoggedCloseHandle(HANDLE handle)
{
    ForgetHandle(Key(handle));
    return Next<decltype(&CloseHandle)>("CloseHandle")(handle);
}

} // namespace

extern "C" {
extern void* __imp_CreateFileW;
extern void* __imp_WriteFile;
extern void* __imp_FlushFileBuffers;
extern void* __imp_MoveFileExW;
extern void* __imp_CloseHandle;
void* __imp_CreateFileW = reinterpret_cast<void*>(&LoggedCreateFileW);
void* __imp_WriteFile = reinterpret_cast<void*>(&LoggedWriteFile);
void* __imp_FlushFileBuffers = reinterpret_cast<void*>(&LoggedFlushFileBuffers);
void* __imp_MoveFileExW = reinterpret_cast<void*>(&LoggedMoveFileExW);
void* __imp_CloseHandle = reinterpret_cast<void*>(&LoggedCloseHandle);
}

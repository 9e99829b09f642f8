// The system's calls of the file writer, taken in place of kernel32's: MinGW's code calls each through
// a pointer of the import library's, which the program defines here in its place: __imp_<function> for
// 64-bit programs, __imp__<function>@<bytes of arguments> for 32-bit ones (stdcall names).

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
    // GetProcAddress asks kernel32 itself and so does not go through the import pointers defined
    // below, which would lead back to the replacements. The step through void* lets the general
    // function pointer be cast to one of another signature.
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
    // The error goes where GetLastError finds it, and the replacements then return FALSE, as the
    // real calls do when they fail.
    SetLastError(static_cast<DWORD>(error));
    return true;
}

std::string Narrow(const wchar_t* text)
{
    std::string narrow;
    // Each UTF-16 unit outside ASCII becomes one '?', so a character stored as a surrogate pair
    // shows as two, and different names can look alike in the notes.
    for (; *text; ++text)
        narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

HANDLE WINAPI LoggedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE pattern)
{
    // "open <name>" fails the open of that name, "open *" every open.
    if (Fails(("open " + Narrow(name)).c_str()) || Fails("open *"))
        return INVALID_HANDLE_VALUE;
    const bool creates = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    if (creates && HasStopped()) {
        SetLastError(ERROR_GEN_FAILURE);
        return INVALID_HANDLE_VALUE;
    }
    // A lock is a file opened for this process alone, gone when it is closed: each try is noted.
    if (share == 0 && (flags & FILE_FLAG_DELETE_ON_CLOSE))
        Note("lock " + Narrow(name));
    const HANDLE file = Next<decltype(&CreateFileW)>("CreateFileW")(name, access, share, security, disposition, flags, pattern);
    if (file != INVALID_HANDLE_VALUE)
        NoteOpen(Key(file), Narrow(name), (access & GENERIC_READ) && !(access & GENERIC_WRITE) ? " to read" : "");
    return file;
}

BOOL WINAPI LoggedWriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
{
    NoteOn("write", Key(file));
    return Next<decltype(&WriteFile)>("WriteFile")(file, buffer, static_cast<DWORD>(WritableNow(size)), written, overlapped);
}

BOOL WINAPI LoggedFlushFileBuffers(HANDLE file)
{
    // Noted before the failure check, so a flush that is made to fail is listed too.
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
    if (RenameOverIsRefused() && GetFileAttributesW(to) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (HasStopped(true)) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return Next<decltype(&MoveFileExW)>("MoveFileExW")(from, to, flags);
}

BOOL WINAPI LoggedDeleteFileW(LPCWSTR name)
{
    Note("remove " + Narrow(name));
    if (HasStopped()) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return Next<decltype(&DeleteFileW)>("DeleteFileW")(name);
}

// Every listing is of the current folder, whatever the names it asks for: noted as "list .".
HANDLE WINAPI LoggedFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry)
{
    Note("list .");
    return Next<decltype(&FindFirstFileW)>("FindFirstFileW")(pattern, entry);
}

BOOL WINAPI LoggedCloseHandle(HANDLE handle)
{
    // CloseHandle also closes things that are not files; forgetting a handle that has no name does
    // nothing. Windows can reuse a closed handle's value, so the name must go.
    ForgetHandle(Key(handle));
    return Next<decltype(&CloseHandle)>("CloseHandle")(handle);
}

} // namespace

#ifdef _WIN64
#define IMPORT_POINTER(function, argumentBytes) "__imp_" #function
#else
// WriteFile takes five arguments of 4 bytes, so its name becomes "__imp__WriteFile@20". The count
// must match the function's signature exactly, or the linker sees an unrelated symbol.
#define IMPORT_POINTER(function, argumentBytes) "__imp__" #function "@" #argumentBytes
#endif

void* importedCreateFileW asm(IMPORT_POINTER(CreateFileW, 28)) = reinterpret_cast<void*>(&LoggedCreateFileW);
void* importedWriteFile asm(IMPORT_POINTER(WriteFile, 20)) = reinterpret_cast<void*>(&LoggedWriteFile);
void* importedFlushFileBuffers asm(IMPORT_POINTER(FlushFileBuffers, 4)) = reinterpret_cast<void*>(&LoggedFlushFileBuffers);
void* importedMoveFileExW asm(IMPORT_POINTER(MoveFileExW, 12)) = reinterpret_cast<void*>(&LoggedMoveFileExW);
void* importedDeleteFileW asm(IMPORT_POINTER(DeleteFileW, 4)) = reinterpret_cast<void*>(&LoggedDeleteFileW);
void* importedFindFirstFileW asm(IMPORT_POINTER(FindFirstFileW, 8)) = reinterpret_cast<void*>(&LoggedFindFirstFileW);
void* importedCloseHandle asm(IMPORT_POINTER(CloseHandle, 4)) = reinterpret_cast<void*>(&LoggedCloseHandle);

#pragma once

// UTF-8, as the program's texts are held, to and from the UTF-16 of the Windows API, and the system's
// words for an error. Windows only.

#include <windows.h>

#include <string>

namespace trovix {

inline std::wstring Utf8ToWide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

inline std::string WideToUtf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L // "An operation is not supported on a directory."
#endif

// Our own words for the errors a user of this program can meet, for systems that have none for some
// of them (Wine has none for 336): Windows' English texts, without their full stop. Null otherwise.
inline const wchar_t* OwnWordsForError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return L"The system cannot find the file specified";
    case ERROR_PATH_NOT_FOUND: return L"The system cannot find the path specified";
    case ERROR_ACCESS_DENIED: return L"Access is denied";
    case ERROR_WRITE_PROTECT: return L"The media is write protected";
    case ERROR_NOT_READY: return L"The device is not ready";
    case ERROR_SHARING_VIOLATION: return L"The process cannot access the file because it is being used by another process";
    case ERROR_LOCK_VIOLATION: return L"The process cannot access the file because another process has locked a portion of the file";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return L"There is not enough space on the disk";
    case ERROR_DIRECTORY: return L"The directory name is invalid";
    case ERROR_FILE_EXISTS: return L"The file exists";
    case ERROR_DIRECTORY_NOT_SUPPORTED: return L"An operation is not supported on a directory";
    default: return nullptr;
    }
}

// The system's own words for an error code (FormatMessageW), without the full stop and line end it puts
// after them; where the system has none, our own words for the errors a user can meet here
// (OwnWordsForError), and "Error <code>" for the rest.
inline std::string SystemErrorReason(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason;
    if (length)
        reason.assign(text, length);
    else if (const wchar_t* ownWords = OwnWordsForError(error))
        reason = ownWords;
    else
        reason = L"Error " + std::to_wstring(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' '
                               || reason.back() == L'.'))
        reason.pop_back();
    return WideToUtf8(reason);
}

} // namespace trovix

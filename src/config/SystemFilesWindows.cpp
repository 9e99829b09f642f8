// The system's file calls on Windows: wide-character calls throughout, so that no name passes through a
// code page, and names relative to the current folder, as the program is used from a memory card.

#include "config/SystemFiles.h"
#include "config/WindowsText.h"
#include "config/WritingLock.h"

#include <windows.h>

#include <algorithm>

namespace trovix::systemfiles {
namespace {

HANDLE Native(const Handle& handle)
{
    return reinterpret_cast<HANDLE>(handle.get());
}

Handle Held(HANDLE native)
{
    return Handle(reinterpret_cast<std::intptr_t>(native));
}

// What a replaced file keeps of its attributes; read-only is refused before, and the rest are the
// system's to set.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                                  | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

Handle::~Handle()
{
    if (valid())
        CloseHandle(Native(*this));
}

Handle& Handle::operator=(Handle&& other) noexcept
{
    if (this != &other) {
        if (valid())
            CloseHandle(Native(*this));
        m_value = other.release();
    }
    return *this;
}

bool Handle::valid() const
{
    return m_value != kNone && m_value != 0;
}

std::intptr_t Handle::release()
{
    const std::intptr_t value = m_value;
    m_value = kNone;
    return value;
}

Error Handle::close()
{
    const BOOL closed = CloseHandle(reinterpret_cast<HANDLE>(release()));
    return closed ? 0 : static_cast<Error>(GetLastError());
}

// A folder, or a write-protected file, is refused (a rename could replace the file, but the user
// protected it); a link of that name is replaced, never followed.
Replaceable CheckReplaceable(const std::string& name)
{
    Replaceable replaceable;
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            replaceable.refusal = SystemErrorReason(error);
        replaceable.replaced.attributes = FILE_ATTRIBUTE_NORMAL;
        return replaceable;
    }
    replaceable.replaced.attributes = FILE_ATTRIBUTE_NORMAL;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return replaceable;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        replaceable.refusal = SystemErrorReason(ERROR_DIRECTORY_NOT_SUPPORTED);
        return replaceable;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        replaceable.refusal = SystemErrorReason(ERROR_ACCESS_DENIED);
        return replaceable;
    }
    // A file another program holds open cannot be renamed over, even when that program lets others
    // delete it; asked now, before anything is replaced, by sharing it with nobody.
    const Handle replaced = Held(CreateFileW(Utf8ToWide(name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!replaced.valid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            replaceable.refusal = SystemErrorReason(error);
            return replaceable;
        }
    }
    const DWORD kept = attributes & kKeptAttributes;
    replaceable.replaced = {true, 0, 0, 0, kept ? kept : FILE_ATTRIBUTE_NORMAL};
    return replaceable;
}

Error CreateNew(const std::string& name, const Replaced& replaced, Handle& file)
{
    // No sharing: nobody else can open it while it is being written.
    file = Held(CreateFileW(Utf8ToWide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            replaced.attributes ? replaced.attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid() ? 0 : static_cast<Error>(GetLastError());
}

bool AlreadyExists(Error error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

Error NameTaken()
{
    return ERROR_FILE_EXISTS;
}

Error WriteSome(const Handle& file, const char* data, std::size_t size, std::size_t& written)
{
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(Native(file), data, piece, &done, nullptr))
        return static_cast<Error>(GetLastError());
    written = done;
    return 0;
}

Error DiskFull()
{
    return ERROR_DISK_FULL;
}

// The attributes were given when the file was made.
Error FinishWriting(Handle& file, const Replaced&)
{
    if (!FlushFileBuffers(Native(file)))
        return static_cast<Error>(GetLastError());
    return file.close();
}

// The write-through returns only once the rename is on disk.
Error RenameOver(const std::string& from, const std::string& to)
{
    if (!MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return static_cast<Error>(GetLastError());
    return 0;
}

void RemoveFile(const std::string& name)
{
    DeleteFileW(Utf8ToWide(name).c_str());
}

Presence PresenceOf(const std::string& name)
{
    if (GetFileAttributesW(Utf8ToWide(name).c_str()) != INVALID_FILE_ATTRIBUTES)
        return Presence::There;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Presence::Missing : Presence::Unknown;
}

Opened OpenToRead(const std::string& name, Handle& file)
{
    const std::wstring wideName = Utf8ToWide(name);
    const DWORD attributes = GetFileAttributesW(wideName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Opened::Missing : Opened::CannotOpen;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Opened::Missing;
    // Others may read it meanwhile; it cannot be opened while anyone writes it.
    file = Held(CreateFileW(wideName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file.valid())
        return GetLastError() == ERROR_FILE_NOT_FOUND ? Opened::Missing : Opened::CannotOpen;
    if (GetFileType(Native(file)) != FILE_TYPE_DISK)
        return Opened::Missing;
    return Opened::Open;
}

Error ReadSome(const Handle& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    DWORD size = 0;
    if (!ReadFile(Native(file), buffer, static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30)), &size, nullptr))
        return static_cast<Error>(GetLastError());
    got = size;
    return 0;
}

bool OpenLeftover(const std::string& leftover, const std::string& name, std::size_t size, Handle& file)
{
    // Not through a link; others may read it meanwhile, nobody may be writing it.
    file = Held(CreateFileW(Utf8ToWide(leftover).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || GetFileType(Native(file)) != FILE_TYPE_DISK || !GetFileInformationByHandle(Native(file), &information))
        return false;
    // Our writes never make a folder, a link or a read-only file of a leftover. A hidden or system one
    // is ours only where the file it replaces is so, as our write gives it those of that file; one made
    // on another system has neither.
    constexpr DWORD kNeverOurs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY
                                 | FILE_ATTRIBUTE_DEVICE;
    const DWORD replaced = GetFileAttributesW(Utf8ToWide(name).c_str());
    const DWORD givenByOurWrite = replaced == INVALID_FILE_ATTRIBUTES ? 0 : replaced & kKeptAttributes;
    const DWORD hiddenOrSystem = information.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    return !(information.dwFileAttributes & kNeverOurs) && !(hiddenOrSystem & ~givenByOurWrite) && information.nNumberOfLinks == 1
           && information.nFileSizeHigh == 0 && information.nFileSizeLow == size;
}

std::vector<std::string> RegularFilesStartingWith(const std::string& prefix)
{
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((Utf8ToWide(prefix) + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        // The search ignores case and matches short names too: the caller looks at each name as it is.
        if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            found.push_back(WideToUtf8(entry.cFileName));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

// The folder's lock is a hidden file that nobody else may open while it is held, and that Windows
// removes when its handle is closed, however the program ends.
LockTry TryLockFolder(Handle& lock, Error& error)
{
    const std::wstring name = Utf8ToWide(kLockFileName);
    // Wine would open a folder of that name as the lock (and remove it when done, if empty).
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ERROR_DIRECTORY_NOT_SUPPORTED;
        return LockTry::Blocked;
    }
    lock = Held(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (lock.valid())
        return LockTry::Held;
    error = static_cast<Error>(GetLastError());
    if (error == ERROR_SHARING_VIOLATION)
        return LockTry::Busy;
    // Where its name is free, the folder itself refuses a new file (a write-protected card): the write
    // will meet that too, and tell it. Anything else of that name would keep every copy from ever being
    // held apart, which must not pass unsaid.
    return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES ? LockTry::Blocked : LockTry::Unavailable;
}

std::string CurrentFolderPath()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return {};
    std::wstring path(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, path.data());
    path.resize(length);
    return WideToUtf8(path);
}

Error ChangeFolder(const std::string& folder)
{
    return SetCurrentDirectoryW(Utf8ToWide(folder).c_str()) ? 0 : static_cast<Error>(GetLastError());
}

Error SyncCurrentFolder()
{
    return 0; // MOVEFILE_WRITE_THROUGH has already put the rename on disk
}

std::string Reason(Error error)
{
    return SystemErrorReason(static_cast<DWORD>(error));
}

std::uint32_t SeedForNames()
{
    return GetTickCount() ^ GetCurrentProcessId();
}

struct HeldFolder::Held {
    std::wstring path;
};

HeldFolder::HeldFolder()
    : m_held(std::make_unique<Held>())
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    m_held->path.resize(size);
    m_held->path.resize(size ? GetCurrentDirectoryW(size, m_held->path.data()) : 0);
}

HeldFolder::~HeldFolder() = default;

Error HeldFolder::makeCurrent() const
{
    if (m_held->path.empty() || SetCurrentDirectoryW(m_held->path.c_str()))
        return 0;
    return static_cast<Error>(GetLastError());
}

} // namespace trovix::systemfiles

// The files on Windows: wide-character calls throughout, so that no name passes through a code page, and
// names relative to the current folder, as the program is used from a memory card.

#include "config/ConfigFiles.h"
#include "config/FileError.h"
#include "config/PreparedFile.h"
#include "config/TemporaryNames.h"
#include "config/WindowsText.h"
#include "config/WritingLock.h"

#include <windows.h>

#include <memory>
#include <random>
#include <thread>

namespace trovix {
namespace {

// A handle, closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~Handle()
    {
        if (valid())
            CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }

    // Closes it now: 0, or the error the close reported.
    DWORD close()
    {
        const BOOL closed = CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed ? 0 : GetLastError();
    }

private:
    HANDLE m_handle;
};

// A new temporary name of `name` at each call.
std::wstring NewTemporaryName(const std::string& name)
{
    static std::minstd_rand random(GetTickCount() ^ GetCurrentProcessId());
    return Utf8ToWide(TemporaryNameOf(name, static_cast<std::uint32_t>(random()) ^ (static_cast<std::uint32_t>(random()) << 16)));
}

// What a replaced file keeps of its attributes; read-only is refused before, and the rest are the
// system's to set.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                                  | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Refuses what the new file must not take the place of: a folder, or a write-protected file (a rename
// could replace it, but the user protected it). A link of that name is replaced, never followed.
// Returns the attributes the new file keeps.
DWORD CheckReplaceable(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return FILE_ATTRIBUTE_NORMAL;
        ThrowFileError("create", name, SystemErrorReason(error));
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return FILE_ATTRIBUTE_NORMAL;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ThrowFileError("create", name, SystemErrorReason(ERROR_DIRECTORY_NOT_SUPPORTED));
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ThrowFileError("create", name, SystemErrorReason(ERROR_ACCESS_DENIED));
    // A file another program holds open cannot be renamed over, even when that program lets others
    // delete it; asked now, before anything is replaced, by sharing it with nobody.
    const Handle replaced(CreateFileW(Utf8ToWide(name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!replaced.valid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            ThrowFileError("create", name, SystemErrorReason(error));
    }
    const DWORD kept = attributes & kKeptAttributes;
    return kept ? kept : FILE_ATTRIBUTE_NORMAL;
}

} // namespace

// The temporary file of ours beside the name, removed again unless it was renamed.
class PreparedFile::Temporary {
public:
    Temporary(const std::string& name, DWORD attributes)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = NewTemporaryName(name);
            // No sharing: nobody else can open it while it is being written.
            m_file = std::make_unique<Handle>(CreateFileW(m_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                          attributes, nullptr));
            if (m_file->valid())
                return;
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                ThrowFileError("create", name, SystemErrorReason(error));
        }
        ThrowFileError("create", name, SystemErrorReason(ERROR_FILE_EXISTS));
    }
    ~Temporary()
    {
        if (!m_renamed) {
            m_file.reset();
            DeleteFileW(m_name.c_str());
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Writes all of `text`: 0, or the error that stopped it.
    DWORD write(std::string_view text)
    {
        while (!text.empty()) {
            const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(m_file->get(), text.data(), piece, &written, nullptr))
                return GetLastError();
            if (written == 0)
                return ERROR_DISK_FULL;
            text.remove_prefix(written);
        }
        return 0;
    }

    // Puts it on disk and closes it: 0, or the error.
    DWORD finish()
    {
        if (!FlushFileBuffers(m_file->get()))
            return GetLastError();
        return m_file->close();
    }

    DWORD renameOver(const std::string& name)
    {
        if (const int error = RenameOver(WideToUtf8(m_name), name))
            return static_cast<DWORD>(error);
        m_renamed = true;
        return 0;
    }

private:
    std::wstring m_name;
    std::unique_ptr<Handle> m_file;
    bool m_renamed = false;
};

PreparedFile::PreparedFile(const std::string& name, std::string_view text)
    : m_name(name)
{
    const DWORD attributes = CheckReplaceable(name);
    m_temporary = std::make_unique<Temporary>(name, attributes);
    if (const DWORD error = m_temporary->write(text))
        ThrowFileError("write", name, SystemErrorReason(error));
    if (const DWORD error = m_temporary->finish())
        ThrowFileError("write", name, SystemErrorReason(error));
}

PreparedFile::~PreparedFile() = default;

void PreparedFile::putInPlace()
{
    if (const DWORD error = m_temporary->renameOver(m_name))
        ThrowFileError("write", m_name, SystemErrorReason(error));
}

std::string SystemReason(int error)
{
    return SystemErrorReason(static_cast<DWORD>(error));
}

std::string WorkingFolderPath()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return {};
    std::wstring path(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, path.data());
    path.resize(length);
    return WideToUtf8(path);
}

int SyncWorkingFolder()
{
    return 0; // MOVEFILE_WRITE_THROUGH has already put the rename on disk
}

void EnterFolder(const std::string& folder)
{
    if (!SetCurrentDirectoryW(Utf8ToWide(folder).c_str()))
        throw ConfigError("Cannot open folder " + folder + " (" + SystemErrorReason(GetLastError()) + ")");
}

// Windows keeps no handle to make a folder current by: its path, in the system's own UTF-16, stands in.
class StartingFolder::Handle {
public:
    std::wstring path;
};

StartingFolder::StartingFolder()
    : m_handle(std::make_unique<Handle>())
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    m_handle->path.resize(size);
    m_handle->path.resize(size ? GetCurrentDirectoryW(size, m_handle->path.data()) : 0);
}

StartingFolder::~StartingFolder()
{
    if (!m_handle->path.empty())
        SetCurrentDirectoryW(m_handle->path.c_str());
}

void StartingFolder::enter(const std::string& folder)
{
    if (!m_handle->path.empty() && !SetCurrentDirectoryW(m_handle->path.c_str()))
        throw ConfigError("Cannot open folder " + folder + " (" + SystemErrorReason(GetLastError()) + ")");
    EnterFolder(folder);
}

std::vector<std::string> TemporaryFilesOf(const std::string& name)
{
    std::vector<std::string> found;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((Utf8ToWide(TemporaryPrefixOf(name)) + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        // The search ignores case and matches short names too; ours are spelt exactly so.
        const std::string entryName = WideToUtf8(entry.cFileName);
        if (IsTemporaryNameOf(entryName, name) && !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            found.push_back(entryName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

bool LeftoverHoldsExactly(const std::string& leftover, const std::string& name, std::string_view text)
{
    // Not through a link; others may read it meanwhile, nobody may be writing it.
    const Handle file(CreateFileW(Utf8ToWide(leftover).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &information))
        return false;
    // Our writes never make a folder, a link or a read-only file of a leftover. A hidden or system one
    // is ours only where the file it replaces is so, as our write gives it those of that file; one made
    // on another system has neither.
    constexpr DWORD kNeverOurs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY
                                 | FILE_ATTRIBUTE_DEVICE;
    const DWORD replaced = GetFileAttributesW(Utf8ToWide(name).c_str());
    const DWORD givenByOurWrite = replaced == INVALID_FILE_ATTRIBUTES ? 0 : replaced & kKeptAttributes;
    const DWORD hiddenOrSystem = information.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if ((information.dwFileAttributes & kNeverOurs) || (hiddenOrSystem & ~givenByOurWrite) || information.nNumberOfLinks != 1
        || information.nFileSizeHigh != 0 || information.nFileSizeLow != text.size())
        return false;
    // One byte more than the text is asked for, so that a file that grew since its size was read shows.
    std::string bytes(text.size() + 1, '\0');
    DWORD size = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &size, nullptr))
        return false;
    return std::string_view(bytes.data(), size) == text;
}

void RemoveFile(const std::string& name)
{
    DeleteFileW(Utf8ToWide(name).c_str());
}

// The write-through returns only once the rename is on disk.
int RenameOver(const std::string& from, const std::string& to)
{
    if (!MoveFileExW(Utf8ToWide(from).c_str(), Utf8ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return static_cast<int>(GetLastError());
    return 0;
}

// The folder's lock is a hidden file that nobody else may open while it is held, and that Windows
// removes when its handle is closed, however the program ends.
class WritingLock::SystemLock {
public:
    explicit SystemLock(HANDLE handle)
        : file(handle)
    {
    }
    Handle file;
};

WritingLock::WritingLock(std::chrono::milliseconds wait)
{
    const std::wstring name = Utf8ToWide(kLockFileName);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Wine would open a folder of that name as the lock (and remove it when done, if empty).
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            m_state = State::Blocked;
            m_error = ERROR_DIRECTORY_NOT_SUPPORTED;
            return;
        }
        auto lock = std::make_unique<SystemLock>(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                                             OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                                             nullptr));
        if (lock->file.valid()) {
            m_lock = std::move(lock);
            m_state = State::Held;
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION) {
            // Where its name is free, the folder itself refuses a new file (a write-protected card): the
            // write will meet that too, and tell it. Anything else of that name would keep every copy
            // from ever being held apart, which must not pass unsaid.
            if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
                m_state = State::Blocked;
                m_error = static_cast<int>(error);
            }
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            m_state = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kTryAgainAfter);
    }
}

WritingLock::~WritingLock() = default;

bool ReadRegularFile(const std::string& name, const std::function<void(const ReadBytes&)>& readText)
{
    const std::wstring wideName = Utf8ToWide(name);
    const DWORD attributes = GetFileAttributesW(wideName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return false;
        ThrowCannotOpen(name);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;

    // Others may read it meanwhile; it cannot be opened while anyone writes it.
    const Handle file(CreateFileW(wideName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return false;
        ThrowCannotOpen(name);
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return false;

    readText(
        [&](char* buffer, std::size_t capacity) {
            DWORD size = 0;
            if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &size, nullptr))
                ThrowFileError("read", name, SystemErrorReason(GetLastError()));
            return static_cast<std::size_t>(size);
        });
    return true;
}

} // namespace trovix

// The files on Windows: wide-character calls throughout, so that no name passes through a code page, and
// names relative to the current folder, as the program is used from a memory card.

#include "config/ConfigFiles.h"
#include "config/FileError.h"
#include "config/PreparedFile.h"
#include "config/WindowsText.h"

#include <windows.h>

#include <memory>
#include <random>

namespace trovix {
namespace {

constexpr std::size_t kTemporarySuffixLength = 6;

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

std::wstring TemporaryPrefix(const std::string& name)
{
    return Utf8ToWide("." + name + kTemporaryMark);
}

std::wstring TemporarySuffix()
{
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand random(GetTickCount() ^ GetCurrentProcessId());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters / sizeof kLetters[0] - 2);
    std::wstring suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kLetters[letter(random)];
    return suffix;
}

// Temporary files of ours that a write interrupted at the worst moment (a crash, a pulled card) left.
void RemoveLeftovers(const std::string& name)
{
    const std::wstring prefix = TemporaryPrefix(name);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return; // housekeeping only: the write itself will say what is wrong
    do {
        const std::wstring foundName = found.cFileName;
        if (foundName.size() == prefix.size() + kTemporarySuffixLength && foundName.compare(0, prefix.size(), prefix) == 0
            && !(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            DeleteFileW(foundName.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Refuses what the new file must not take the place of: a folder, or a write-protected file (a rename
// could replace it, but the user protected it). A link of that name is replaced, never followed.
void CheckReplaceable(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return;
        ThrowFileError("create", name, SystemErrorReason(error));
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ThrowFileError("create", name, SystemErrorReason(ERROR_DIRECTORY_NOT_SUPPORTED));
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ThrowFileError("create", name, SystemErrorReason(ERROR_ACCESS_DENIED));
    // A file another program holds open cannot be renamed over; asked now, before anything is replaced.
    const Handle replaced(CreateFileW(Utf8ToWide(name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!replaced.valid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            ThrowFileError("create", name, SystemErrorReason(error));
    }
}

} // namespace

// The temporary file of ours beside the name, removed again unless it was renamed.
class PreparedFile::Temporary {
public:
    explicit Temporary(const std::string& name)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = TemporaryPrefix(name) + TemporarySuffix();
            // No sharing: nobody else can open it while it is being written.
            m_file = std::make_unique<Handle>(CreateFileW(m_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                          FILE_ATTRIBUTE_NORMAL, nullptr));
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

    // The write-through returns only once the rename is on disk.
    DWORD renameOver(const std::string& name)
    {
        if (!MoveFileExW(m_name.c_str(), Utf8ToWide(name).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return GetLastError();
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
    CheckReplaceable(name);
    RemoveLeftovers(name);

    m_temporary = std::make_unique<Temporary>(name);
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

bool ParseSavedChoices(const ApplyChoice& apply)
{
    const std::string name = kSavedChoicesFileName;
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

    ParseSavedChoicesFrom(
        [&](char* buffer, std::size_t capacity) {
            DWORD size = 0;
            if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &size, nullptr))
                ThrowFileError("read", name, SystemErrorReason(GetLastError()));
            return static_cast<std::size_t>(size);
        },
        apply);
    return true;
}

} // namespace trovix

// One file's new contents made ready beside its name, and the other file routines the writes and reads
// are made of, written once over the system's calls (SystemFiles.h).

#include "config/PreparedFile.h"

#include "config/FileError.h"
#include "config/SystemFiles.h"
#include "config/TemporaryNames.h"

#include <optional>
#include <random>

namespace trovix {
namespace {

namespace sys = systemfiles;

// A new temporary name of `name` at each call.
std::string NewTemporaryName(const std::string& name)
{
    static std::minstd_rand random(sys::SeedForNames());
    return TemporaryNameOf(name, static_cast<std::uint32_t>(random()) ^ (static_cast<std::uint32_t>(random()) << 16));
}

// Writes all of `text`: 0, or the error that stopped it.
sys::Error WriteAll(const sys::Handle& file, std::string_view text)
{
    while (!text.empty()) {
        std::size_t written = 0;
        if (const sys::Error error = sys::WriteSome(file, text.data(), text.size(), written))
            return error;
        if (written == 0)
            return sys::DiskFull();
        text.remove_prefix(written);
    }
    return 0;
}

// Reads up to `size` bytes, as many as there are: what was read, or none where a read failed.
std::optional<std::string> ReadUpTo(const sys::Handle& file, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t total = 0;
    while (total < size) {
        std::size_t got = 0;
        if (sys::ReadSome(file, bytes.data() + total, size - total, got) != 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    bytes.resize(total);
    return bytes;
}

} // namespace

// The temporary file of ours beside the name, removed again unless it was renamed.
class PreparedFile::Temporary {
public:
    Temporary(const std::string& name, const sys::Replaced& replaced)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_name = NewTemporaryName(name);
            const sys::Error error = sys::CreateNew(m_name, replaced, m_file);
            if (!error)
                return;
            if (!sys::AlreadyExists(error))
                ThrowFileError("create", name, sys::Reason(error));
        }
        ThrowFileError("create", name, sys::Reason(sys::NameTaken()));
    }
    ~Temporary()
    {
        if (!m_renamed) {
            m_file = sys::Handle();
            sys::RemoveFile(m_name);
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    sys::Handle& file() { return m_file; }

    sys::Error renameOver(const std::string& name)
    {
        if (const sys::Error error = sys::RenameOver(m_name, name))
            return error;
        m_renamed = true;
        return 0;
    }

private:
    std::string m_name;
    sys::Handle m_file;
    bool m_renamed = false;
};

PreparedFile::PreparedFile(const std::string& name, std::string_view text)
    : m_name(name)
{
    const sys::Replaceable replaceable = sys::CheckReplaceable(name);
    if (!replaceable.refusal.empty())
        ThrowFileError("create", name, replaceable.refusal);
    m_temporary = std::make_unique<Temporary>(name, replaceable.replaced);
    if (const sys::Error error = WriteAll(m_temporary->file(), text))
        ThrowFileError("write", name, sys::Reason(error));
    if (const sys::Error error = sys::FinishWriting(m_temporary->file(), replaceable.replaced))
        ThrowFileError("write", name, sys::Reason(error));
}

PreparedFile::~PreparedFile() = default;

void PreparedFile::putInPlace()
{
    if (const sys::Error error = m_temporary->renameOver(m_name))
        ThrowFileError("write", m_name, sys::Reason(error));
}

std::string SystemReason(int error)
{
    return sys::Reason(error);
}

std::vector<std::string> TemporaryFilesOf(const std::string& name)
{
    std::vector<std::string> found;
    for (std::string& candidate : sys::RegularFilesStartingWith(TemporaryPrefixOf(name))) {
        if (IsTemporaryNameOf(candidate, name))
            found.push_back(std::move(candidate));
    }
    return found;
}

bool LeftoverHoldsExactly(const std::string& leftover, const std::string& name, std::string_view text)
{
    sys::Handle file;
    if (!sys::OpenLeftover(leftover, name, text.size(), file))
        return false;
    // One byte more than the text is asked for, so that a file that grew since its size was read shows.
    const std::optional<std::string> bytes = ReadUpTo(file, text.size() + 1);
    return bytes && *bytes == text;
}

void RemoveFile(const std::string& name)
{
    sys::RemoveFile(name);
}

int RenameOver(const std::string& from, const std::string& to)
{
    return sys::RenameOver(from, to);
}

bool ReadRegularFile(const std::string& name, const std::function<void(const ReadBytes&)>& readText)
{
    sys::Handle file;
    switch (sys::OpenToRead(name, file)) {
    case sys::Opened::Missing: return false;
    case sys::Opened::CannotOpen: ThrowCannotOpen(name);
    case sys::Opened::Open: break;
    }
    readText([&](char* buffer, std::size_t capacity) {
        std::size_t got = 0;
        if (const sys::Error error = sys::ReadSome(file, buffer, capacity, got))
            ThrowFileError("read", name, sys::Reason(error));
        return got;
    });
    return true;
}

} // namespace trovix

// One file's new contents made ready beside its name, and the other file routines the writes and reads
// are made of, written once over the system's calls (SystemFiles.h).

#include "config/PreparedFile.h"

#include "config/FileError.h"
#include "config/SystemFiles.h"
#include "config/TemporaryNames.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>

namespace trovix {
namespace {

namespace sys = systemfiles;

// A new random number for a name at each call.
std::uint32_t NewRandomForName()
{
    static std::minstd_rand random(sys::SeedForNames());
    return static_cast<std::uint32_t>(random()) ^ (static_cast<std::uint32_t>(random()) << 16);
}

// The regular files in the current directory whose names `isNameOf` takes for one of `name`'s, among
// those beginning with `prefix`.
std::vector<std::string> FilesNamedAs(const std::string& prefix, const std::string& name,
                                      bool (*isNameOf)(std::string_view, std::string_view))
{
    std::vector<std::string> found;
    for (std::string& candidate : sys::RegularFilesStartingWith(prefix)) {
        if (isNameOf(candidate, name))
            found.push_back(std::move(candidate));
    }
    return found;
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
            m_name = TemporaryNameOf(name, NewRandomForName());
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

    // Where the file system will not rename over a file (some FUSE and MTP mounts), the old file is moved
    // aside to a name of ours first, the new one takes the name, and the old one goes. Stopped between
    // the two renames, the name is missing and the next start puts back what was moved aside
    // (PutBackWhatWasMovedAside); stopped after, the old one is left over. A new name that cannot be
    // given brings the old one back at once.
    sys::Error renameAfterMovingAside(const std::string& name)
    {
        const std::string aside = MovedAsideNameOf(name, NewRandomForName());
        if (const sys::Error error = sys::RenameOver(name, aside))
            return error;
        if (const sys::Error error = sys::RenameOver(m_name, name)) {
            sys::RenameOver(aside, name);
            return error;
        }
        m_renamed = true;
        sys::RemoveFile(aside);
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
    sys::Error error = m_temporary->renameOver(m_name);
    if (error && sys::AlreadyExists(error))
        error = m_temporary->renameAfterMovingAside(m_name);
    if (error)
        ThrowFileError("write", m_name, sys::Reason(error));
}

std::string SystemReason(int error)
{
    return sys::Reason(error);
}

std::vector<std::string> TemporaryFilesOf(const std::string& name)
{
    return FilesNamedAs(TemporaryPrefixOf(name), name, IsTemporaryNameOf);
}

std::vector<std::string> LeftoversOf(const std::string& name)
{
    std::vector<std::string> found = TemporaryFilesOf(name);
    for (std::string& aside : FilesNamedAs(MovedAsidePrefixOf(name), name, IsMovedAsideNameOf))
        found.push_back(std::move(aside));
    return found;
}

Leftovers::Leftovers(std::initializer_list<const char*> names)
{
    // Every leftover's name begins with a dot (TemporaryNames.h): one listing finds those of all names.
    for (std::string& candidate : sys::RegularFilesStartingWith(".")) {
        const bool ours = std::any_of(names.begin(), names.end(), [&](const char* name) { return IsLeftoverNameOf(candidate, name); });
        if (ours)
            m_files.push_back(std::move(candidate));
    }
}

std::vector<std::string> Leftovers::temporaryFilesOf(const std::string& name) const
{
    std::vector<std::string> found;
    std::copy_if(m_files.begin(), m_files.end(), std::back_inserter(found),
                 [&](const std::string& file) { return IsTemporaryNameOf(file, name); });
    return found;
}

bool Leftovers::putBackWhatWasMovedAside(const std::string& name)
{
    std::vector<std::string> asides;
    std::copy_if(m_files.begin(), m_files.end(), std::back_inserter(asides),
                 [&](const std::string& file) { return IsMovedAsideNameOf(file, name); });
    if (asides.empty())
        return false;
    const sys::Presence presence = sys::PresenceOf(name);
    if (presence == sys::Presence::Unknown)
        return false; // kept: it may be the only copy of the old file
    bool putBack = false;
    if (presence == sys::Presence::Missing) {
        // One write moves one file aside, and each write clears what earlier ones left: where several
        // are there all the same, any one of them is an old file of that name.
        if (sys::RenameOver(asides.front(), name) != 0)
            return false; // kept, for a later try
        asides.erase(asides.begin());
        putBack = true;
    }
    for (const std::string& aside : asides)
        sys::RemoveFile(aside);
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(), [&](const std::string& file) { return IsMovedAsideNameOf(file, name); }),
                  m_files.end());
    return putBack;
}

void Leftovers::removeTemporaryFilesOf(const std::string& name)
{
    for (const std::string& leftover : temporaryFilesOf(name))
        sys::RemoveFile(leftover);
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(), [&](const std::string& file) { return IsTemporaryNameOf(file, name); }),
                  m_files.end());
}

bool PutBackWhatWasMovedAside(const std::string& name)
{
    return Leftovers({name.c_str()}).putBackWhatWasMovedAside(name);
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

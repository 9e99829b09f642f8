#pragma once

// One file's new contents, made ready beside its name before anything is replaced: written under a
// temporary name of ours, synced and closed. Putting it in place is then one rename, so that several
// files can all be prepared before the first of them replaces anything. One implementation per system.

#include <memory>
#include <string>
#include <string_view>

namespace trovix {

class PreparedFile {
public:
    // Refuses what the new file must not take the place of, removes what an interrupted write of the
    // same name left, and writes `text` to a new temporary file in the current directory. Throws
    // ConfigError "Cannot create file <name> (<reason>)" or "Cannot write file <name> (<reason>)".
    PreparedFile(const std::string& name, std::string_view text);
    // Removes the temporary file unless it was put in place.
    ~PreparedFile();

    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;

    // Renames the temporary file over the name: a file, or a link, of that name is replaced in one
    // step. Throws ConfigError "Cannot write file <name> (<reason>)"; the old file is then still whole.
    void putInPlace();

    const std::string& name() const { return m_name; }

private:
    class Temporary; // the system's handle and name of the temporary file

    std::string m_name;
    std::unique_ptr<Temporary> m_temporary;
};

// The system's words for an error number of this system (errno, or a Windows error code).
std::string SystemReason(int error);

} // namespace trovix

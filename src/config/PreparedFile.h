#pragma once

// One file's new contents, made ready beside its name before anything is replaced: written under a
// temporary name of ours, synced and closed. Putting it in place is then one rename, so that several
// files can all be prepared before the first of them replaces anything. One implementation per system.

#include "config/DeviceSettings.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trovix {

class PreparedFile {
public:
    // Refuses what the new file must not take the place of and writes `text` to a new temporary file in
    // the current directory. Throws
    // ConfigError "Cannot create file <name> (<reason>)" or "Cannot write file <name> (<reason>)".
    PreparedFile(const std::string& name, std::string_view text);
    // Removes the temporary file unless it was put in place.
    ~PreparedFile();

    PreparedFile(const PreparedFile&) = delete;
    PreparedFile& operator=(const PreparedFile&) = delete;

    // Renames the temporary file over the name: a file, or a link, of that name is replaced in one
    // step. Where the file system will not rename over a file, the old one is moved aside to a name of
    // ours first (see PutBackWhatWasMovedAside). Throws ConfigError "Cannot write file <name>
    // (<reason>)"; the old file is then still whole, under its name, or moved aside where it could not
    // be brought back.
    void putInPlace();

    const std::string& name() const { return m_name; }

private:
    class Temporary; // the system's handle and name of the temporary file

    std::string m_name;
    std::unique_ptr<Temporary> m_temporary;
};

// The system's words for an error number of this system (errno, or a Windows error code).
std::string SystemReason(int error);

// The regular files in the current directory named as any program's temporary files of `name` are
// (IsTemporaryNameOf).
std::vector<std::string> TemporaryFilesOf(const std::string& name);

// What interrupted writes of `name` left in the current directory: its temporary files, and the old
// files moved aside (see PutBackWhatWasMovedAside).
std::vector<std::string> LeftoversOf(const std::string& name);

// Whether `leftover`, a temporary file of `name`, is what a write of ours leaves there with `text`:
// a regular file with one link, owned as our write owns it, with no permission or attribute that our
// writes never give (on Windows, hidden or system only where `name` is so), and holding `text` and
// nothing else. Anything someone else put there under such a name, or a write cut short, is not.
bool LeftoverHoldsExactly(const std::string& leftover, const std::string& name, std::string_view text);

void RemoveFile(const std::string& name);

// What interrupted writes of some files left in the current directory (as LeftoversOf names them),
// found in one listing of the folder. Meant for a holder of the folder's WritingLock: no writer of ours
// adds a leftover while another holds the lock (each waits for it before it writes anything), so the
// listing stays true while the lock is held, as long as every leftover is put back or removed through it.
class Leftovers {
public:
    explicit Leftovers(std::initializer_list<const char*> names);

    // The temporary files of `name` still there (as TemporaryFilesOf).
    std::vector<std::string> temporaryFilesOf(const std::string& name) const;
    // PutBackWhatWasMovedAside for `name`, from the listing.
    bool putBackWhatWasMovedAside(const std::string& name);
    // Removes the temporary files of `name`.
    void removeTemporaryFilesOf(const std::string& name);

private:
    std::vector<std::string> m_files;
};

// Undoes the first step of a put in place that was stopped on a file system that will not rename over a
// file: where `name` is missing and its old file was moved aside, it takes its name again; beside the
// name, what was moved aside is removed. Whether a file was put back. Call it while holding the folder's
// WritingLock, so that no living writer's file is taken.
bool PutBackWhatWasMovedAside(const std::string& name);

// Hands `readText` the bytes of the regular file `name` in the current directory, read as far as it
// asks, and returns true; returns false, reading nothing, when no regular file of that name exists (a
// folder, FIFO or device counts as none). Throws ConfigError "Cannot open file <name>" when it exists but
// cannot be opened, and "Cannot read file <name> (<reason>)" when reading it fails.
bool ReadRegularFile(const std::string& name, const std::function<void(const ReadBytes&)>& readText);

} // namespace trovix

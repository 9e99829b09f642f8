#pragma once

// The two files this program writes into the current directory, and the read-back of the saved choices.
// Both are addressed by their bare names relative to the current directory, whose own name is never
// looked at: it may be any bytes.

#include "config/DeviceSettings.h"
#include "config/WritePlan.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace trovix {

// The current directory's path as the system spells it (its bytes as they are on POSIX systems, UTF-8 on
// Windows), or empty when it has none any more (it was removed).
std::string WorkingFolderPath();

// The path of `name` in the current directory, or the bare name when the folder has no path.
std::string PathInWorkingFolder(const std::string& name);

// Syncs the current directory, which makes a rename in it durable. Returns 0, or the system's error
// number (EINVAL, from a file system that cannot sync a folder, is not a failure).
int SyncWorkingFolder();
using FolderSync = int (*)();

// Replaces the file `name` in the current directory with exactly the bytes of `text`, atomically: the
// new contents go to a temporary file of ours beside it, are synced, and are renamed over the name, so
// until then the old file stays whole. A symbolic link of that name is replaced, never followed; a
// folder, FIFO, socket or device of that name, or a read-only file (also for root), is refused. On
// POSIX systems the new file keeps the owner, group and permission bits of the file it replaces where
// the file system can keep them (FAT cannot; that is no failure), never a set-user-id, set-group-id or
// sticky bit; on Windows it keeps the hidden, system and archive attributes, and takes the folder's
// permissions as every new file does. The write holds the folder's WritingLock, waiting for another
// copy of the program that is writing there, and removes the temporary files that an earlier,
// interrupted write left behind. Throws ConfigError naming the file and the system's reason, e.g.
// "Cannot create file setting.txt (Read-only file system)".
void WriteTextFile(const std::string& name, std::string_view text, FolderSync syncFolder = SyncWorkingFolder);

// A write of both files (WritePlan) run over this system's files in the current directory: the plan
// decides the steps, their order, what undoes what and the outcome's words; this runs each step and
// reports its result. It writes "setting.txt" (the device text of the flavour) and "Save Config.txt" (the
// choices), holding the folder's WritingLock from its start to its end, so that the pair on disk always
// comes from one writer: both new files are written and synced under temporary names first, then put in
// place in that order, then the folder is synced. A failure before the first is in place changes
// nothing; the error names the file that failed and says what now holds the new text:
//   "Cannot create file Save Config.txt (Is a directory); nothing was changed"
//   "Cannot create file setting.txt (another copy of this program is writing in this folder); nothing was
//    changed"
//   "Cannot create file setting.txt (the lock file .trovix-setup.lock cannot be opened: <reason>); nothing
//    was changed" (Windows, where something else has the lock's name)
//   "Cannot write file Save Config.txt (<reason>); setting.txt already holds the new settings"
//   "Cannot write file setting.txt (<reason>); both files hold the new settings, but the disk may not
//    have stored them" (the folder's sync failed)
class ConfigurationWrite {
public:
    // Runs the plan up to the caller's decision: takes the lock (throwing ConfigError where another copy
    // still writes after the wait, or something else has the lock's name; a folder that cannot be
    // locked is written all the same) and, where it is held, finishes an interrupted write
    // (FinishInterruptedWrite), so that the caller reads the pair as a start would.
    explicit ConfigurationWrite(FolderSync syncFolder = SyncWorkingFolder);
    ~ConfigurationWrite();
    ConfigurationWrite(const ConfigurationWrite&) = delete;
    ConfigurationWrite& operator=(const ConfigurationWrite&) = delete;

    // Whether the lock is held: only then may the caller compare the pair it reads.
    bool lockHeld() const;
    // The caller's decision, read under the lock: writes `files`, setting.txt stamped with what
    // `stampNow` gives, asked once, just before the file is composed (a write that waited for another
    // copy's is stamped when it writes, not when it began to wait); or nothing where there are none.
    // Whether both were written; throws ConfigError with the failure's words.
    bool write(const std::optional<FilesToWrite>& files, const std::function<std::string()>& stampNow);

private:
    struct Running;
    void runUntilDecisionOrDone();
    std::unique_ptr<Running> m_running;
};

// A write of both files with the choices and the stamp known beforehand (see ConfigurationWrite).
void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp,
                             FolderSync syncFolder = SyncWorkingFolder);

// Makes `folder` the current directory, where both files are read and written. Throws ConfigError
// "Cannot open folder <folder> (<reason>)" when it does not exist or cannot be entered.
void EnterFolder(const std::string& folder);

// Reads "Save Config.txt" from the current directory and hands each choice it names to apply (see
// ParseSavedChoicesFrom), reading no further than the three lines it examines, and never more than
// kSavedChoicesBytesExamined bytes. Returns false, reading
// nothing, when no regular file of that name exists (a folder, FIFO or device counts as none). Throws
// ConfigError "Cannot open file Save Config.txt" when it exists but cannot be opened, and
// "Cannot read file Save Config.txt (<reason>)" when reading it fails.
bool ParseSavedChoices(const ApplyChoice& apply);

// Reads "setting.txt" from the current directory by the same rules, bounds and errors: hands each choice
// its first three lines name to apply, and returns the stamp its DateTime line holds (see
// ParseDeviceSettingFrom). None, reading nothing, when no regular file of that name exists.
std::optional<std::string> ParseDeviceSetting(const ApplyChoice& apply);

// The bytes of "setting.txt" in the current directory, at most kSavedChoicesBytesExamined of them (far more
// than either command writes); none, reading nothing, when no regular file of that name exists. Errors
// as ParseSavedChoices's.
std::optional<std::string> ReadDeviceSettingText();

// Completes a write that was stopped between its two renames (a crash, a pulled card). First, on a file
// system that will not rename over a file, a file that a stopped write had moved aside while its name is
// missing is put back (PutBackWhatWasMovedAside). Then, when setting.txt
// names three choices that Save Config.txt does not, and a temporary Save Config.txt beside it is
// exactly what that write made (see LeftoverHoldsExactly), Save Config.txt is written with those three.
// Either way the temporary Save Config.txt files are then removed: none can be anyone's but a gone
// writer's. Call it while holding the folder's WritingLock, so that no living writer's files are taken
// for leftovers.
void FinishInterruptedWrite();

// Throws ConfigError "setting.txt holds other settings than Save Config.txt; the choices shown are those
// of Save Config.txt" when both files name all three choices and they differ, so that the next write
// cannot silently take the recorder's settings back. Call it while holding the folder's WritingLock.
void CheckBothFilesAgree();

} // namespace trovix

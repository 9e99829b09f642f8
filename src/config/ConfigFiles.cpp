#include "config/ConfigFiles.h"

#include "config/FileError.h"
#include "config/FilePair.h"
#include "config/PreparedFile.h"
#include "config/SystemFiles.h"
#include "config/WritingLock.h"

#include <algorithm>
#include <optional>

namespace trovix {
namespace {

// Adds to a failed write's message what the user now has on disk.
[[noreturn]] void ThrowWithOutcome(const ConfigError& error, const std::string& outcome)
{
    throw ConfigError(std::string(error.what()) + "; " + outcome);
}

// Takes the folder's lock for a write of `names`. Throws when another copy is still writing after the
// wait, or when something else holds the lock's name; a folder that cannot be locked at all is written
// all the same.
std::unique_ptr<WritingLock> LockForWriting(const char* firstName)
{
    auto lock = std::make_unique<WritingLock>();
    if (lock->state() == WritingLock::State::Busy)
        ThrowFileError("create", firstName, kAnotherWriterReason, kNothingWasChanged);
    if (lock->state() == WritingLock::State::Blocked) {
        ThrowFileError("create", firstName,
                       std::string("the lock file ") + kLockFileName + " cannot be opened: " + SystemReason(lock->error()),
                       kNothingWasChanged);
    }
    return lock;
}

// Removes what interrupted writes of `names` left behind (see Leftovers): while the lock is held, no
// temporary file of ours there belongs to a living writer. An old file moved aside by a write stopped
// before the new one took its name is put back first, so that a write that fails now leaves the old pair.
void RemoveLeftovers(Leftovers& leftovers, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        leftovers.putBackWhatWasMovedAside(name);
        leftovers.removeTemporaryFilesOf(name);
    }
}

// ParseSavedChoices over the file `name` in the current directory.
bool ParseChoicesFile(const std::string& name, const ApplyChoice& apply)
{
    return ReadRegularFile(name, [&](const ReadBytes& read) { ParseSavedChoicesFrom(read, apply); });
}

// The three choices the first three lines of a file name, when it is there and names all three.
std::optional<DeviceChoices> ChoicesNamedIn(const std::string& name)
{
    return AllThreeChoicesNamedBy([&](const ApplyChoice& apply) { ParseChoicesFile(name, apply); });
}

// FinishInterruptedWrite over what `leftovers` lists; their temporary Save Config.txt files are removed
// where the write was finished, or where one of them is a sign of it but does not hold what it made.
void FinishInterruptedWriteIn(Leftovers& leftovers)
{
    // A file moved aside by a write stopped before its new one took the name is the old one, whole: put
    // back, the pair is as it was before that file's step, and is finished from there.
    bool putBack = false;
    for (const char* name : {kDeviceSettingFileName, kSavedChoicesFileName})
        putBack = leftovers.putBackWhatWasMovedAside(name) || putBack;
    if (putBack)
        SyncWorkingFolder();
    // Without a temporary Save Config.txt there is nothing to finish from: the pair is not read here.
    const std::vector<std::string> temporaries = leftovers.temporaryFilesOf(kSavedChoicesFileName);
    if (temporaries.empty())
        return;
    const std::optional<DeviceChoices> setting = ChoicesNamedIn(kDeviceSettingFileName);
    if (!setting || ChoicesNamedIn(kSavedChoicesFileName) == setting)
        return;
    // A write stopped between its two renames left its Save Config.txt complete and synced beside the
    // name; setting.txt, put in place just before, names the same choices. Only a leftover that is exactly
    // what that write made is taken as the sign of it, and what is put in place is written anew, so that
    // nothing of the leftover (its permissions, its links, any byte past the text) comes with it.
    const std::string text = ComposeSavedChoicesText(*setting);
    const bool stoppedBetweenItsFiles = std::any_of(temporaries.begin(), temporaries.end(), [&](const std::string& leftover) {
        return LeftoverHoldsExactly(leftover, kSavedChoicesFileName, text);
    });
    if (stoppedBetweenItsFiles) {
        try {
            PreparedFile savedChoices(kSavedChoicesFileName, text);
            savedChoices.putInPlace();
            SyncWorkingFolder();
        } catch (const ConfigError&) {
            // Not finished: the check of the pair that follows tells the user. A put in place stopped
            // half-way may have left a file moved aside that the listing does not hold: listed anew.
            leftovers = Leftovers({kDeviceSettingFileName, kSavedChoicesFileName});
        }
    }
    // No living writer's files are among them (the lock is held), and none is taken any more.
    leftovers.removeTemporaryFilesOf(kSavedChoicesFileName);
}

} // namespace

std::string WorkingFolderPath()
{
    return systemfiles::CurrentFolderPath();
}

int SyncWorkingFolder()
{
    return systemfiles::SyncCurrentFolder();
}

void EnterFolder(const std::string& folder)
{
    if (const systemfiles::Error error = systemfiles::ChangeFolder(folder))
        ThrowCannotOpenFolder(folder, systemfiles::Reason(error));
}

std::string PathInWorkingFolder(const std::string& name)
{
    std::string path = WorkingFolderPath();
    if (path.empty())
        return name;
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    if (path.back() != kSeparator)
        path += kSeparator;
    return path + name;
}

void WriteTextFile(const std::string& name, std::string_view text, FolderSync syncFolder)
{
    const auto lock = LockForWriting(name.c_str());
    if (lock->held()) {
        Leftovers leftovers({name.c_str()});
        RemoveLeftovers(leftovers, {name.c_str()});
    }
    PreparedFile file(name, text);
    file.putInPlace();
    // The rename itself is only durable once the folder is synced too.
    if (const int error = syncFolder())
        ThrowFileError("write", name, SystemReason(error));
}

bool WriteConfigurationFiles(const ChoicesUnderLock& choose, const StampNow& stampNow, FolderSync syncFolder)
{
    const auto lock = LockForWriting(kDeviceSettingFileName);
    // The folder is listed once, under the lock, for all that interrupted writes left: no other writer
    // of ours adds to it before this one lets go of the lock (see Leftovers). An interrupted write is
    // finished before `choose` reads the pair, as a start finishes it before it reads.
    std::optional<Leftovers> leftovers;
    if (lock->held()) {
        leftovers.emplace({kDeviceSettingFileName, kSavedChoicesFileName});
        try {
            FinishInterruptedWriteIn(*leftovers);
        } catch (const ConfigError&) {
            // A file that cannot be read was not finished; what `choose` reads, or the write, names it.
        }
    }
    const std::optional<FilesToWrite> chosen = choose(lock->held());
    if (!chosen)
        return false;
    const DeviceChoices& choices = chosen->choices;
    const ConfigFlavour flavour = chosen->flavour;
    if (leftovers)
        RemoveLeftovers(*leftovers, {kDeviceSettingFileName, kSavedChoicesFileName});
    // Both files are made ready before either replaces anything: what stops one (a folder of its name,
    // no right to write, a full card) then leaves the two old files as they were, and as a pair.
    std::optional<PreparedFile> deviceSetting;
    std::optional<PreparedFile> savedChoices;
    try {
        deviceSetting.emplace(kDeviceSettingFileName, ComposeDeviceSettingText(choices, stampNow(), flavour));
        savedChoices.emplace(kSavedChoicesFileName, ComposeSavedChoicesText(choices));
        deviceSetting->putInPlace();
    } catch (const ConfigError& error) {
        ThrowWithOutcome(error, kNothingWasChanged);
    }
    try {
        savedChoices->putInPlace();
    } catch (const ConfigError& error) {
        // What the message says of setting.txt is only true on disk once the folder is synced.
        syncFolder();
        ThrowWithOutcome(error, kDeviceSettingAlreadyNew);
    }
    if (const int error = syncFolder()) {
        ThrowFileError("write", kDeviceSettingFileName, SystemReason(error),
                       "both files hold the new settings, but the disk may not have stored them");
    }
    return true;
}

void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp,
                             FolderSync syncFolder)
{
    WriteConfigurationFiles([&](bool) { return std::optional(FilesToWrite{choices, flavour}); }, [&] { return stamp; },
                            syncFolder);
}

bool ParseSavedChoices(const ApplyChoice& apply)
{
    return ParseChoicesFile(kSavedChoicesFileName, apply);
}

std::optional<std::string> ParseDeviceSetting(const ApplyChoice& apply)
{
    std::string stamp;
    if (!ReadRegularFile(kDeviceSettingFileName, [&](const ReadBytes& read) { stamp = ParseDeviceSettingFrom(read, apply); }))
        return std::nullopt;
    return stamp;
}

std::optional<std::string> ReadDeviceSettingText()
{
    std::string text;
    const bool present = ReadRegularFile(kDeviceSettingFileName, [&](const ReadBytes& read) {
        char piece[512];
        while (text.size() < kSavedChoicesBytesExamined) {
            const std::size_t size = read(piece, std::min(sizeof piece, kSavedChoicesBytesExamined - text.size()));
            if (size == 0)
                break;
            text.append(piece, size);
        }
    });
    if (!present)
        return std::nullopt;
    return text;
}

void FinishInterruptedWrite()
{
    Leftovers leftovers({kDeviceSettingFileName, kSavedChoicesFileName});
    FinishInterruptedWriteIn(leftovers);
}

void CheckBothFilesAgree()
{
    if (const auto disagreement = DisagreementBetween(ChoicesNamedIn(kDeviceSettingFileName), ChoicesNamedIn(kSavedChoicesFileName)))
        throw ConfigError(*disagreement);
}

} // namespace trovix

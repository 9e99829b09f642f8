#include "config/ConfigFiles.h"

#include "config/FileError.h"
#include "config/FilePair.h"
#include "config/PreparedFile.h"
#include "config/SystemFiles.h"
#include "config/WritePlan.h"
#include "config/WritingLock.h"

#include <algorithm>
#include <optional>

namespace trovix {
namespace {

LockOutcome OutcomeOf(const WritingLock& lock)
{
    switch (lock.state()) {
    case WritingLock::State::Held: return LockOutcome::Held;
    case WritingLock::State::Busy: return LockOutcome::Busy;
    case WritingLock::State::Unavailable: return LockOutcome::Unavailable;
    case WritingLock::State::Blocked: return LockOutcome::Blocked;
    }
    return LockOutcome::Unavailable;
}

// Takes the folder's lock for a write that begins with `firstName`. Throws when another copy is still
// writing after the wait, or when something else holds the lock's name; a folder that cannot be locked
// at all is written all the same.
std::unique_ptr<WritingLock> LockForWriting(const char* firstName)
{
    auto lock = std::make_unique<WritingLock>();
    const std::string refusal = LockRefusal(firstName, OutcomeOf(*lock), SystemReason(lock->error()));
    if (!refusal.empty())
        throw ConfigError(refusal);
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

// What a running write holds between its steps: the lock, the folder's leftovers as listed under it,
// and the files prepared and not yet in place.
struct ConfigurationWrite::Running {
    FolderSync syncFolder;
    WritePlan plan;
    std::unique_ptr<WritingLock> lock;
    std::optional<Leftovers> leftovers;
    std::optional<PreparedFile> deviceSetting;
    std::optional<PreparedFile> savedChoices;

    std::optional<PreparedFile>& prepared(const std::string& name)
    {
        return name == kDeviceSettingFileName ? deviceSetting : savedChoices;
    }

    // Runs one step of the plan over this system's files.
    WriteStepResult run(const WriteStep& step)
    {
        WriteStepResult result;
        try {
            switch (step.kind) {
            case WriteStepKind::Lock:
                lock = std::make_unique<WritingLock>();
                result.lock = OutcomeOf(*lock);
                if (result.lock == LockOutcome::Blocked)
                    result.error = SystemReason(lock->error());
                break;
            case WriteStepKind::FinishInterrupted:
                // The folder is listed once, under the lock, for all that interrupted writes left: no
                // other writer of ours adds to it before this one lets go of the lock (see Leftovers).
                leftovers.emplace({kDeviceSettingFileName, kSavedChoicesFileName});
                FinishInterruptedWriteIn(*leftovers);
                break;
            case WriteStepKind::ClearLeftovers:
                RemoveLeftovers(*leftovers, {kDeviceSettingFileName, kSavedChoicesFileName});
                break;
            case WriteStepKind::Prepare:
                prepared(step.name).emplace(step.name, step.text);
                break;
            case WriteStepKind::PutInPlace:
                prepared(step.name)->putInPlace();
                break;
            case WriteStepKind::Discard:
                prepared(step.name).reset();
                break;
            case WriteStepKind::SyncFolder:
                if (const int error = syncFolder())
                    result.error = SystemReason(error);
                break;
            case WriteStepKind::Decide:
            case WriteStepKind::Done:
                break;
            }
        } catch (const ConfigError& error) {
            result.error = error.what();
        }
        return result;
    }
};

ConfigurationWrite::ConfigurationWrite(FolderSync syncFolder)
    : m_running(std::make_unique<Running>())
{
    m_running->syncFolder = syncFolder;
    runUntilDecisionOrDone();
}

ConfigurationWrite::~ConfigurationWrite() = default;

bool ConfigurationWrite::lockHeld() const
{
    return m_running->plan.lockHeld();
}

void ConfigurationWrite::runUntilDecisionOrDone()
{
    WritePlan& plan = m_running->plan;
    while (!plan.done() && plan.next().kind != WriteStepKind::Decide)
        plan.report(m_running->run(plan.next()));
    if (!plan.failure().empty())
        throw ConfigError(plan.failure());
}

bool ConfigurationWrite::write(const std::optional<FilesToWrite>& files, const std::function<std::string()>& stampNow)
{
    WriteStepResult decision;
    decision.files = files;
    if (files)
        decision.stamp = stampNow();
    m_running->plan.report(decision);
    runUntilDecisionOrDone();
    return m_running->plan.wrote();
}

void WriteConfigurationFiles(const DeviceChoices& choices, ConfigFlavour flavour, const std::string& stamp,
                             FolderSync syncFolder)
{
    ConfigurationWrite write(syncFolder);
    write.write(FilesToWrite{choices, flavour}, [&] { return stamp; });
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

#include "config/WritePlan.h"

#include "config/FileError.h"
#include "config/WritingLock.h"

namespace trovix {

std::string LockRefusal(const std::string& firstName, LockOutcome lock, const std::string& reason)
{
    if (lock == LockOutcome::Busy)
        return FileErrorText("create", firstName, kAnotherWriterReason, kNothingWasChanged);
    if (lock == LockOutcome::Blocked) {
        return FileErrorText("create", firstName, std::string("the lock file ") + kLockFileName + " cannot be opened: " + reason,
                             kNothingWasChanged);
    }
    return {};
}

void WritePlan::go(Stage stage)
{
    m_stage = stage;
    switch (stage) {
    case Stage::Lock: m_step = {WriteStepKind::Lock, {}, {}}; break;
    case Stage::FinishInterrupted: m_step = {WriteStepKind::FinishInterrupted, {}, {}}; break;
    case Stage::Decide: m_step = {WriteStepKind::Decide, {}, {}}; break;
    case Stage::ClearLeftovers: m_step = {WriteStepKind::ClearLeftovers, {}, {}}; break;
    case Stage::PrepareSetting: m_step = {WriteStepKind::Prepare, kDeviceSettingFileName, m_settingText}; break;
    case Stage::PrepareSaved: m_step = {WriteStepKind::Prepare, kSavedChoicesFileName, m_savedText}; break;
    case Stage::PutSetting: m_step = {WriteStepKind::PutInPlace, kDeviceSettingFileName, {}}; break;
    case Stage::PutSaved: m_step = {WriteStepKind::PutInPlace, kSavedChoicesFileName, {}}; break;
    case Stage::SyncAfterFailure:
    case Stage::Sync: m_step = {WriteStepKind::SyncFolder, {}, {}}; break;
    case Stage::Discarding: break; // set by undoAndFail
    case Stage::Done: m_step = {WriteStepKind::Done, {}, {}}; break;
    }
}

void WritePlan::fail(std::string words)
{
    m_failure = std::move(words);
    go(Stage::Done);
}

void WritePlan::undoAndFail(std::string words)
{
    // Files are prepared, and put in place, setting.txt first: those prepared and not in place go, the
    // last first.
    if (m_prepared > m_inPlace) {
        --m_prepared;
        m_pendingFailure = std::move(words);
        m_stage = Stage::Discarding;
        m_step = {WriteStepKind::Discard, m_prepared == 0 ? kDeviceSettingFileName : kSavedChoicesFileName, {}};
        return;
    }
    fail(std::move(words));
}

void WritePlan::report(const WriteStepResult& result)
{
    const bool failed = !result.error.empty();
    switch (m_stage) {
    case Stage::Lock:
        if (std::string refusal = LockRefusal(kDeviceSettingFileName, result.lock, result.error); !refusal.empty())
            return fail(std::move(refusal));
        // A folder that cannot be locked is written all the same, but nothing there is taken for a
        // leftover: another copy may be writing it.
        m_lockHeld = result.lock == LockOutcome::Held;
        return go(m_lockHeld ? Stage::FinishInterrupted : Stage::Decide);
    case Stage::FinishInterrupted:
        // A file that cannot be read was not finished; what the decision reads, or the write, names it.
        return go(Stage::Decide);
    case Stage::Decide:
        if (!result.files)
            return go(Stage::Done);
        m_settingText = ComposeDeviceSettingText(result.files->choices, result.stamp, result.files->flavour);
        m_savedText = ComposeSavedChoicesText(result.files->choices);
        return go(m_lockHeld ? Stage::ClearLeftovers : Stage::PrepareSetting);
    case Stage::ClearLeftovers:
        return go(Stage::PrepareSetting);
    // Both files are made ready before either replaces anything: what stops one (a folder of its name,
    // no right to write, a full card) then leaves the two old files as they were, and as a pair.
    case Stage::PrepareSetting:
    case Stage::PrepareSaved:
        if (failed)
            return undoAndFail(result.error + "; " + kNothingWasChanged);
        ++m_prepared;
        return go(m_stage == Stage::PrepareSetting ? Stage::PrepareSaved : Stage::PutSetting);
    case Stage::PutSetting:
        if (failed)
            return undoAndFail(result.error + "; " + kNothingWasChanged);
        ++m_inPlace;
        return go(Stage::PutSaved);
    case Stage::PutSaved:
        if (failed) {
            // What the words say of setting.txt is only true on disk once the folder is synced.
            m_pendingFailure = result.error + "; " + kDeviceSettingAlreadyNew;
            return go(Stage::SyncAfterFailure);
        }
        ++m_inPlace;
        return go(Stage::Sync);
    case Stage::SyncAfterFailure:
        return undoAndFail(std::move(m_pendingFailure));
    case Stage::Sync:
        if (failed)
            return fail(FileErrorText("write", kDeviceSettingFileName, result.error, kBothNewButNotStored));
        m_wrote = true;
        return go(Stage::Done);
    case Stage::Discarding:
        return undoAndFail(std::move(m_pendingFailure));
    case Stage::Done:
        return;
    }
}

} // namespace trovix

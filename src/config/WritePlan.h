#pragma once

// A write of both files as data: the steps it takes, in the order it takes them, what undoes what, and
// the outcome's words. It makes no system call: a front-end asks for the next step, runs it over its own
// system (the system's calls, or a browser's folder), and reports the result; the plan then gives the
// step that follows from it, until the write is done or has failed, and says which. So one logic runs
// over every system, and an asynchronous front-end walks it as data rather than being called back.

#include "config/DeviceSettings.h"

#include <optional>
#include <string>

namespace trovix {

// What a write of both files puts in the folder: the choices, and which command's setting.txt.
struct FilesToWrite {
    DeviceChoices choices;
    ConfigFlavour flavour = ConfigFlavour::Full;
};

enum class WriteStepKind {
    Lock,              // take the folder's writing lock (the result says how it went)
    FinishInterrupted, // finish a write stopped between its two files (failures are not the write's)
    Decide,            // the caller reads the folder under the lock and says what to write, if anything
    ClearLeftovers,    // remove what interrupted writes of both files left (only while the lock is held)
    Prepare,           // write `text` beside `name` under a temporary name of ours, synced
    PutInPlace,        // put the prepared file of `name` in its place
    Discard,           // remove the prepared file of `name`, which was not put in place
    SyncFolder,        // make the renames durable: sync the folder
    Done,              // nothing more: see WritePlan::wrote and WritePlan::failure
};

struct WriteStep {
    WriteStepKind kind = WriteStepKind::Done;
    std::string name; // the file, for Prepare, PutInPlace and Discard
    std::string text; // its bytes, for Prepare
};

// How taking the folder's lock went (as WritingLock::State), and the system's words for what blocked it.
enum class LockOutcome { Held, Busy, Unavailable, Blocked };

// What a write that begins with `firstName` says where the lock went as `lock` (empty where it may write:
// held, or a folder that cannot be locked at all), `reason` the system's words for what blocked it.
std::string LockRefusal(const std::string& firstName, LockOutcome lock, const std::string& reason);

// One step's result: `error` empty where it succeeded, else the failure's words. For Prepare and
// PutInPlace they are the file's error ("Cannot write file setting.txt (Disk full)"), for SyncFolder and
// a blocked Lock the system's reason alone.
struct WriteStepResult {
    std::string error;
    LockOutcome lock = LockOutcome::Held;                // for Lock
    std::optional<FilesToWrite> files;                   // for Decide: none writes nothing
    std::string stamp;                                   // for Decide: setting.txt's stamp, read now
};

class WritePlan {
public:
    // The step to run now.
    const WriteStep& next() const { return m_step; }
    // Reports the result of the step next() gave, which gives the step that follows.
    void report(const WriteStepResult& result);

    bool done() const { return m_step.kind == WriteStepKind::Done; }
    // Whether the lock is held (known once Lock is reported).
    bool lockHeld() const { return m_lockHeld; }
    // Once done: whether both files were written, and the words of the failure where the write failed
    // (empty where it wrote, or where the caller's decision was to write nothing).
    bool wrote() const { return m_wrote; }
    const std::string& failure() const { return m_failure; }

private:
    enum class Stage { Lock, FinishInterrupted, Decide, ClearLeftovers, PrepareSetting, PrepareSaved,
                       PutSetting, PutSaved, SyncAfterFailure, Sync, Discarding, Done };

    void go(Stage stage);
    void fail(std::string words);
    // Discards the prepared files not yet in place, then fails with `words`.
    void undoAndFail(std::string words);

    Stage m_stage = Stage::Lock;
    WriteStep m_step{WriteStepKind::Lock, {}, {}};
    bool m_lockHeld = false;
    bool m_wrote = false;
    std::string m_failure;
    std::string m_settingText;
    std::string m_savedText;
    int m_prepared = 0; // how many of the two are prepared
    int m_inPlace = 0;  // how many of the two are in place
    std::string m_pendingFailure;
};

} // namespace trovix

// The steps of a write of both files, walked as a front-end walks them: which steps come, in which order,
// what is undone after each failure, and the words of the outcome. No file is touched.

#include "config/WritePlan.h"

#include <doctest.h>

#include <string>

using namespace trovix;

namespace {

// These short words make up the expected walks and also pick the step that is to fail, so a change
// here has to be made in the table of cases too.
const char* KindName(WriteStepKind kind)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a kind of step is added.
    switch (kind) {
    case WriteStepKind::Lock: return "lock";
    case WriteStepKind::FinishInterrupted: return "finish";
    case WriteStepKind::Decide: return "decide";
    case WriteStepKind::ClearLeftovers: return "clear";
    case WriteStepKind::Prepare: return "prepare";
    case WriteStepKind::PutInPlace: return "put";
    case WriteStepKind::Discard: return "discard";
    case WriteStepKind::SyncFolder: return "sync";
    case WriteStepKind::Done: return "done";
    }
    return "?";
}

struct Walk {
    std::string steps;
    bool wrote = false;
    std::string failure;
};

// Walks a plan whose lock goes as `lock`, whose caller decides to write where `writes`, and whose step
// named `failing` ("prepare Save Config.txt", "sync", ...) fails, with `words` (the first time only).
Walk WalkPlan(LockOutcome lock, bool writes, const std::string& failing, const std::string& words = "E")
{
    WritePlan plan;
    Walk walk;
    bool failed = false;
    // The bound ends the walk of a plan that never gets done. The longest walk expected has 10
    // steps, so 32 does not cut off a proper one.
    for (int guard = 0; !plan.done() && guard < 32; ++guard) {
        // The step is used only until the report below, which moves the plan on.
        const WriteStep& step = plan.next();
        const std::string named = KindName(step.kind) + (step.name.empty() ? std::string() : " " + step.name);
        walk.steps += named + ", ";
        WriteStepResult result;
        if (step.kind == WriteStepKind::Lock)
            result.lock = lock;
        // When the caller does not want to write, the result goes back without files, and that is
        // what ends the plan after this step.
        if (step.kind == WriteStepKind::Decide && writes) {
            result.files = FilesToWrite{DeviceChoices{}, ConfigFlavour::Default};
            result.stamp = "2026-12-14@10:00:00";
        }
        // The text has to be made from the choices and the stamp handed over at the decide step,
        // so the plan must carry them on to both prepare steps.
        if (step.kind == WriteStepKind::Prepare)
            CHECK(step.text == (step.name == kDeviceSettingFileName
                                    ? ComposeDeviceSettingText({}, "2026-12-14@10:00:00", ConfigFlavour::Default)
                                    : ComposeSavedChoicesText({})));
        // A step without a file is matched by its kind alone, such as "sync". An empty `failing`
        // matches no step.
        if (named == failing && !failed) {
            result.error = words;
            failed = true;
        }
        plan.report(result);
    }
    walk.steps += "done";
    walk.wrote = plan.wrote();
    walk.failure = plan.failure();
    return walk;
}

} // namespace

TEST_CASE("A write of both files is a plan of steps, each failure undone and named")
{
    const std::string prepared = "lock, finish, decide, clear, prepare setting.txt, prepare Save Config.txt, ";
    struct Case {
        const char* why;
        LockOutcome lock;
        bool writes;
        std::string failing;
        std::string steps;
        bool wrote;
        std::string failure;
    };
    // What is undone depends on how far the write came. Before anything is in place, the prepared
    // files are discarded, the last one first, and nothing was changed. Once setting.txt is in
    // place it stays, so the folder is synced before the other prepared file goes, and the message
    // says which file is new. A failed sync comes after both files are in place, so nothing is
    // discarded, yet the write does not count as done.
    const Case cases[] = {
        {"every step done: both prepared, then put in place setting.txt first, then the folder synced",
         LockOutcome::Held, true, "", prepared + "put setting.txt, put Save Config.txt, sync, done", true, ""},
        {"a folder that cannot be locked is written, but nothing there is finished or cleared",
         LockOutcome::Unavailable, true, "",
         "lock, decide, prepare setting.txt, prepare Save Config.txt, put setting.txt, put Save Config.txt, sync, done",
         true, ""},
        {"another copy still writes: nothing more", LockOutcome::Busy, true, "", "lock, done", false,
         "Cannot create file setting.txt (another copy of this program is writing in this folder); nothing was changed"},
        {"the lock's name taken", LockOutcome::Blocked, true, "lock", "lock, done", false,
         "Cannot create file setting.txt (the lock file .trovix-setup.lock cannot be opened: E); nothing was changed"},
        {"the caller decides to write nothing: nothing is cleared or written", LockOutcome::Held, false, "",
         "lock, finish, decide, done", false, ""},
        {"an interrupted write not finished is not this write's failure", LockOutcome::Held, true, "finish",
         prepared + "put setting.txt, put Save Config.txt, sync, done", true, ""},
        {"setting.txt cannot be prepared: nothing to undo", LockOutcome::Held, true, "prepare setting.txt",
         "lock, finish, decide, clear, prepare setting.txt, done", false, "E; nothing was changed"},
        {"Save Config.txt cannot be prepared: setting.txt's prepared file goes", LockOutcome::Held, true,
         "prepare Save Config.txt", prepared + "discard setting.txt, done", false, "E; nothing was changed"},
        {"setting.txt cannot be put in place: both prepared files go", LockOutcome::Held, true, "put setting.txt",
         prepared + "put setting.txt, discard Save Config.txt, discard setting.txt, done", false,
         "E; nothing was changed"},
        {"Save Config.txt cannot be put in place: setting.txt, in place, is made durable first", LockOutcome::Held,
         true, "put Save Config.txt",
         prepared + "put setting.txt, put Save Config.txt, sync, discard Save Config.txt, done", false,
         "E; setting.txt already holds the new settings"},
        {"the folder's sync fails", LockOutcome::Held, true, "sync",
         prepared + "put setting.txt, put Save Config.txt, sync, done", false,
         "Cannot write file setting.txt (E); both files hold the new settings, but the disk may not have stored them"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.why);
        const Walk walk = WalkPlan(c.lock, c.writes, c.failing);
        // Compared as one string, so a step too many, a missing one or a changed order all show
        // up.
        CHECK(walk.steps == c.steps);
        CHECK(walk.wrote == c.wrote);
        CHECK(walk.failure == c.failure);
    }
}

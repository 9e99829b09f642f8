#include "SystemCallLog.h"
#include "SystemCallNotes.h"

#include <map>
#include <utility>

namespace testsupport::systemcalls {
namespace {

struct State {
    bool recording = false;
    std::vector<std::string> calls;
    std::map<long long, std::string> names; // files opened while recording, by handle
    struct Failure {
        int error;
        int after; // calls to let through first
        int times; // calls to fail then; -1: every one
    };
    std::map<std::string, Failure> failures;
    unsigned long long mostWritten = 0; // 0: no limit
    bool renameOverRefused = false;
    int renamesBeforeStop = -1; // -1: never stops
};

State& TheState()
{
    // Built on first use, so a file call made during static initialisation still finds it
    // constructed.
    static State state;
    return state;
}

} // namespace

void Note(const std::string& call)
{
    if (TheState().recording)
        TheState().calls.push_back(call);
}

void NoteOpen(long long handle, const std::string& name, const char* how)
{
    if (!TheState().recording)
        return;
    TheState().names[handle] = name;
    Note("open " + name + how);
}

void NoteOn(const char* call, long long handle)
{
    // A handle opened while nothing was recorded has no name here, and its calls stay out of the
    // log.
    const auto found = TheState().names.find(handle);
    if (found != TheState().names.end())
        Note(std::string(call) + " " + found->second);
}

void ForgetHandle(long long handle)
{
    TheState().names.erase(handle);
}

bool FailsNow(const char* call, int& error)
{
    auto found = TheState().failures.find(call);
    if (found == TheState().failures.end())
        return false;
    // With after 1 and times 2, the first call passes, the next two fail and later ones pass
    // again. A times of -1 is never counted down, so the failure lasts.
    State::Failure& failure = found->second;
    if (failure.after > 0) {
        --failure.after;
        return false;
    }
    if (failure.times == 0)
        return false;
    if (failure.times > 0)
        --failure.times;
    error = failure.error;
    return true;
}

unsigned long long WritableNow(unsigned long long size)
{
    const unsigned long long most = TheState().mostWritten;
    return most && size > most ? most : size;
}

bool RenameOverIsRefused()
{
    return TheState().renameOverRefused;
}

bool HasStopped(bool renaming)
{
    int& left = TheState().renamesBeforeStop;
    if (left < 0)
        return false;
    // With one rename allowed, the first takes the count from 1 to 0 and goes through; from then
    // on this line answers true.
    if (left == 0)
        return true;
    if (renaming)
        --left;
    return false;
}

Recording::Recording()
{
    TheState().recording = true;
    TheState().calls.clear();
    TheState().names.clear();
}

Recording::~Recording()
{
    TheState().recording = false;
}

std::vector<std::string> Recording::calls() const
{
    return TheState().calls;
}

Failing::Failing(const char* call, int error, int after, int times)
{
    TheState().failures[call] = {error, after, times};
}

Failing::~Failing()
{
    TheState().failures.clear();
}

ShortWrites::ShortWrites(unsigned most)
{
    TheState().mostWritten = most;
}

ShortWrites::~ShortWrites()
{
    TheState().mostWritten = 0;
}

RenameOverRefused::RenameOverRefused()
{
    TheState().renameOverRefused = true;
}

RenameOverRefused::~RenameOverRefused()
{
    TheState().renameOverRefused = false;
}

StoppedAfterRenames::StoppedAfterRenames(int renames)
{
    TheState().renamesBeforeStop = renames;
}

StoppedAfterRenames::~StoppedAfterRenames()
{
    TheState().renamesBeforeStop = -1;
}

} // namespace testsupport::systemcalls

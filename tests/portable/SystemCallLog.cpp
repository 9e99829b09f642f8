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
    std::map<std::string, std::pair<int, int>> failures; // call -> error, calls to let through first
    unsigned long long mostWritten = 0; // 0: no limit
};

State& TheState()
{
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
    if (found->second.second > 0) {
        --found->second.second;
        return false;
    }
    error = found->second.first;
    return true;
}

unsigned long long WritableNow(unsigned long long size)
{
    const unsigned long long most = TheState().mostWritten;
    return most && size > most ? most : size;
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

Failing::Failing(const char* call, int error, int after)
{
    TheState().failures[call] = {error, after};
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

} // namespace testsupport::systemcalls

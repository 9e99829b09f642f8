#pragma once

// Runs a piece of a test in a forked child, so that it can face conditions the test process itself
// must not: no right to a file even when the suite runs as root, or no room left to write.

#include <functional>
#include <string>

namespace testsupport {

struct ChildConditions {
    // Run as an unprivileged user when the suite runs as root; root reads and writes whatever the
    // permission bits say.
    bool withoutPrivileges = false;
    // Every write that would make a file grow fails with EFBIG, as on a full disk.
    bool noRoomToWrite = false;
};

// Puts the calling process under the conditions, for good: call it only in a child. False when one of
// them could not be set.
bool EnterConditions(const ChildConditions& conditions);

// Runs body in a child process under the given conditions and returns what body returned, or a text
// starting with "child " when the child did not finish normally. Call only from a process without
// other threads.
std::string RunInChild(const ChildConditions& conditions, const std::function<std::string()>& body);

} // namespace testsupport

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
    // A file-size limit of 0: a write that would make a file grow raises SIGXFSZ, whose default ends the
    // process, and fails with EFBIG once the signal is ignored. It is not ignored here: that is the
    // program's job.
    bool noRoomToWrite = false;
    // The current directory is seen through a read-only mount of itself (EROFS), as a write-protected
    // card is. Needs root or user namespaces.
    bool readOnlyFileSystem = false;
    // Standard error (descriptor 2) closed, as some launchers leave it.
    bool standardErrorClosed = false;
    // Standard output a pipe whose reader has gone, as in `program | head -0`: a write to it raises
    // SIGPIPE, whose default ends the process, and fails with EPIPE once the signal is ignored.
    bool outputReaderGone = false;
    // The address space may grow by at most this many bytes beyond what the process already uses: a
    // larger allocation fails (std::bad_alloc). 0 for no ceiling.
    long long memoryHeadroom = 0;
};

// Puts the calling process under the conditions, for good: call it only in a child. False when one of
// them could not be set.
bool EnterConditions(const ChildConditions& conditions);

// Runs body in a child process under the given conditions and returns what body returned, or a text
// starting with "child " when the child did not finish normally. Call only from a process without
// other threads.
std::string RunInChild(const ChildConditions& conditions, const std::function<std::string()>& body);

} // namespace testsupport

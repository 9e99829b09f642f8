#pragma once

// The folder a command started in, from which each folder it is given is entered.

#include <memory>
#include <string>

namespace trovix {

namespace systemfiles {
class HeldFolder;
}

// The current directory as it was when the object was made: each folder a command is given is entered
// from there, so that folders named relative to it are found however many were entered before. The
// folder is held by the system (systemfiles::HeldFolder), and made current again at the end.
class StartingFolder {
public:
    StartingFolder();
    ~StartingFolder();
    StartingFolder(const StartingFolder&) = delete;
    StartingFolder& operator=(const StartingFolder&) = delete;

    // Makes `folder`, relative to the starting folder, the current directory. Throws ConfigError
    // "Cannot open folder <folder> (<reason>)", as EnterFolder does.
    void enter(const std::string& folder);

private:
    std::unique_ptr<systemfiles::HeldFolder> m_start;
};

} // namespace trovix

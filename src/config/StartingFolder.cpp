#include "config/StartingFolder.h"

#include "config/ConfigFiles.h"
#include "config/FileError.h"
#include "config/SystemFiles.h"

namespace trovix {

StartingFolder::StartingFolder()
    : m_start(std::make_unique<systemfiles::HeldFolder>())
{
}

StartingFolder::~StartingFolder()
{
    // Nothing is left to do where it is gone.
    m_start->makeCurrent();
}

void StartingFolder::enter(const std::string& folder)
{
    if (const systemfiles::Error error = m_start->makeCurrent())
        ThrowCannotOpenFolder(folder, systemfiles::Reason(error));
    EnterFolder(folder);
}

} // namespace trovix

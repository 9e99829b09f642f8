/*
 * Supplies ShowErrorBox as the reporter for the core's exception guard.
 */
#include "platform/HandlerGuard.h"

#include "platform/ErrorBox.h"

namespace platform {

void RunGuarded(const std::function<void()>& handler) noexcept
{
    core::RunGuarded(handler, ShowErrorBox);
}

} // namespace platform

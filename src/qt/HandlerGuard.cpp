/*
 * Binds the core's guard to Qt's error box.
 */
#include "qt/HandlerGuard.h"

#include "qt/ErrorBox.h"

namespace qt {

void RunGuarded(const std::function<void()>& handler) noexcept
{
    core::RunGuarded(handler, ShowErrorBox);
}

} // namespace qt

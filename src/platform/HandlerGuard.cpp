#include "platform/HandlerGuard.h"

#include "platform/ErrorBox.h"

namespace platform {

void RunGuarded(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const Abort&) {
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    } catch (...) {
        ShowErrorBox({});
    }
}

} // namespace platform

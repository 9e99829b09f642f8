#include "qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace qt {

FontConfigWarmUp::FontConfigWarmUp()
    : m_thread([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    // Joined before Qt asks fontconfig anything, so that the configuration is loaded once, not twice.
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace qt

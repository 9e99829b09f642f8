#include "core/KeysPressedHere.h"

#include <algorithm>

namespace core {

bool KeysPressedHere::down(int key, bool repeat)
{
    const bool taken = std::find(m_taken.begin(), m_taken.end(), key) != m_taken.end();
    if (repeat)
        return taken;
    if (!taken)
        m_taken.push_back(key);
    return true;
}

bool KeysPressedHere::up(int key, bool repeat)
{
    const auto taken = std::find(m_taken.begin(), m_taken.end(), key);
    if (taken == m_taken.end())
        return false;
    if (!repeat)
        m_taken.erase(taken);
    return true;
}

} // namespace core

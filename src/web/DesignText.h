#pragma once
// How the page names the description's parts: a control's kind.

#include "core/DesignedWindow.h"

#include <string>
#include <string_view>

namespace trovix::web {

// "label", "picture", "button", "edit", "group" or "radio": the control's class in the page.
const char* KindName(core::ControlKind kind);

} // namespace trovix::web

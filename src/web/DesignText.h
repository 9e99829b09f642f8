#pragma once
// How the page names the description's parts: a control's kind, and a caption as it is shown.

#include "core/DesignedWindow.h"

#include <string>
#include <string_view>

namespace trovix::web {

// "label", "picture", "button", "edit", "group" or "radio": the control's class in the page.
const char* KindName(core::ControlKind kind);

// As the platform draws a caption: "&&" is one "&", and a lone "&" marks the next letter.
std::string Shown(std::string_view text);

} // namespace trovix::web

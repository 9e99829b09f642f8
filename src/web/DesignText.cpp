/*
 * Gives each kind of control one fixed word, shared by the page's markup and its JSON.
 */
#include "web/DesignText.h"

namespace trovix::web {

const char* KindName(core::ControlKind kind)
{
    switch (kind) {
    case core::ControlKind::Label: return "label";
    case core::ControlKind::Picture: return "picture";
    case core::ControlKind::PushButton: return "button";
    case core::ControlKind::Edit: return "edit";
    case core::ControlKind::GroupBox: return "group";
    case core::ControlKind::RadioButton: return "radio";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

} // namespace trovix::web

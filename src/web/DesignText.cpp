/*
 * Maps control kinds to the page's fixed words and strips the markers from captions.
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
    return "";
}

std::string Shown(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after a marker is copied as it is, so "A&&B &C" gives "A&B C"; an & at the
        // very end stays.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

} // namespace trovix::web

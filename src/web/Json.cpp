#include "web/Json.h"

#include <variant>

namespace trovix::web {

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f || c == '<') {
                // By hand rather than with printf, which would bring its whole formatter into the page.
                const char* const hex = "0123456789abcdef";
                const auto byte = static_cast<unsigned char>(c);
                quoted += "\\u00";
                quoted += hex[byte >> 4];
                quoted += hex[byte & 0xf];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

std::string ChoiceJson(const Choice& choice)
{
    const int value = std::visit([](auto v) { return static_cast<int>(v); }, choice);
    return "[" + std::to_string(choice.index()) + "," + std::to_string(value) + "]";
}

std::string ChoicesJson(const DeviceChoices& choices)
{
    return "[" + ChoiceJson(choices.motion) + "," + ChoiceJson(choices.frameSize) + "," + ChoiceJson(choices.frequency)
           + "]";
}

} // namespace trovix::web

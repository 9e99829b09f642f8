#include "web/Json.h"

#include <variant>

namespace trovix::web {

namespace {

// The length of the UTF-8 sequence `text` starts with, or 0 when it starts with no valid one.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t length = byte(0) < 0x80 ? 1 : byte(0) >= 0xc2 && byte(0) <= 0xdf ? 2
                               : byte(0) >= 0xe0 && byte(0) <= 0xef                  ? 3
                               : byte(0) >= 0xf0 && byte(0) <= 0xf4                  ? 4
                                                                                     : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
    }
    // No overlong forms, surrogates, or code points past U+10FFFF.
    if ((length == 3 && ((byte(0) == 0xe0 && byte(1) < 0xa0) || (byte(0) == 0xed && byte(1) >= 0xa0)))
        || (length == 4 && ((byte(0) == 0xf0 && byte(1) < 0x90) || (byte(0) == 0xf4 && byte(1) >= 0x90))))
        return 0;
    return length;
}

} // namespace

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const auto byte = static_cast<unsigned char>(c);
        std::size_t length = 1;
        if (c == '"') {
            quoted += "\\\"";
        } else if (c == '\\') {
            quoted += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f || c == '<') {
            // By hand rather than with printf, which would bring its whole formatter into the page.
            const char* const hex = "0123456789abcdef";
            quoted += "\\u00";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xf];
        } else if (byte < 0x80) {
            quoted += c;
        } else if ((length = Utf8SequenceLength(text)) != 0) {
            // Text crosses to the page as UTF-8, which it is read as.
            quoted.append(text.substr(0, length));
        } else {
            quoted += "\\ufffd"; // a byte that is not UTF-8: the replacement character
            length = 1;
        }
        text.remove_prefix(length);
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

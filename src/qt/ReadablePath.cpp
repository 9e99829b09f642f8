/*
 * Takes the bytes from the front: a valid UTF-8 sequence is decoded whole, and otherwise one byte
 * is escaped and the scan resumes right behind it. Each pass removes at least one byte, so the
 * loop ends; empty input gives empty text.
 */
#include "qt/ReadablePath.h"

#include <cstdint>

namespace qt {
namespace {

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when there is none.
std::size_t ValidSequenceLength(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
    if (lead < 0x80)
        return 1;
    std::size_t length;
    std::uint32_t codePoint;
    // 0xc0 and 0xc1 could only begin overlong forms, and 0x80 to 0xbf only continue a sequence, so
    // these leads end in 0.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte & 0xc0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: for c3 a9, 0x03 shifted is 0xc0, and with 0x29 it
        // makes 0xe9.
        codePoint = (codePoint << 6) | (byte & 0x3fu);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are not valid.
    if ((length == 3 && (codePoint < 0x800 || (codePoint >= 0xd800 && codePoint <= 0xdfff)))
        || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10ffff)))
        return 0;
    return length;
}

} // namespace

QString ReadablePath(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        if (const std::size_t length = ValidSequenceLength(bytes)) {
            text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
            bytes.remove_prefix(length);
        } else {
            const auto byte = static_cast<unsigned char>(bytes.front());
            text += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
            bytes.remove_prefix(1);
        }
    }
    return text;
}

} // namespace qt

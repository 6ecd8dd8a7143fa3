/*
 * Converts between UTF-8 and Latin-1 one code point at a time. Each Latin-1 byte is its own code
 * point, so 0xE9 becomes U+00E9.
 */
#include "platform/x11/X11CharacterSet.h"

#include "core/Utf8.h"

namespace spanly {

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::optional<std::string> ExactLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, i);
        const char32_t c = unit.CodePoint;
        // Below 0x20 only tab and line feed pass; DEL and 0x80 to 0x9F are refused as well.
        const bool control = c < 0x20 ? c != '\t' && c != '\n' : c >= 0x7F && c < 0xA0;
        if (!unit.Valid || c > 0xFF || control) return std::nullopt;
        out += static_cast<char>(c);
        i += unit.Length;
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, i);
        out += unit.CodePoint <= 0xFF ? static_cast<char>(unit.CodePoint) : '?';
        i += unit.Length;
    }
    return out;
}

}  // namespace spanly

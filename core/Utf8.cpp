/*
 * Decodes and encodes UTF-8 one code point at a time and finds character boundaries. DecodeUtf8
 * turns a bad lead byte, a short or broken sequence, an overlong form, a surrogate or a value
 * above U+10FFFF into a one-byte invalid unit. The boundary functions look only at continuation
 * bytes, and the counting and cutting functions build on them and on DecodeUtf8.
 */
#include "core/Utf8.h"

namespace spanly {

Utf8Unit DecodeUtf8(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // An invalid unit spans only its lead byte, so a caller resumes at the next byte.
    const Utf8Unit invalid{lead, 1, false};
    if (lead < 0x80) return {lead, 1, true};

    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // the least value that needs this many bytes
    // C0 and C1 are left out because any two-byte form they start is overlong.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
        return invalid;
    }
    if (pos + length > text.size()) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        // Each byte after the lead must be 10xxxxxx; its low six bits are appended to the value.
        if ((next & 0xC0) != 0x80) return invalid;
        value = (value << 6) | (next & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is an overlong form and invalid.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return invalid;
    }
    return {value, length, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

std::string EncodeUtf8(char32_t codePoint) {
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t NextUtf8Boundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    // Steps past the byte at `at` and any continuation bytes that follow it.
    ++at;
    while (at < text.size() && IsContinuationByte(text[at])) ++at;
    return at;
}

std::size_t PreviousUtf8Boundary(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuationByte(text[at])) --at;
    return at;
}

int Utf8Length(std::string_view text) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); at = NextUtf8Boundary(text, at)) ++count;
    return count;
}

std::string_view FirstUtf8Character(std::string_view text) {
    return text.substr(0, NextUtf8Boundary(text, 0));
}

std::string_view CutUtf8(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Stepping back from limit + 1 finds the start of the character holding byte `limit`: for a,
    // C3, A9 and limit 2 it yields 1, keeping only the a.
    return text.substr(0, PreviousUtf8Boundary(text, limit + 1));
}

std::string_view CutUtf8ToUtf16Units(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    std::size_t units = 0;
    while (end < text.size()) {
        const Utf8Unit unit = DecodeUtf8(text, end);
        // For an a followed by U+1F600 with limit 2, the a makes 1 unit and U+1F600 brings the
        // count to 3, so the cut ends after the a.
        units += unit.CodePoint > 0xFFFF ? 2 : 1;
        if (units > limit) break;
        end += unit.Length;
    }
    return text.substr(0, end);
}

}  // namespace spanly

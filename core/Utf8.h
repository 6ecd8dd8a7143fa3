// Decoding and encoding of UTF-8, one code point at a time. A byte that starts no valid sequence
// (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, a cut-off
// sequence) decodes as a unit of its own, flagged invalid, so callers can keep or replace it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spanly {

struct Utf8Unit {
    char32_t CodePoint = 0;  // the decoded value; for an invalid unit, the byte itself
    std::size_t Length = 0;  // bytes taken from the text
    bool Valid = false;
};

// Decodes the unit that starts at `pos`, which must be inside the text.
Utf8Unit DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of a valid code point.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(char32_t codePoint);

// Character boundaries: the start of the character after the one at `at` (the text's size at the
// end), and the start of the character before `at` (0 at the start).
std::size_t NextUtf8Boundary(std::string_view text, std::size_t at);
std::size_t PreviousUtf8Boundary(std::string_view text, std::size_t at);

// The number of characters of the text, an invalid byte counting as one.
int Utf8Length(std::string_view text);

// The first character of the text (empty for an empty text).
std::string_view FirstUtf8Character(std::string_view text);

// The longest start of the text of at most `limit` bytes that does not split a character.
std::string_view CutUtf8(std::string_view text, std::size_t limit);

// The longest start of the text of at most `limit` UTF-16 units, as the system's wide text
// counts characters, that does not split a character: a character above U+FFFF takes two units,
// any other one, and a byte of no valid sequence one.
std::string_view CutUtf8ToUtf16Units(std::string_view text, std::size_t limit);

}  // namespace spanly

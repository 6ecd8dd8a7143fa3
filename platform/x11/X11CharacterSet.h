// The character set of the X world beside the program's UTF-8: Latin-1, as the ICCCM's STRING and
// the key lookups without an input method give text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spanly {

std::string Latin1ToUtf8(std::string_view latin1);
// The text in Latin-1, if it holds nothing else (and no control character but tab and line feed,
// as the ICCCM's STRING allows).
std::optional<std::string> ExactLatin1(std::string_view utf8);
// The text in Latin-1, with "?" for every character it lacks.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace spanly

// The text encodings of the X world beside the program's UTF-8: Latin-1, the ICCCM's STRING, and
// the locale's own character set.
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
// Text in the locale's character set as UTF-8.
std::string LocaleTextToUtf8(const char* text);

}  // namespace spanly

// Text at the W API: the program's UTF-8 to UTF-16 and back, whatever the ANSI code page is.
#pragma once

#include <string>
#include <string_view>

namespace spanly {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace spanly

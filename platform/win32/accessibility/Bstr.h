// UTF-8 text as a BSTR, the string type of COM; null when the text is empty, so a client reads
// "none" rather than an empty string.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string_view>

namespace spanly {

BSTR ToBstr(std::string_view utf8);

}  // namespace spanly

// Text rules of the user's locale shared by the Linux backends.
#pragma once

#include <string>
#include <string_view>

namespace spanly {

// Lower-cases UTF-8 text code point by code point under the user's LC_CTYPE (C.UTF-8 when the
// user's locale is not a UTF-8 one). Bytes that are not valid UTF-8 are kept as they are.
std::string LowerCaseUtf8(std::string_view utf8);

}  // namespace spanly

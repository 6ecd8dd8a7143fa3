// Text rules of the user's locale that the program applies to its own texts, the same on every
// backend: the system's rules on Windows, the C library's elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace spanly {

// Lower-cases UTF-8 text code point by code point: on Windows by the system's table, elsewhere
// under the user's LC_CTYPE (C.UTF-8 when the user's locale is not a UTF-8 one), where bytes
// that are not valid UTF-8 are kept as they are.
std::string LowerCaseUtf8(std::string_view utf8);

}  // namespace spanly

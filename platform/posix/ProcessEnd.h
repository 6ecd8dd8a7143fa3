// The end of a program that cannot go on (its display is lost, its window destroyed by another
// client): one line on standard error and exit code 1, without unwinding, from any place,
// including a library's error handler.
#pragma once

#include <string_view>

namespace spanly {

[[noreturn]] void EndProcess(std::string_view line);

}  // namespace spanly

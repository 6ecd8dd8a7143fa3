// The number that a client's text sets in a number field (a year field): MSAA's put_accValue
// and UI Automation's Value pattern read the same texts; whether the field takes the number is
// the request's verdict.
#pragma once

#include <string_view>

namespace spanly::accessible {

// A whole number and nothing else but spaces around it; not a number (NaN) for any other text,
// which no field takes. All of the text counts: a NUL inside it is a character like any other.
double FieldNumber(std::wstring_view text);

}  // namespace spanly::accessible

// The number that a client's text sets in a number field (a year field): MSAA's put_accValue
// and UI Automation's Value pattern take the same texts.
#pragma once

#include <optional>
#include <string_view>

#include "platform/accessibility/AccessibleNode.h"

namespace spanly::accessible {

// A whole number and nothing else but spaces around it, within the field's bounds; none for
// any other text. All of the text counts: a NUL inside it is a character like any other.
std::optional<double> FieldNumber(std::wstring_view text, const AccessibleValue& range);

}  // namespace spanly::accessible

/*
 * Parses a client's text for a number field into a whole number. Surrounding whitespace and one
 * leading sign are dropped, and any other character gives NaN.
 */
#include "platform/win32/accessibility/FieldNumber.h"

#include <cwctype>
#include <limits>

namespace spanly::accessible {

double FieldNumber(std::wstring_view text) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const auto space = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // The sign is recorded before it is dropped; a lone "-" or "+" leaves nothing and gives NaN.
    const bool negative = !text.empty() && text.front() == L'-';
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) text.remove_prefix(1);
    if (text.empty()) return kNone;
    double number = 0;
    for (const wchar_t c : text) {
        // A NUL, a space inside the digits, or a decimal point all land here.
        if (c < L'0' || c > L'9') return kNone;
        // Past any field's bounds long before a double loses whole numbers.
        if (number < 1e15) number = number * 10 + (c - L'0');
    }
    return negative ? -number : number;
}

}  // namespace spanly::accessible

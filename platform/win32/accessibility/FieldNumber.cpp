#include "platform/win32/accessibility/FieldNumber.h"

#include <cwctype>

namespace spanly::accessible {

std::optional<double> FieldNumber(std::wstring_view text, const AccessibleValue& range) {
    const auto space = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == L'-';
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        // Past any field's bounds long before a double loses whole numbers.
        if (number < 1e15) number = number * 10 + (c - L'0');
    }
    if (negative) number = -number;
    if (!range.Takes(number)) return std::nullopt;
    return number;
}

}  // namespace spanly::accessible

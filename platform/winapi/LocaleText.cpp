/*
 * Lowercases UTF-8 text by the system's rules, converting it through UTF-16.
 */
#include "platform/LocaleText.h"

#include <windows.h>

#include "platform/winapi/WideText.h"

namespace spanly {

std::string LowerCaseUtf8(std::string_view utf8) {
    std::wstring text = Widen(utf8);
    if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return Narrow(text);
}

}  // namespace spanly

/*
 * Converts UTF-8 text to a newly allocated BSTR through a wide string; the caller frees the result
 * with SysFreeString.
 */
#include "platform/win32/accessibility/Bstr.h"

#include "platform/winapi/WideText.h"

namespace spanly {

BSTR ToBstr(std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    const std::wstring wide = Widen(utf8);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace spanly

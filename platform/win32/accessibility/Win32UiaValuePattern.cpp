#include "platform/win32/accessibility/Win32UiaValuePattern.h"

#include "platform/win32/accessibility/Bstr.h"
#include "platform/win32/accessibility/FieldNumber.h"
#include "platform/winapi/WideText.h"

namespace spanly {
namespace {

// A number field's value is set as a number, as through MSAA; other text only where it can be
// typed.
bool ReadOnly(const AccessibleNode& node) {
    return node.Has(AccessibleState::ReadOnly) ||
           (!node.Value() && !node.Has(AccessibleState::Editable));
}

}  // namespace

HRESULT Win32UiaValuePattern::SetValue(LPCWSTR text) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        if (text == nullptr) return E_INVALIDARG;
        AccessibleRequest request;
        if (node->Value()) {
            // The system's string ends at its first NUL.
            request.Kind = AccessibleRequestKind::SetValue;
            request.Value = accessible::FieldNumber(text);
        } else {
            request.Kind = AccessibleRequestKind::SetText;
            request.Text = Narrow(text);
        }
        return ref_.PostForUia(std::move(request));
    });
}

HRESULT Win32UiaValuePattern::get_Value(BSTR* text) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (text == nullptr) return E_POINTER;
        *text = nullptr;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        *text = ToBstr(node->ValueText());
        // An empty value is an empty string, not none.
        if (*text == nullptr) *text = SysAllocString(L"");
        return S_OK;
    });
}

HRESULT Win32UiaValuePattern::get_IsReadOnly(BOOL* readOnly) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (readOnly == nullptr) return E_POINTER;
        *readOnly = TRUE;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        *readOnly = ReadOnly(*node) ? TRUE : FALSE;
        return S_OK;
    });
}

}  // namespace spanly

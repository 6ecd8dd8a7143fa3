/*
 * Presents a spin button's number to UI Automation. The getters read the node's AccessibleValue
 * through ValueOf, and SetValue posts a SetValue request; all of them run on the program's thread.
 * ValueOf sets the error to report: element not available when the node has gone, invalid
 * operation when it has no value, and success otherwise. Each getter writes a fallback before
 * returning that error: zero for numbers and TRUE for read-only.
 */
#include "platform/win32/accessibility/Win32UiaRangeValuePattern.h"

namespace spanly {
namespace {

// The node's number, or null with the error for the client.
const AccessibleValue* ValueOf(const Win32AccessibleRef& ref, HRESULT& error) {
    const AccessibleNode* node = ref.Node();
    // The error is set before the check, so both null cases already hold their own code when
    // nullptr is returned.
    error = node == nullptr ? uia::kElementNotAvailable : uia::kInvalidOperation;
    if (node == nullptr || !node->Value()) return nullptr;
    error = S_OK;
    return &*node->Value();
}

}  // namespace

HRESULT Win32UiaRangeValuePattern::SetValue(double value) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::SetValue;
        // The value is posted as given, with no check here against Minimum or Maximum.
        request.Value = value;
        return ref_.PostForUia(std::move(request));
    });
}

HRESULT Win32UiaRangeValuePattern::get_Value(double* value) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (value == nullptr) return E_POINTER;
        HRESULT error = S_OK;
        const AccessibleValue* range = ValueOf(ref_, error);
        *value = range == nullptr ? 0 : range->Current;
        return error;
    });
}

HRESULT Win32UiaRangeValuePattern::get_IsReadOnly(BOOL* readOnly) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (readOnly == nullptr) return E_POINTER;
        HRESULT error = S_OK;
        const AccessibleValue* range = ValueOf(ref_, error);
        *readOnly = range == nullptr || ref_.Node()->Has(AccessibleState::ReadOnly) ? TRUE : FALSE;
        return error;
    });
}

HRESULT Win32UiaRangeValuePattern::get_Maximum(double* maximum) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (maximum == nullptr) return E_POINTER;
        HRESULT error = S_OK;
        const AccessibleValue* range = ValueOf(ref_, error);
        *maximum = range == nullptr ? 0 : range->Maximum;
        return error;
    });
}

HRESULT Win32UiaRangeValuePattern::get_Minimum(double* minimum) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (minimum == nullptr) return E_POINTER;
        HRESULT error = S_OK;
        const AccessibleValue* range = ValueOf(ref_, error);
        *minimum = range == nullptr ? 0 : range->Minimum;
        return error;
    });
}

// Gives the same value and error as get_SmallChange.
HRESULT Win32UiaRangeValuePattern::get_LargeChange(double* change) {
    // A spin field steps by one amount.
    return get_SmallChange(change);
}

HRESULT Win32UiaRangeValuePattern::get_SmallChange(double* change) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (change == nullptr) return E_POINTER;
        HRESULT error = S_OK;
        const AccessibleValue* range = ValueOf(ref_, error);
        *change = range == nullptr ? 0 : (range->Step > 0 ? range->Step : 1);
        return error;
    });
}

}  // namespace spanly

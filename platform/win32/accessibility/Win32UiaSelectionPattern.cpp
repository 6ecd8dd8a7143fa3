/*
 * Reports a container's selection to UI Automation from the program thread. The selection is the
 * node's own selected children plus the selected items of each List child, gathered into one
 * array. The container always reports single selection and a required selection whenever its node
 * still exists.
 */
#include "platform/win32/accessibility/Win32UiaSelectionPattern.h"

#include "platform/win32/accessibility/Win32UiaElement.h"

namespace spanly {

HRESULT Win32UiaSelectionPattern::GetSelection(SAFEARRAY** selection) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (selection == nullptr) return E_POINTER;
        *selection = nullptr;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        std::vector<AccessibleNode*> selected = node->SelectedChildren();
        // A drop-down list box selects through its open list, whose items are its own.
        for (const AccessibleNode* child : node->Children()) {
            if (child->Role() != AccessibleRole::List) continue;
            // A List child's items are appended after the node's own selected children, so the
            // array holds both in that order.
            for (AccessibleNode* item : child->SelectedChildren()) selected.push_back(item);
        }
        *selection = Win32UiaElement::MakeArray(ref_, selected);
        return S_OK;
    });
}

HRESULT Win32UiaSelectionPattern::get_CanSelectMultiple(BOOL* can) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (can == nullptr) return E_POINTER;
        *can = FALSE;
        // The fixed answer is written even when the node is gone, and the error is returned
        // alongside it.
        return ref_.Node() == nullptr ? uia::kElementNotAvailable : S_OK;
    });
}

HRESULT Win32UiaSelectionPattern::get_IsSelectionRequired(BOOL* required) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (required == nullptr) return E_POINTER;
        *required = TRUE;
        return ref_.Node() == nullptr ? uia::kElementNotAvailable : S_OK;
    });
}

}  // namespace spanly

/*
 * Answers the SelectionItem calls on the program thread through the node that ref_ finds there,
 * and reports the element as not available when that node is gone. Select does not mark the node
 * itself: it posts a SelectChild request with the node's index to the parent, so the container
 * makes the change. The other calls only read the node's Selected state.
 */
#include "platform/win32/accessibility/Win32UiaSelectionItemPattern.h"

#include "platform/win32/accessibility/Win32UiaElement.h"

namespace spanly {

HRESULT Win32UiaSelectionItemPattern::Select() {
    return ref_.OnProgramThread([&]() -> HRESULT {
        const AccessibleNode* node = ref_.Node();
        // A node without a parent has no container to ask, so it is treated like a node that is
        // gone.
        if (node == nullptr || node->Parent() == nullptr) return uia::kElementNotAvailable;
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::SelectChild;
        request.Index = node->IndexInParent();
        // The request is addressed to the parent through a reference made from this one by To, and
        // the call's result is what posting returns.
        return ref_.To(*node->Parent()).PostForUia(std::move(request));
    });
}

HRESULT Win32UiaSelectionItemPattern::AddToSelection() {
    return ref_.OnProgramThread([&]() -> HRESULT {
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // Only one is selected: adding the selected one changes nothing, any other is refused.
        return node->Has(AccessibleState::Selected) ? S_OK : uia::kInvalidOperation;
    });
}

HRESULT Win32UiaSelectionItemPattern::RemoveFromSelection() {
    return ref_.OnProgramThread([&]() -> HRESULT {
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        // Removing the selected item is refused because one must stay selected; removing an item
        // that is not selected already holds, so it succeeds.
        return node->Has(AccessibleState::Selected) ? uia::kInvalidOperation : S_OK;
    });
}

HRESULT Win32UiaSelectionItemPattern::get_IsSelected(BOOL* selected) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (selected == nullptr) return E_POINTER;
        *selected = FALSE;
        // *selected is already FALSE here, so a caller that ignores the unavailable error still
        // reads a defined value.
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        *selected = node->Has(AccessibleState::Selected) ? TRUE : FALSE;
        return S_OK;
    });
}

HRESULT Win32UiaSelectionItemPattern::get_SelectionContainer(
    IRawElementProviderSimple** container) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (container == nullptr) return E_POINTER;
        *container = nullptr;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr || node->Parent() == nullptr) return uia::kElementNotAvailable;
        *container = Win32UiaElement::Make(ref_.To(*node->Parent()));
        return S_OK;
    });
}

}  // namespace spanly

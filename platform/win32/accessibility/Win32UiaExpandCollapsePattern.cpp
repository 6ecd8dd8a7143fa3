/*
 * Opens and closes a combo box for UI Automation by posting Expand or Collapse requests through
 * the ref, and reports the state from the node's Expanded state. Each method runs on the program's
 * thread.
 */
#include "platform/win32/accessibility/Win32UiaExpandCollapsePattern.h"

namespace spanly {
namespace {

HRESULT Ask(const Win32AccessibleRef& ref, AccessibleRequestKind kind) {
    AccessibleRequest request;
    request.Kind = kind;
    // The post's result is returned at once. The list opens or closes only when the program
    // handles the request.
    return ref.PostForUia(std::move(request));
}

}  // namespace

HRESULT Win32UiaExpandCollapsePattern::Expand() {
    return ref_.OnProgramThread(
        [&]() -> HRESULT { return Ask(ref_, AccessibleRequestKind::Expand); });
}

HRESULT Win32UiaExpandCollapsePattern::Collapse() {
    return ref_.OnProgramThread(
        [&]() -> HRESULT { return Ask(ref_, AccessibleRequestKind::Collapse); });
}

HRESULT Win32UiaExpandCollapsePattern::get_ExpandCollapseState(enum ExpandCollapseState* state) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (state == nullptr) return E_POINTER;
        *state = ExpandCollapseState_Collapsed;
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        if (node->Has(AccessibleState::Expanded)) *state = ExpandCollapseState_Expanded;
        return S_OK;
    });
}

}  // namespace spanly

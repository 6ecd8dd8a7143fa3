#include "platform/win32/accessibility/Win32UiaInvokePattern.h"

namespace spanly {

HRESULT Win32UiaInvokePattern::Invoke() {
    return ref_.OnProgramThread([&]() -> HRESULT {
        const AccessibleNode* node = ref_.Node();
        if (node == nullptr) return uia::kElementNotAvailable;
        if (!node->Has(AccessibleState::Enabled)) return uia::kElementNotEnabled;
        if (node->Actions().empty()) return uia::kInvalidOperation;
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::DoAction;
        request.Index = 0;
        return ref_.PostForUia(std::move(request));
    });
}

}  // namespace spanly

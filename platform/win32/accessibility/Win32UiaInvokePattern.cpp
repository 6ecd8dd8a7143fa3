/*
 * Presses a button by posting a request for its first action, index 0, on the program's thread. It
 * returns as soon as the request is posted.
 */
#include "platform/win32/accessibility/Win32UiaInvokePattern.h"

namespace spanly {

HRESULT Win32UiaInvokePattern::Invoke() {
    return ref_.OnProgramThread([&]() -> HRESULT {
        AccessibleRequest request;
        request.Kind = AccessibleRequestKind::DoAction;
        request.Index = 0;
        return ref_.PostForUia(std::move(request));
    });
}

}  // namespace spanly

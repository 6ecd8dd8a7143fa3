// The Invoke pattern of a button: its action, pressed as a click would press it.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaInvokePattern final : public ComObject<IInvokeProvider> {
  public:
    explicit Win32UiaInvokePattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE Invoke() override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

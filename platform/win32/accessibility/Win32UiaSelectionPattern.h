// The Selection pattern of a container that selects one child: a calendar's day, an open list's
// item; a drop-down list box's is its open list's.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaSelectionPattern final : public ComObject<ISelectionProvider> {
  public:
    explicit Win32UiaSelectionPattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** selection) override;
    HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* can) override;
    HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* required) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

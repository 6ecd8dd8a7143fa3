// A drop-down list box's ExpandCollapse pattern: opening and closing its list.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

// Holds only a ref to its node, so each state is read from the model when asked. A node that has
// gone shows up as the element-not-available error.
class Win32UiaExpandCollapsePattern final : public ComObject<IExpandCollapseProvider> {
  public:
    explicit Win32UiaExpandCollapsePattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE Expand() override;
    HRESULT STDMETHODCALLTYPE Collapse() override;
    HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(enum ExpandCollapseState* state) override;

  private:
    // The node the pattern speaks for, copied in by MakePattern when a client asks for the
    // pattern.
    Win32AccessibleRef ref_;
};

}  // namespace spanly

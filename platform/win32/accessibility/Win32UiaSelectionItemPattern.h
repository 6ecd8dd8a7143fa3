// The SelectionItem pattern of a day cell or a list item: selecting it is asked of its
// container, as a click on it would be; one is always selected, so none can be taken away.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaSelectionItemPattern final : public ComObject<ISelectionItemProvider> {
  public:
    explicit Win32UiaSelectionItemPattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE Select() override;
    HRESULT STDMETHODCALLTYPE AddToSelection() override;
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
    HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* selected) override;
    HRESULT STDMETHODCALLTYPE
    get_SelectionContainer(IRawElementProviderSimple** container) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

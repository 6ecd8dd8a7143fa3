// The Value pattern: the text of a node's value (a drop-down list box's chosen item, a year
// field's digits), set as a number in a number field and otherwise only where the node's text
// can be edited.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaValuePattern final : public ComObject<IValueProvider> {
  public:
    explicit Win32UiaValuePattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

// The RangeValue pattern of a number field: the year, its bounds and its step. A value outside
// the bounds is refused; one inside is set as the user's typing would set it.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaRangeValuePattern final : public ComObject<IRangeValueProvider> {
  public:
    explicit Win32UiaRangeValuePattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE SetValue(double value) override;
    HRESULT STDMETHODCALLTYPE get_Value(double* value) override;
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;
    HRESULT STDMETHODCALLTYPE get_Maximum(double* maximum) override;
    HRESULT STDMETHODCALLTYPE get_Minimum(double* minimum) override;
    HRESULT STDMETHODCALLTYPE get_LargeChange(double* change) override;
    HRESULT STDMETHODCALLTYPE get_SmallChange(double* change) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

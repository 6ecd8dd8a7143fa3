// A day cell's GridItem and TableItem patterns: its week and weekday in the calendar's grid,
// and the weekday name over it.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaCellPattern final : public ComObject<IGridItemProvider, ITableItemProvider> {
  public:
    explicit Win32UiaCellPattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE get_Row(int* row) override;
    HRESULT STDMETHODCALLTYPE get_Column(int* column) override;
    HRESULT STDMETHODCALLTYPE get_RowSpan(int* span) override;
    HRESULT STDMETHODCALLTYPE get_ColumnSpan(int* span) override;
    HRESULT STDMETHODCALLTYPE get_ContainingGrid(IRawElementProviderSimple** grid) override;

    HRESULT STDMETHODCALLTYPE GetRowHeaderItems(SAFEARRAY** headers) override;
    HRESULT STDMETHODCALLTYPE GetColumnHeaderItems(SAFEARRAY** headers) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

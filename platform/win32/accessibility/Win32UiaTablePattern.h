// A month calendar's Grid and Table patterns: its day cells by week and weekday, below the
// header row of weekday names, which heads the columns.
#pragma once

#include <windows.h>

#include "platform/win32/accessibility/ComObject.h"
#include "platform/win32/accessibility/UiaDeclarations.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32UiaTablePattern final : public ComObject<IGridProvider, ITableProvider> {
  public:
    explicit Win32UiaTablePattern(Win32AccessibleRef ref) : ref_(std::move(ref)) {}

    HRESULT STDMETHODCALLTYPE GetItem(int row, int column,
                                      IRawElementProviderSimple** item) override;
    HRESULT STDMETHODCALLTYPE get_RowCount(int* count) override;
    HRESULT STDMETHODCALLTYPE get_ColumnCount(int* count) override;

    HRESULT STDMETHODCALLTYPE GetRowHeaders(SAFEARRAY** headers) override;
    HRESULT STDMETHODCALLTYPE GetColumnHeaders(SAFEARRAY** headers) override;
    HRESULT STDMETHODCALLTYPE get_RowOrColumnMajor(enum RowOrColumnMajor* major) override;

  private:
    Win32AccessibleRef ref_;
};

}  // namespace spanly

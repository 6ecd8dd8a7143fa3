/*
 * Serves the Grid and Table patterns of a table node from the program thread, reading its
 * TableShape on each call. Header rows are left out of the grid: GetItem's row 0, the row count
 * and the column headers all skip them, while every column counts. Row headers are always an empty
 * array, and the order is row-major.
 */
#include "platform/win32/accessibility/Win32UiaTablePattern.h"

#include "platform/win32/accessibility/Win32UiaElement.h"

namespace spanly {

HRESULT Win32UiaTablePattern::GetItem(int row, int column, IRawElementProviderSimple** item) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (item == nullptr) return E_POINTER;
        *item = nullptr;
        const AccessibleNode* table = ref_.Node();
        if (table == nullptr) return uia::kElementNotAvailable;
        const AccessibleTableShape& shape = table->TableShape();
        // Rows are checked against the rows below the headers: with Rows 7 and HeaderRows 1, rows
        // 0 to 5 are valid and 6 is refused.
        if (row < 0 || column < 0 || row >= shape.Rows - shape.HeaderRows ||
            column >= shape.Columns) {
            return E_INVALIDARG;
        }
        // Adding HeaderRows skips the header rows, so with one header row, grid row 0 is the
        // table's row 1.
        const AccessibleNode* cell = table->CellAt(row + shape.HeaderRows, column);
        // A cell that is missing inside the shape is also reported as a bad argument.
        if (cell == nullptr) return E_INVALIDARG;
        *item = Win32UiaElement::Make(ref_.To(*cell));
        return S_OK;
    });
}

HRESULT Win32UiaTablePattern::get_RowCount(int* count) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (count == nullptr) return E_POINTER;
        const AccessibleNode* table = ref_.Node();
        if (table == nullptr) return uia::kElementNotAvailable;
        *count = table->TableShape().Rows - table->TableShape().HeaderRows;
        return S_OK;
    });
}

HRESULT Win32UiaTablePattern::get_ColumnCount(int* count) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (count == nullptr) return E_POINTER;
        const AccessibleNode* table = ref_.Node();
        if (table == nullptr) return uia::kElementNotAvailable;
        *count = table->TableShape().Columns;
        return S_OK;
    });
}

HRESULT Win32UiaTablePattern::GetRowHeaders(SAFEARRAY** headers) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (headers == nullptr) return E_POINTER;
        *headers = nullptr;
        if (ref_.Node() == nullptr) return uia::kElementNotAvailable;
        *headers = Win32UiaElement::MakeArray(ref_, {});
        return S_OK;
    });
}

HRESULT Win32UiaTablePattern::GetColumnHeaders(SAFEARRAY** headers) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (headers == nullptr) return E_POINTER;
        *headers = nullptr;
        const AccessibleNode* table = ref_.Node();
        if (table == nullptr) return uia::kElementNotAvailable;
        std::vector<AccessibleNode*> cells;
        for (int column = 0; column < table->TableShape().Columns; ++column) {
            // Columns without a header are skipped, so the array can be shorter than Columns and
            // no longer line up with column numbers.
            if (AccessibleNode* header = table->ColumnHeader(column)) cells.push_back(header);
        }
        *headers = Win32UiaElement::MakeArray(ref_, cells);
        return S_OK;
    });
}

HRESULT Win32UiaTablePattern::get_RowOrColumnMajor(enum RowOrColumnMajor* major) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (major == nullptr) return E_POINTER;
        *major = RowOrColumnMajor_RowMajor;
        return ref_.Node() == nullptr ? uia::kElementNotAvailable : S_OK;
    });
}

}  // namespace spanly

/*
 * Answers UI Automation's grid-item and table-item questions for a cell node, running each getter
 * on the program's thread through the ref. TableOf is the shared guard: a node that has gone, has
 * no cell position or has no parent makes a method return the element-not-available error. Rows
 * are given relative to the first row below the table's header rows, and columns as stored. Both
 * spans are one.
 */
#include "platform/win32/accessibility/Win32UiaCellPattern.h"

#include "platform/win32/accessibility/Win32UiaElement.h"

namespace spanly {
namespace {

// The cell's table and place; null when the node has gone or is no cell.
const AccessibleNode* TableOf(const AccessibleNode* cell) {
    if (cell == nullptr || !cell->CellPosition() || cell->Parent() == nullptr) return nullptr;
    return cell->Parent();
}

}  // namespace

HRESULT Win32UiaCellPattern::get_Row(int* row) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (row == nullptr) return E_POINTER;
        const AccessibleNode* cell = ref_.Node();
        const AccessibleNode* table = TableOf(cell);
        if (table == nullptr) return uia::kElementNotAvailable;
        // Counted below the header row, as the grid counts its rows.
        *row = cell->CellPosition()->Row - table->TableShape().HeaderRows;
        return S_OK;
    });
}

HRESULT Win32UiaCellPattern::get_Column(int* column) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (column == nullptr) return E_POINTER;
        const AccessibleNode* cell = ref_.Node();
        if (TableOf(cell) == nullptr) return uia::kElementNotAvailable;
        *column = cell->CellPosition()->Column;
        return S_OK;
    });
}

HRESULT Win32UiaCellPattern::get_RowSpan(int* span) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (span == nullptr) return E_POINTER;
        *span = 1;
        return TableOf(ref_.Node()) == nullptr ? uia::kElementNotAvailable : S_OK;
    });
}

HRESULT Win32UiaCellPattern::get_ColumnSpan(int* span) {
    // Columns span one cell just as rows do, so the row span's answer and error are given.
    return ref_.OnProgramThread([&]() -> HRESULT { return get_RowSpan(span); });
}

HRESULT Win32UiaCellPattern::get_ContainingGrid(IRawElementProviderSimple** grid) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (grid == nullptr) return E_POINTER;
        *grid = nullptr;
        const AccessibleNode* table = TableOf(ref_.Node());
        if (table == nullptr) return uia::kElementNotAvailable;
        *grid = Win32UiaElement::Make(ref_.To(*table));
        return S_OK;
    });
}

HRESULT Win32UiaCellPattern::GetRowHeaderItems(SAFEARRAY** headers) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (headers == nullptr) return E_POINTER;
        *headers = nullptr;
        if (TableOf(ref_.Node()) == nullptr) return uia::kElementNotAvailable;
        *headers = Win32UiaElement::MakeArray(ref_, {});
        return S_OK;
    });
}

HRESULT Win32UiaCellPattern::GetColumnHeaderItems(SAFEARRAY** headers) {
    return ref_.OnProgramThread([&]() -> HRESULT {
        if (headers == nullptr) return E_POINTER;
        *headers = nullptr;
        const AccessibleNode* cell = ref_.Node();
        const AccessibleNode* table = TableOf(cell);
        if (table == nullptr) return uia::kElementNotAvailable;
        std::vector<AccessibleNode*> items;
        // There is at most one header: the table's column header for the cell's column, if it has
        // one. Otherwise the array stays empty.
        if (AccessibleNode* header = table->ColumnHeader(cell->CellPosition()->Column)) {
            items.push_back(header);
        }
        *headers = Win32UiaElement::MakeArray(ref_, items);
        return S_OK;
    });
}

}  // namespace spanly

// org.a11y.atspi.Table, of the tables (the calendars): their shape, the cells by row and column
// and by index, and the column headers. Rows and columns are not selected, cells are.
#include <cerrno>

#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Only a node with the Table role has this interface.
bool Has(const AccessibleNode* node) {
    return node != nullptr && node->Role() == AccessibleRole::Table;
}

int Call(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    // Rows and columns are never selected, so both members answer an empty array.
    if (Is(m, "GetSelectedRows") || Is(m, "GetSelectedColumns")) {
        return Sd().sd_bus_message_append(reply, "ai", 0);
    }
    // Every other member reads one int. The members listed in two (row, column) read a second one,
    // and only those members look up a cell.
    int a = 0;
    int b = 0;
    const bool two = Is(m, "GetAccessibleAt") || Is(m, "GetIndexAt") || Is(m, "GetRowExtentAt") ||
                     Is(m, "GetColumnExtentAt") || Is(m, "IsSelected");
    int r = Sd().sd_bus_message_read(call.Message, "i", &a);
    if (r >= 0 && two) r = Sd().sd_bus_message_read(call.Message, "i", &b);
    if (r < 0) return r;
    const AccessibleNode* cell = two ? n.CellAt(a, b) : nullptr;
    if (Is(m, "GetAccessibleAt")) return tree.AppendReference(reply, cell);
    // GetIndexAt gives the cell's index among the table's children, or -1 if no cell is there.
    if (Is(m, "GetIndexAt")) {
        return Sd().sd_bus_message_append(reply, "i", cell != nullptr ? cell->IndexInParent() : -1);
    }
    // Every cell spans one row and one column; where there is no cell, the extent is 0.
    if (Is(m, "GetRowExtentAt") || Is(m, "GetColumnExtentAt")) {
        return Sd().sd_bus_message_append(reply, "i", cell != nullptr ? 1 : 0);
    }
    if (Is(m, "IsSelected")) {
        return Sd().sd_bus_message_append(reply, "b",
                                          cell != nullptr && cell->Has(AccessibleState::Selected));
    }
    // The remaining members treat the first int as a child index, while the header and description
    // members use it as a column. The child is looked up for all of them.
    const AccessibleNode* child = n.Child(a);
    const bool isCell = child != nullptr && child->CellPosition().has_value();
    // A child that is not a cell, or no child at all, has row and column -1.
    const int row = isCell ? child->CellPosition()->Row : -1;
    const int column = isCell ? child->CellPosition()->Column : -1;
    if (Is(m, "GetRowAtIndex")) return Sd().sd_bus_message_append(reply, "i", row);
    if (Is(m, "GetColumnAtIndex")) return Sd().sd_bus_message_append(reply, "i", column);
    // The reply is: whether the child is a cell, its row, its column, spans of 1 and 1, and
    // whether it is selected. A selected child at row 2, column 4 gives (true, 2, 4, 1, 1, true).
    if (Is(m, "GetRowColumnExtentsAtIndex")) {
        return Sd().sd_bus_message_append(reply, "biiiib", isCell, row, column, 1, 1,
                                          isCell && child->Has(AccessibleState::Selected));
    }
    // Column headers are found by column, and there are no row headers.
    if (Is(m, "GetColumnHeader")) return tree.AppendReference(reply, n.ColumnHeader(a));
    if (Is(m, "GetRowHeader")) return tree.AppendReference(reply, nullptr);
    // A column's description is its header's name, or the empty string if it has no header.
    if (Is(m, "GetColumnDescription")) {
        const AccessibleNode* header = n.ColumnHeader(a);
        return Sd().sd_bus_message_append(reply, "s",
                                          header != nullptr ? header->Name().c_str() : "");
    }
    if (Is(m, "GetRowDescription")) return Sd().sd_bus_message_append(reply, "s", "");
    // Row and column selection is never supported, so these members answer false.
    if (Is(m, "IsRowSelected") || Is(m, "IsColumnSelected") || Is(m, "AddRowSelection") ||
        Is(m, "AddColumnSelection") || Is(m, "RemoveRowSelection") ||
        Is(m, "RemoveColumnSelection")) {
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

constexpr const char* kProperties[] = {"NRows",   "NColumns",      "Caption",
                                       "Summary", "NSelectedRows", "NSelectedColumns"};

// Rows and columns come from the table's shape, and the counts of selected rows and columns are
// always 0.
int Get(AtspiCall& call, const char* name) {
    const AccessibleTableShape& shape = call.Node->TableShape();
    sd_bus_message* reply = call.Reply;
    if (Is(name, "NRows")) return Sd().sd_bus_message_append(reply, "v", "i", shape.Rows);
    if (Is(name, "NColumns")) return Sd().sd_bus_message_append(reply, "v", "i", shape.Columns);
    if (Is(name, "NSelectedRows") || Is(name, "NSelectedColumns")) {
        return Sd().sd_bus_message_append(reply, "v", "i", 0);
    }
    // Caption and Summary are each a null reference wrapped in a variant.
    if (Is(name, "Caption") || Is(name, "Summary")) {
        int r = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
        if (r >= 0) r = call.Tree.AppendReference(reply, nullptr);
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiTable = {.Name = "org.a11y.atspi.Table",
                                    .Has = Has,
                                    .Call = Call,
                                    .Properties = kProperties,
                                    .Get = Get};

}  // namespace spanly

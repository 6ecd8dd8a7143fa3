// org.a11y.atspi.Table, of the tables (the calendars): their shape, the cells by row and column
// and by index, and the column headers. Rows and columns are not selected, cells are.
#include <optional>

#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Only nodes of role Table have it; null, the application, never does.
bool Has(const AccessibleNode* node) {
    return node != nullptr && node->Role() == AccessibleRole::Table;
}

// With "ai", sd-bus takes the element count first, so 0 appends an empty array. No row is ever
// reported selected, and through the GetSelectedColumns entry no column is either.
int GetSelectedRows(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "ai", 0); }

// The cell at the call's row and column; null where there is none.
const AccessibleNode* CellOfCall(AtspiCall& call) {
    int row = 0;
    int column = 0;
    // Both arguments come in one read, row then column, as the "ii" signatures in the table order
    // them.
    Sd().sd_bus_message_read(call.Message, "ii", &row, &column);
    return call.Node->CellAt(row, column);
}

int GetAccessibleAt(AtspiCall& call) {
    return call.Tree.AppendReference(call.Reply, CellOfCall(call));
}

int GetIndexAt(AtspiCall& call) {
    const AccessibleNode* cell = CellOfCall(call);
    // A cell answers with its IndexInParent; -1 where no cell sits at that row and column.
    return Sd().sd_bus_message_append(call.Reply, "i",
                                      cell != nullptr ? cell->IndexInParent() : -1);
}

int GetExtentAt(AtspiCall& call) {
    // Every cell spans one row and one column, so the extent is 1 for a cell and 0 for no cell;
    // the row and column extents both use this.
    return Sd().sd_bus_message_append(call.Reply, "i", CellOfCall(call) != nullptr ? 1 : 0);
}

int IsSelected(AtspiCall& call) {
    const AccessibleNode* cell = CellOfCall(call);
    return Sd().sd_bus_message_append(call.Reply, "b",
                                      cell != nullptr && cell->Has(AccessibleState::Selected));
}

// The place of the cell that is the child at the call's index; none for a child that is no
// cell.
std::optional<AccessibleCellPosition> PositionOfCall(AtspiCall& call) {
    // The index is of the table's children, not a row or a column; a child that has no cell
    // position yields none.
    const AccessibleNode* child = call.Node->Child(AtspiInterface::IntArgument(call));
    return child != nullptr ? child->CellPosition() : std::nullopt;
}

int GetRowAtIndex(AtspiCall& call) {
    const auto position = PositionOfCall(call);
    // -1 answers an index that names no cell.
    return Sd().sd_bus_message_append(call.Reply, "i", position ? position->Row : -1);
}

int GetColumnAtIndex(AtspiCall& call) {
    const auto position = PositionOfCall(call);
    return Sd().sd_bus_message_append(call.Reply, "i", position ? position->Column : -1);
}

int GetRowColumnExtentsAtIndex(AtspiCall& call) {
    const AccessibleNode* child = call.Node->Child(AtspiInterface::IntArgument(call));
    // For example, a selected cell at row 2, column 3 answers (true, 2, 3, 1, 1, true); a child
    // that is no cell answers (false, -1, -1, 1, 1, false), still with extents of 1.
    const bool isCell = child != nullptr && child->CellPosition().has_value();
    const int row = isCell ? child->CellPosition()->Row : -1;
    const int column = isCell ? child->CellPosition()->Column : -1;
    return Sd().sd_bus_message_append(call.Reply, "biiiib", isCell, row, column, 1, 1,
                                      isCell && child->Has(AccessibleState::Selected));
}

int GetColumnHeader(AtspiCall& call) {
    // The argument is a column number; a column with no header answers with the reference of no
    // object.
    return call.Tree.AppendReference(call.Reply,
                                     call.Node->ColumnHeader(AtspiInterface::IntArgument(call)));
}

int GetColumnDescription(AtspiCall& call) {
    const AccessibleNode* header = call.Node->ColumnHeader(AtspiInterface::IntArgument(call));
    // A column's description is its header's name, or an empty string where there is no header.
    return Sd().sd_bus_message_append(call.Reply, "s",
                                      header != nullptr ? header->Name().c_str() : "");
}

// Rows have no description, as they have no header.
int GetRowDescription(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", ""); }

int NRows(AtspiCall& call) {
    // The row and column counts both come from TableShape, not from counting children.
    return Sd().sd_bus_message_append(call.Reply, "i", call.Node->TableShape().Rows);
}

int NColumns(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "i", call.Node->TableShape().Columns);
}

// Answers NSelectedRows and NSelectedColumns, in keeping with the empty arrays of GetSelectedRows.
int Zero(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "i", 0); }

// The reference of no object: no row has a header, and the table no caption or summary.
int Nothing(AtspiCall& call) { return call.Tree.AppendReference(call.Reply, nullptr); }

// Whole rows and columns are never reported selected or selected on request: the reads answer
// empty, zero or false, and the Add and Remove methods answer false through No. A cell's own
// selected state is reported through IsSelected and GetRowColumnExtentsAtIndex.
constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", AtspiMethod<GetAccessibleAt>, 0),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", AtspiMethod<GetIndexAt>, 0),
    SD_BUS_METHOD("GetRowExtentAt", "ii", "i", AtspiMethod<GetExtentAt>, 0),
    SD_BUS_METHOD("GetColumnExtentAt", "ii", "i", AtspiMethod<GetExtentAt>, 0),
    SD_BUS_METHOD("IsSelected", "ii", "b", AtspiMethod<IsSelected>, 0),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", AtspiMethod<GetRowAtIndex>, 0),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", AtspiMethod<GetColumnAtIndex>, 0),
    SD_BUS_METHOD("GetRowColumnExtentsAtIndex", "i", "biiiib",
                  AtspiMethod<GetRowColumnExtentsAtIndex>, 0),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", AtspiMethod<GetColumnHeader>, 0),
    SD_BUS_METHOD("GetRowHeader", "i", "(so)", AtspiMethod<Nothing>, 0),
    SD_BUS_METHOD("GetColumnDescription", "i", "s", AtspiMethod<GetColumnDescription>, 0),
    SD_BUS_METHOD("GetRowDescription", "i", "s", AtspiMethod<GetRowDescription>, 0),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", AtspiMethod<GetSelectedRows>, 0),
    SD_BUS_METHOD("GetSelectedColumns", "", "ai", AtspiMethod<GetSelectedRows>, 0),
    SD_BUS_METHOD("IsRowSelected", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("IsColumnSelected", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("AddRowSelection", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("AddColumnSelection", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("RemoveRowSelection", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("RemoveColumnSelection", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_PROPERTY("NRows", "i", AtspiGet<NRows>, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", AtspiGet<NColumns>, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", AtspiGet<Nothing>, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", AtspiGet<Nothing>, 0, 0),
    SD_BUS_PROPERTY("NSelectedRows", "i", AtspiGet<Zero>, 0, 0),
    SD_BUS_PROPERTY("NSelectedColumns", "i", AtspiGet<Zero>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

// The Table interface, present on the nodes that Has accepts.
const AtspiInterface kAtspiTable = {.Name = "org.a11y.atspi.Table", .Has = Has, .Table = kTable};

}  // namespace spanly

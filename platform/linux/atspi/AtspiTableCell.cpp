// org.a11y.atspi.TableCell, of the nodes with a place in a table: their row and column, their
// table, and the header above them.
#include <string>

#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

bool Has(const AccessibleNode* node) { return node != nullptr && node->CellPosition(); }

int GetRowColumnSpan(AtspiCall& call) {
    const AccessibleCellPosition position = *call.Node->CellPosition();
    return Sd().sd_bus_message_append(call.Reply, "iiii", position.Row, position.Column, 1, 1);
}

int GetColumnHeaderCells(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const AccessibleCellPosition position = *n.CellPosition();
    int r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
    const AccessibleNode* table = n.Parent();
    if (r >= 0 && table != nullptr && position.Row >= table->TableShape().HeaderRows) {
        const AccessibleNode* header = table->ColumnHeader(position.Column);
        // A cell whose name already says its header (a day's full date, its weekday) lists
        // none: a screen reader speaks the header before the name at each change of column.
        if (header != nullptr && n.Name().find(header->Name()) == std::string::npos) {
            r = call.Tree.AppendReference(reply, header);
        }
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int GetRowHeaderCells(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "a(so)", 0);
}

int Span(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "i", 1); }

int Position(AtspiCall& call) {
    const AccessibleCellPosition position = *call.Node->CellPosition();
    return Sd().sd_bus_message_append(call.Reply, "(ii)", position.Row, position.Column);
}

int Table(AtspiCall& call) { return call.Tree.AppendReference(call.Reply, call.Node->Parent()); }

constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetRowColumnSpan", "", "iiii", AtspiMethod<GetRowColumnSpan>, 0),
    SD_BUS_METHOD("GetColumnHeaderCells", "", "a(so)", AtspiMethod<GetColumnHeaderCells>, 0),
    SD_BUS_METHOD("GetRowHeaderCells", "", "a(so)", AtspiMethod<GetRowHeaderCells>, 0),
    SD_BUS_PROPERTY("ColumnSpan", "i", AtspiGet<Span>, 0, 0),
    SD_BUS_PROPERTY("Position", "(ii)", AtspiGet<Position>, 0, 0),
    SD_BUS_PROPERTY("RowSpan", "i", AtspiGet<Span>, 0, 0),
    SD_BUS_PROPERTY("Table", "(so)", AtspiGet<Table>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiTableCell = {
    .Name = "org.a11y.atspi.TableCell", .Has = Has, .Table = kTable};

}  // namespace spanly

// org.a11y.atspi.TableCell, of the nodes with a place in a table: their row and column, their
// table, and the header above them.
#include <cerrno>
#include <string>

#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

bool Has(const AccessibleNode* node) { return node != nullptr && node->CellPosition(); }

int Call(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const AccessibleCellPosition position = *n.CellPosition();
    if (Is(m, "GetRowColumnSpan")) {
        return Sd().sd_bus_message_append(reply, "iiii", position.Row, position.Column, 1, 1);
    }
    if (Is(m, "GetColumnHeaderCells") || Is(m, "GetRowHeaderCells")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
        const AccessibleNode* table = n.Parent();
        if (r >= 0 && Is(m, "GetColumnHeaderCells") && table != nullptr &&
            position.Row >= table->TableShape().HeaderRows) {
            const AccessibleNode* header = table->ColumnHeader(position.Column);
            // A cell whose name already says its header (a day's full date, its weekday) lists
            // none: a screen reader speaks the header before the name at each change of column.
            if (header != nullptr && n.Name().find(header->Name()) == std::string::npos) {
                r = call.Tree.AppendReference(reply, header);
            }
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    return -ENOENT;
}

constexpr const char* kProperties[] = {"ColumnSpan", "Position", "RowSpan", "Table"};

int Get(AtspiCall& call, const char* name) {
    const AccessibleNode* node = call.Node;
    sd_bus_message* reply = call.Reply;
    if (Is(name, "ColumnSpan") || Is(name, "RowSpan")) {
        return Sd().sd_bus_message_append(reply, "v", "i", 1);
    }
    if (Is(name, "Position")) {
        return Sd().sd_bus_message_append(reply, "v", "(ii)", node->CellPosition()->Row,
                                          node->CellPosition()->Column);
    }
    if (Is(name, "Table")) {
        int r = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
        if (r >= 0) r = call.Tree.AppendReference(reply, node->Parent());
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiTableCell = {.Name = "org.a11y.atspi.TableCell",
                                        .Has = Has,
                                        .Call = Call,
                                        .Properties = kProperties,
                                        .Get = Get};

}  // namespace spanly

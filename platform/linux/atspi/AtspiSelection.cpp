// org.a11y.atspi.Selection, of the tables, lists and drop-down list boxes: the selected children,
// and a child that a client selects.
#include <vector>

#include "platform/accessibility/RequestVerdict.h"
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Null stands for the application, which never has the interface; of the nodes, only tables, lists
// and combo boxes have it.
bool Has(const AccessibleNode* node) {
    if (node == nullptr) return false;
    const AccessibleRole role = node->Role();
    return role == AccessibleRole::Table || role == AccessibleRole::List ||
           role == AccessibleRole::ComboBox;
}

int GetSelectedChild(AtspiCall& call) {
    // The index counts selected children only, so 0 is the first selected one, wherever it sits
    // among all children.
    const std::vector<AccessibleNode*> selected = call.Node->SelectedChildren();
    const int index = AtspiInterface::IntArgument(call);
    // An index below 0 or past the last selected child answers with the reference of no object
    // rather than an error.
    const AccessibleNode* child = index >= 0 && index < static_cast<int>(selected.size())
                                      ? selected[static_cast<std::size_t>(index)]
                                      : nullptr;
    return call.Tree.AppendReference(call.Reply, child);
}

int IsChildSelected(AtspiCall& call) {
    // Here the index counts all children, unlike in GetSelectedChild; a child that is not there
    // reads as not selected.
    const AccessibleNode* child = call.Node->Child(AtspiInterface::IntArgument(call));
    return Sd().sd_bus_message_append(call.Reply, "b",
                                      child != nullptr && child->Has(AccessibleState::Selected));
}

int SelectChild(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    const int index = AtspiInterface::IntArgument(call);
    // Only a verdict of Take lets the request through; any other verdict answers false.
    const bool can =
        VerdictOn(n, AccessibleRequestKind::SelectChild, index) == RequestVerdict::Take;
    // The selection is handed to the tree's Post rather than made here, so the boolean answer
    // tells whether the request was posted.
    if (can) call.Tree.Post(n, AccessibleRequestKind::SelectChild, index);
    return Sd().sd_bus_message_append(call.Reply, "b", can);
}

int NSelectedChildren(AtspiCall& call) {
    // Counts the same list of selected children that GetSelectedChild indexes into.
    return Sd().sd_bus_message_append(call.Reply, "i",
                                      static_cast<int>(call.Node->SelectedChildren().size()));
}

// One child is always selected: neither all nor none can be, nor can one be deselected.
constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", AtspiMethod<GetSelectedChild>, 0),
    SD_BUS_METHOD("IsChildSelected", "i", "b", AtspiMethod<IsChildSelected>, 0),
    SD_BUS_METHOD("SelectChild", "i", "b", AtspiMethod<SelectChild>, 0),
    SD_BUS_METHOD("SelectAll", "", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("ClearSelection", "", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("DeselectChild", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", AtspiGet<NSelectedChildren>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiSelection = {
    .Name = "org.a11y.atspi.Selection", .Has = Has, .Table = kTable};

}  // namespace spanly

// org.a11y.atspi.Selection, of the tables, lists and drop-down list boxes: the selected children,
// and a child that a client selects.
#include <cerrno>
#include <vector>

#include "platform/accessibility/RequestVerdict.h"
#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Only tables, lists and combo boxes have this interface; the application does not.
bool Has(const AccessibleNode* node) {
    if (node == nullptr) return false;
    const AccessibleRole role = node->Role();
    return role == AccessibleRole::Table || role == AccessibleRole::List ||
           role == AccessibleRole::ComboBox;
}

int Call(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    // The selected children are gathered once for each call, before the member is known.
    const std::vector<AccessibleNode*> selected = n.SelectedChildren();
    if (Is(m, "SelectAll") || Is(m, "ClearSelection")) {
        // One child is always selected: neither all nor none can be.
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    // Every remaining member reads a single index.
    int index = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
    if (r < 0) return r;
    // GetSelectedChild counts only the selected children, and an index out of range gives a null
    // reference. With [c3, c7] selected, index 1 gives c7.
    if (Is(m, "GetSelectedChild")) {
        const AccessibleNode* child = index >= 0 && index < static_cast<int>(selected.size())
                                          ? selected[static_cast<std::size_t>(index)]
                                          : nullptr;
        return tree.AppendReference(reply, child);
    }
    // The other members count all of the node's children, and the index goes to Child unchecked.
    const AccessibleNode* child = n.Child(index);
    if (Is(m, "IsChildSelected")) {
        return Sd().sd_bus_message_append(
            reply, "b", child != nullptr && child->Has(AccessibleState::Selected));
    }
    // VerdictOn decides whether SelectChild is taken; a taken request is posted to the tree, and
    // the reply tells the client whether it was taken.
    if (Is(m, "SelectChild")) {
        const bool can =
            VerdictOn(n, AccessibleRequestKind::SelectChild, index) == RequestVerdict::Take;
        if (can) tree.Post(n, AccessibleRequestKind::SelectChild, index);
        return Sd().sd_bus_message_append(reply, "b", can);
    }
    // Deselecting is never done, so both deselect members answer false.
    if (Is(m, "DeselectSelectedChild") || Is(m, "DeselectChild")) {
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

constexpr const char* kProperties[] = {"NSelectedChildren"};

// NSelectedChildren counts the same list that GetSelectedChild indexes into.
int Get(AtspiCall& call, const char* name) {
    if (Is(name, "NSelectedChildren")) {
        return Sd().sd_bus_message_append(call.Reply, "v", "i",
                                          static_cast<int>(call.Node->SelectedChildren().size()));
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiSelection = {.Name = "org.a11y.atspi.Selection",
                                        .Has = Has,
                                        .Call = Call,
                                        .Properties = kProperties,
                                        .Get = Get};

}  // namespace spanly

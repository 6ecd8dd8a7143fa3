// org.a11y.atspi.Action, of the nodes with actions: their names, descriptions and keys, and an
// action that a client does.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/accessibility/RequestVerdict.h"
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Offered only to a node with at least one action. The handlers below read call.Node without a
// null check, so they depend on being reached only for such nodes.
bool Has(const AccessibleNode* node) { return node != nullptr && !node->Actions().empty(); }

int GetActions(AtspiCall& call) {
    sd_bus_message* reply = call.Reply;
    int r = Sd().sd_bus_message_open_container(reply, 'a', "(sss)");
    // Each action goes out as its name, description and key binding, in the node's order.
    for (const AccessibleAction& action : call.Node->Actions()) {
        if (r >= 0) {
            r = Sd().sd_bus_message_append(reply, "(sss)", action.Name.c_str(),
                                           action.Description.c_str(), action.KeyBinding.c_str());
        }
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

// The index of the call's action, when the node has one there; -1 otherwise.
int ActionIndex(AtspiCall& call) {
    const int index = AtspiInterface::IntArgument(call);
    return index >= 0 && index < static_cast<int>(call.Node->Actions().size()) ? index : -1;
}

int DoAction(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    const int index = AtspiInterface::IntArgument(call);
    // The node's verdict decides: only a taken request is posted to the tree. The reply is true
    // exactly then, which says the request was taken, not that the action has run.
    const bool done = VerdictOn(n, AccessibleRequestKind::DoAction, index) == RequestVerdict::Take;
    if (done) call.Tree.Post(n, AccessibleRequestKind::DoAction, index);
    return Sd().sd_bus_message_append(call.Reply, "b", done);
}

// One text of the action at the call's index; an index of no action is refused.
int AppendActionText(AtspiCall& call, std::string AccessibleAction::*text) {
    const int index = ActionIndex(call);
    // -EINVAL makes the call fail instead of answering a text for an action that is not there:
    // index 3 on a node with 3 actions fails.
    if (index < 0) return -EINVAL;
    const AccessibleAction& action = call.Node->Actions()[static_cast<std::size_t>(index)];
    return Sd().sd_bus_message_append(call.Reply, "s", (action.*text).c_str());
}

int GetName(AtspiCall& call) { return AppendActionText(call, &AccessibleAction::Name); }

int GetDescription(AtspiCall& call) {
    return AppendActionText(call, &AccessibleAction::Description);
}

int GetKeyBinding(AtspiCall& call) { return AppendActionText(call, &AccessibleAction::KeyBinding); }

int NActions(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "i",
                                      static_cast<int>(call.Node->Actions().size()));
}

// GetLocalizedName shares GetName's handler, so the names are not localized separately.
constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetActions", "", "a(sss)", AtspiMethod<GetActions>, 0),
    SD_BUS_METHOD("DoAction", "i", "b", AtspiMethod<DoAction>, 0),
    SD_BUS_METHOD("GetName", "i", "s", AtspiMethod<GetName>, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", AtspiMethod<GetName>, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", AtspiMethod<GetDescription>, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", AtspiMethod<GetKeyBinding>, 0),
    SD_BUS_PROPERTY("NActions", "i", AtspiGet<NActions>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiAction = {.Name = "org.a11y.atspi.Action", .Has = Has, .Table = kTable};

}  // namespace spanly

// org.a11y.atspi.Action, of the nodes with actions: their names, descriptions and keys, and an
// action that a client does.
#include <cerrno>
#include <vector>

#include "platform/accessibility/RequestVerdict.h"
#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Only a node with at least one action has this interface; the application never does.
bool Has(const AccessibleNode* node) { return node != nullptr && !node->Actions().empty(); }

int Call(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const std::vector<AccessibleAction>& actions = n.Actions();
    // Lists each action as (name, description, key binding), in the node's order of actions.
    if (Is(m, "GetActions")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(sss)");
        for (const AccessibleAction& action : actions) {
            if (r >= 0) {
                r = Sd().sd_bus_message_append(reply, "(sss)", action.Name.c_str(),
                                               action.Description.c_str(),
                                               action.KeyBinding.c_str());
            }
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    // Every other member takes a single action index as its argument.
    int index = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
    if (r < 0) return r;
    const bool valid = index >= 0 && index < static_cast<int>(actions.size());
    // DoAction does not check the index against the action count here; VerdictOn decides whether
    // it is taken. A taken action is posted to the tree, and the reply tells the client whether it
    // was taken.
    if (Is(m, "DoAction")) {
        const bool done =
            VerdictOn(n, AccessibleRequestKind::DoAction, index) == RequestVerdict::Take;
        if (done) call.Tree.Post(n, AccessibleRequestKind::DoAction, index);
        return Sd().sd_bus_message_append(reply, "b", done);
    }
    // The remaining members read an action, so an index outside 0 to count-1 gives -EINVAL: with 2
    // actions, index 2 fails.
    if (!valid) return -EINVAL;
    const AccessibleAction& action = actions[static_cast<std::size_t>(index)];
    // The localized name is the same string as the name.
    if (Is(m, "GetName") || Is(m, "GetLocalizedName")) {
        return Sd().sd_bus_message_append(reply, "s", action.Name.c_str());
    }
    if (Is(m, "GetDescription"))
        return Sd().sd_bus_message_append(reply, "s", action.Description.c_str());
    if (Is(m, "GetKeyBinding"))
        return Sd().sd_bus_message_append(reply, "s", action.KeyBinding.c_str());
    return -ENOENT;
}

constexpr const char* kProperties[] = {"NActions"};

// NActions is the length of the node's action list.
int Get(AtspiCall& call, const char* name) {
    if (Is(name, "NActions")) {
        return Sd().sd_bus_message_append(call.Reply, "v", "i",
                                          static_cast<int>(call.Node->Actions().size()));
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiAction = {.Name = "org.a11y.atspi.Action",
                                     .Has = Has,
                                     .Call = Call,
                                     .Properties = kProperties,
                                     .Get = Get};

}  // namespace spanly

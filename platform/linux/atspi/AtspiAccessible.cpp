// org.a11y.atspi.Accessible, of every object: its role, states, interfaces, place in the tree,
// attributes and relations; its name, description, parent and child count.
#include <string>
#include <vector>

#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Every object offers this interface, the application root (a null node) included.
bool Has(const AccessibleNode*) { return true; }

int GetRole(AtspiCall& call) {
    // A null node is the application object at the root path, so it answers as the application.
    const AccessibleNode* n = call.Node;
    return Sd().sd_bus_message_append(
        call.Reply, "u", n != nullptr ? AtspiRoleOf(n->Role()) : kAtspiRoleApplication);
}

int GetRoleName(AtspiCall& call) {
    const AccessibleNode* n = call.Node;
    return Sd().sd_bus_message_append(call.Reply, "s",
                                      n != nullptr ? AtspiRoleName(n->Role()) : "application");
}

int GetState(AtspiCall& call) {
    // The 64 state bits go out as two 32-bit words, low word first: bits 0x100000002 give [2, 1].
    // The root has no state bits.
    const std::uint64_t bits = call.Node != nullptr ? AtspiStateBits(*call.Node) : 0;
    return Sd().sd_bus_message_append(call.Reply, "au", 2, static_cast<std::uint32_t>(bits),
                                      static_cast<std::uint32_t>(bits >> 32));
}

int GetInterfaces(AtspiCall& call) {
    sd_bus_message* reply = call.Reply;
    // Lists the name of each interface whose Has accepts the node. r keeps the first failure;
    // later appends are skipped and the array is closed only when everything succeeded, so that
    // negative code is what the call returns.
    int r = Sd().sd_bus_message_open_container(reply, 'a', "s");
    for (const AtspiInterface* interface : AtspiInterface::All()) {
        if (r >= 0 && interface->Has(call.Node)) {
            r = Sd().sd_bus_message_append(reply, "s", interface->Name);
        }
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int GetApplication(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "(so)", call.Tree.UniqueName().c_str(),
                                      AtspiTree::kRootPath);
}

int GetIndexInParent(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* n = call.Node;
    sd_bus_message* reply = call.Reply;
    if (n == nullptr) return Sd().sd_bus_message_append(reply, "i", -1);
    int index = n->IndexInParent();
    // A top-level node has no parent here, so its own index is replaced by its place among the
    // tree's top levels, or -1 when it is not among them. The root itself answers -1.
    if (n->Parent() == nullptr) {
        const std::vector<const AccessibleNode*> tops = tree.TopLevels();
        index = -1;
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (tops[i] == n) index = static_cast<int>(i);
        }
    }
    return Sd().sd_bus_message_append(reply, "i", index);
}

int GetChildren(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* n = call.Node;
    sd_bus_message* reply = call.Reply;
    int r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
    if (n != nullptr) {
        for (const AccessibleNode* child : n->Children()) {
            if (r >= 0) r = tree.AppendReference(reply, child);
        }
    } else {
        for (const AccessibleNode* top : tree.TopLevels()) {
            if (r >= 0) r = tree.AppendReference(reply, top);
        }
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int GetChildAtIndex(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* n = call.Node;
    const int index = AtspiInterface::IntArgument(call);
    const AccessibleNode* child = nullptr;
    if (n != nullptr) {
        child = n->Child(index);
    } else if (const auto tops = tree.TopLevels();
               index >= 0 && index < static_cast<int>(tops.size())) {
        child = tops[static_cast<std::size_t>(index)];
    }
    return tree.AppendReference(call.Reply, child);
}

int GetAttributes(AtspiCall& call) {
    const AccessibleNode* n = call.Node;
    sd_bus_message* reply = call.Reply;
    int r = Sd().sd_bus_message_open_container(reply, 'a', "{ss}");
    // Only a live region has attributes: both live and container-live carry its setting, and any
    // setting other than Off or Polite is sent as assertive. Every other node answers an empty
    // dictionary.
    if (r >= 0 && n != nullptr && n->Live() != AccessibleLive::Off) {
        const char* live = n->Live() == AccessibleLive::Polite ? "polite" : "assertive";
        r = Sd().sd_bus_message_append(reply, "{ss}", "live", live);
        if (r >= 0) r = Sd().sd_bus_message_append(reply, "{ss}", "container-live", live);
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int GetRelationSet(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* n = call.Node;
    sd_bus_message* reply = call.Reply;
    int r = Sd().sd_bus_message_open_container(reply, 'a', "(ua(so))");
    if (n != nullptr) {
        // Each relation is a struct of its kind and an array of references to its targets, found
        // by id. The inner array and then the struct are closed before the next relation, and the
        // outer array only when nothing failed.
        for (const AccessibleRelation& relation : n->Relations()) {
            if (r >= 0) r = Sd().sd_bus_message_open_container(reply, 'r', "ua(so)");
            if (r >= 0) r = Sd().sd_bus_message_append(reply, "u", AtspiRelationOf(relation.Kind));
            if (r >= 0) r = Sd().sd_bus_message_open_container(reply, 'a', "(so)");
            for (const AccessibleId target : relation.Targets) {
                if (r >= 0) r = tree.AppendReference(reply, AccessibleNode::Find(target));
            }
            if (r >= 0) r = Sd().sd_bus_message_close_container(reply);
            if (r >= 0) r = Sd().sd_bus_message_close_container(reply);
        }
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int Name(AtspiCall& call) {
    // The root is named after the application.
    const std::string text = call.Node != nullptr ? call.Node->Name() : call.Tree.ApplicationName();
    return Sd().sd_bus_message_append(call.Reply, "s", text.c_str());
}

int Description(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "s",
                                      call.Node != nullptr ? call.Node->Description().c_str() : "");
}

int Empty(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", ""); }

int ChildCount(AtspiCall& call) {
    const int count = call.Node != nullptr ? call.Node->ChildCount()
                                           : static_cast<int>(call.Tree.TopLevels().size());
    return Sd().sd_bus_message_append(call.Reply, "i", count);
}

int Parent(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* node = call.Node;
    // The root's parent is the desktop, a top-level node's parent is the application root, and any
    // other node's parent is its own.
    if (node == nullptr) return tree.AppendDesktop(call.Reply);
    if (node->Parent() != nullptr) return tree.AppendReference(call.Reply, node->Parent());
    return Sd().sd_bus_message_append(call.Reply, "(so)", tree.UniqueName().c_str(),
                                      AtspiTree::kRootPath);
}

// GetLocalizedRoleName shares GetRoleName's handler, so it answers the same text. Locale and
// AccessibleId are always empty.
constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetRole", "", "u", AtspiMethod<GetRole>, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", AtspiMethod<GetRoleName>, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", AtspiMethod<GetRoleName>, 0),
    SD_BUS_METHOD("GetState", "", "au", AtspiMethod<GetState>, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", AtspiMethod<GetInterfaces>, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", AtspiMethod<GetApplication>, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", AtspiMethod<GetIndexInParent>, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", AtspiMethod<GetChildren>, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", AtspiMethod<GetChildAtIndex>, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", AtspiMethod<GetAttributes>, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", AtspiMethod<GetRelationSet>, 0),
    SD_BUS_PROPERTY("Name", "s", AtspiGet<Name>, 0, 0),
    SD_BUS_PROPERTY("Description", "s", AtspiGet<Description>, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", AtspiGet<Parent>, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", AtspiGet<ChildCount>, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", AtspiGet<Empty>, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", AtspiGet<Empty>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

// Because Has accepts every node, GetInterfaces lists this interface for each object.
const AtspiInterface kAtspiAccessible = {
    .Name = "org.a11y.atspi.Accessible", .Has = Has, .Table = kTable};

}  // namespace spanly

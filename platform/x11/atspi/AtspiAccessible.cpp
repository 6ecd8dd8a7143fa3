// org.a11y.atspi.Accessible, of every object: its role, states, interfaces, place in the tree,
// attributes and relations; its name, description, parent and child count.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiRoles.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Every object has this interface, the application (a null node) included, so GetInterfaces lists
// it for each of them.
bool Has(const AccessibleNode*) { return true; }

// The 64 state bits go out as an array of two 32-bit words, low word first; the application has no
// states, so both words are zero. For example, bits 0x0000000100000002 give the array [2, 1].
int AppendStates(sd_bus_message* reply, const AccessibleNode* node) {
    const std::uint64_t bits = node != nullptr ? AtspiStateBits(*node) : 0;
    return Sd().sd_bus_message_append(reply, "au", 2, static_cast<std::uint32_t>(bits),
                                      static_cast<std::uint32_t>(bits >> 32));
}

// Lists, in the order of AtspiInterface::All, the name of each interface whose Has accepts this
// node. After the first failed append no more names are added, and the error is returned without
// closing the array.
int AppendInterfaces(sd_bus_message* reply, const AccessibleNode* node) {
    int r = Sd().sd_bus_message_open_container(reply, 'a', "s");
    for (const AtspiInterface* interface : AtspiInterface::All()) {
        if (r >= 0 && interface->Has(node)) {
            r = Sd().sd_bus_message_append(reply, "s", interface->Name);
        }
    }
    return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
}

int Call(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* n = call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    // Each branch answers one member and returns the result of its last append; a null node is the
    // application, which answers as the root of the tree.
    if (Is(m, "GetRole")) {
        return Sd().sd_bus_message_append(
            reply, "u", n != nullptr ? AtspiRoleOf(n->Role()) : kAtspiRoleApplication);
    }
    if (Is(m, "GetRoleName") || Is(m, "GetLocalizedRoleName")) {
        return Sd().sd_bus_message_append(reply, "s",
                                          n != nullptr ? AtspiRoleName(n->Role()) : "application");
    }
    if (Is(m, "GetState")) return AppendStates(reply, n);
    if (Is(m, "GetInterfaces")) return AppendInterfaces(reply, n);
    // Whatever node is asked, its application is the root object under this connection's unique
    // name.
    if (Is(m, "GetApplication")) {
        return Sd().sd_bus_message_append(reply, "(so)", tree.UniqueName().c_str(),
                                          AtspiTree::kRootPath);
    }
    // A node with a parent reports its own index. A top-level node reports its position among the
    // tree's top levels, or -1 if it is not among them: the second of three top-level windows
    // gives 1.
    if (Is(m, "GetIndexInParent")) {
        if (n == nullptr) return Sd().sd_bus_message_append(reply, "i", -1);
        int index = n->IndexInParent();
        if (n->Parent() == nullptr) {
            const std::vector<const AccessibleNode*> tops = tree.TopLevels();
            index = -1;
            for (std::size_t i = 0; i < tops.size(); ++i) {
                if (tops[i] == n) index = static_cast<int>(i);
            }
        }
        return Sd().sd_bus_message_append(reply, "i", index);
    }
    // The application's children are the tree's top levels. A failed append stops the rest, and
    // the array is closed only if every append succeeded.
    if (Is(m, "GetChildren")) {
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
    // For the application, an index outside the top levels leaves the child null. For a node, the
    // index goes to Child unchecked. Either way the result goes to AppendReference as it is.
    if (Is(m, "GetChildAtIndex")) {
        int index = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
        if (r < 0) return r;
        const AccessibleNode* child = nullptr;
        if (n != nullptr) {
            child = n->Child(index);
        } else if (const auto tops = tree.TopLevels();
                   index >= 0 && index < static_cast<int>(tops.size())) {
            child = tops[static_cast<std::size_t>(index)];
        }
        return tree.AppendReference(reply, child);
    }
    // Only a live region, polite or assertive, gets attributes, with the same level under both
    // "live" and "container-live". Other nodes and the application get an empty dictionary.
    if (Is(m, "GetAttributes")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "{ss}");
        if (r >= 0 && n != nullptr && n->Live() != AccessibleLive::Off) {
            const char* live = n->Live() == AccessibleLive::Polite ? "polite" : "assertive";
            r = Sd().sd_bus_message_append(reply, "{ss}", "live", live);
            if (r >= 0) r = Sd().sd_bus_message_append(reply, "{ss}", "container-live", live);
        }
        return r < 0 ? r : Sd().sd_bus_message_close_container(reply);
    }
    // Each relation is a struct of its AT-SPI2 kind and an array of target references. A target is
    // looked up by its id with AccessibleNode::Find, and whatever Find returns goes to
    // AppendReference.
    if (Is(m, "GetRelationSet")) {
        int r = Sd().sd_bus_message_open_container(reply, 'a', "(ua(so))");
        if (n != nullptr) {
            for (const AccessibleRelation& relation : n->Relations()) {
                if (r >= 0) r = Sd().sd_bus_message_open_container(reply, 'r', "ua(so)");
                if (r >= 0)
                    r = Sd().sd_bus_message_append(reply, "u", AtspiRelationOf(relation.Kind));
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
    // Any member not handled above gives -ENOENT, the interfaces' sign of a method they lack.
    return -ENOENT;
}

// The order in which GetAll lists the properties.
constexpr const char* kProperties[] = {"Name",       "Description", "Parent",
                                       "ChildCount", "Locale",      "AccessibleId"};

int Get(AtspiCall& call, const char* name) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode* node = call.Node;
    sd_bus_message* reply = call.Reply;
    // The application's name is taken from the tree.
    if (Is(name, "Name")) {
        const std::string text = node != nullptr ? node->Name() : tree.ApplicationName();
        return Sd().sd_bus_message_append(reply, "v", "s", text.c_str());
    }
    if (Is(name, "Description")) {
        return Sd().sd_bus_message_append(reply, "v", "s",
                                          node != nullptr ? node->Description().c_str() : "");
    }
    // Locale and AccessibleId are the empty string for every object.
    if (Is(name, "Locale") || Is(name, "AccessibleId")) {
        return Sd().sd_bus_message_append(reply, "v", "s", "");
    }
    // The application's child count is the number of top levels, which matches what GetChildren
    // lists for it.
    if (Is(name, "ChildCount")) {
        const int count =
            node != nullptr ? node->ChildCount() : static_cast<int>(tree.TopLevels().size());
        return Sd().sd_bus_message_append(reply, "v", "i", count);
    }
    // The application's parent is the desktop, and a node's parent is its parent node. A top-level
    // node's parent is the application object at the root path.
    if (Is(name, "Parent")) {
        int r = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
        if (r < 0) return r;
        if (node == nullptr) {
            r = tree.AppendDesktop(reply);
        } else if (node->Parent() != nullptr) {
            r = tree.AppendReference(reply, node->Parent());
        } else {
            r = Sd().sd_bus_message_append(reply, "(so)", tree.UniqueName().c_str(),
                                           AtspiTree::kRootPath);
        }
        if (r < 0) return r;
        return Sd().sd_bus_message_close_container(reply);
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiAccessible = {.Name = "org.a11y.atspi.Accessible",
                                         .Has = Has,
                                         .Call = Call,
                                         .Properties = kProperties,
                                         .Get = Get};

}  // namespace spanly

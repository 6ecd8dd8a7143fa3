/*
 * Answers calls on the announcement object, which has no node of its own. Only Properties Get of
 * the Accessible interface's properties is answered, along with the Accessible methods. Its name
 * is the tree's current announcement text, and its parent is the node of the announcement window.
 * It has no children, attributes or relations. A call on any other interface, or a Properties call
 * other than Get, gives -ENOENT.
 */
#include "platform/x11/atspi/AtspiAnnouncement.h"

#include <cerrno>

#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiRoles.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {

int AtspiAnswerAnnouncement(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const char* accessible = kAtspiAccessible.Name;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    const char* interface = nullptr;
    const char* name = nullptr;
    // A Properties call other than Get falls through to the interface check below and gives
    // -ENOENT.
    if (Is(call.Interface, kDBusProperties.Name) && Is(m, "Get")) {
        const int r = Sd().sd_bus_message_read(call.Message, "ss", &interface, &name);
        if (r < 0) return r;
        if (!Is(interface, accessible)) return -ENOENT;
        if (Is(name, "Name"))
            return Sd().sd_bus_message_append(reply, "v", "s", tree.Announcement().c_str());
        if (Is(name, "ChildCount")) return Sd().sd_bus_message_append(reply, "v", "i", 0);
        if (Is(name, "Parent")) {
            int r2 = Sd().sd_bus_message_open_container(reply, 'v', "(so)");
            if (r2 >= 0) {
                r2 = tree.AppendReference(reply, AccessibleNode::Find(tree.AnnouncementWindow()));
            }
            return r2 < 0 ? r2 : Sd().sd_bus_message_close_container(reply);
        }
        // Any other Accessible property, Description among them, is the empty string.
        return Sd().sd_bus_message_append(reply, "v", "s", "");
    }
    if (!Is(call.Interface, accessible)) return -ENOENT;
    if (Is(m, "GetRole")) return Sd().sd_bus_message_append(reply, "u", kAtspiRoleNotification);
    if (Is(m, "GetRoleName") || Is(m, "GetLocalizedRoleName")) {
        return Sd().sd_bus_message_append(reply, "s", "notification");
    }
    if (Is(m, "GetState")) {
        // The high word of the state set is zero, so all of the announcement's states lie in the
        // low 32 bits.
        return Sd().sd_bus_message_append(reply, "au", 2, AtspiAnnouncementStateBits(), 0u);
    }
    if (Is(m, "GetInterfaces")) return Sd().sd_bus_message_append(reply, "as", 1, accessible);
    if (Is(m, "GetApplication")) {
        return Sd().sd_bus_message_append(reply, "(so)", tree.UniqueName().c_str(),
                                          AtspiTree::kRootPath);
    }
    // Its index is -1 because it is not among its parent's children.
    if (Is(m, "GetIndexInParent")) return Sd().sd_bus_message_append(reply, "i", -1);
    if (Is(m, "GetChildren")) return Sd().sd_bus_message_append(reply, "a(so)", 0);
    if (Is(m, "GetAttributes")) return Sd().sd_bus_message_append(reply, "a{ss}", 0);
    if (Is(m, "GetRelationSet")) return Sd().sd_bus_message_append(reply, "a(ua(so))", 0);
    return -ENOENT;
}

}  // namespace spanly

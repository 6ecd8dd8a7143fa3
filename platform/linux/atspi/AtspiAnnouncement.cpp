/*
 * Answers the Accessible interface for the announcement object: a notification with no children,
 * attributes or relations. Its name is the tree's current announcement text, and its parent is the
 * node of the announcement window. No handler reads a node from the call; each answer comes from a
 * constant or from the tree. Because the tree is asked each time, the same object carries
 * whichever announcement is current.
 */
#include "platform/linux/atspi/AtspiAnnouncement.h"

#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

int GetRole(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "u", kAtspiRoleNotification);
}

int GetRoleName(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "s", "notification");
}

int GetState(AtspiCall& call) {
    // Only the low word of the two state words carries bits; the high word is 0.
    return Sd().sd_bus_message_append(call.Reply, "au", 2, AtspiAnnouncementStateBits(), 0u);
}

int GetInterfaces(AtspiCall& call) {
    // A one-element array: Accessible is the only interface listed for the announcement.
    return Sd().sd_bus_message_append(call.Reply, "as", 1, kAtspiAccessible.Name);
}

int GetApplication(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "(so)", call.Tree.UniqueName().c_str(),
                                      AtspiTree::kRootPath);
}

// -1, because it is not counted among its parent's children.
int GetIndexInParent(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "i", -1); }

// The empty containers are appended with an element count of 0.
int GetChildren(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "a(so)", 0); }

int GetAttributes(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "a{ss}", 0); }

int GetRelationSet(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "a(ua(so))", 0);
}

int Name(AtspiCall& call) {
    // The text is read from the tree on each property read, so it follows the latest announcement.
    return Sd().sd_bus_message_append(call.Reply, "s", call.Tree.Announcement().c_str());
}

int Empty(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", ""); }

int Parent(AtspiCall& call) {
    // The window is looked up by id on each read, so the parent follows the tree's current
    // announcement window.
    return call.Tree.AppendReference(call.Reply,
                                     AccessibleNode::Find(call.Tree.AnnouncementWindow()));
}

int ChildCount(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "i", 0); }

}  // namespace

const sd_bus_vtable kAtspiAnnouncementTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetRole", "", "u", AtspiMethod<GetRole>, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", AtspiMethod<GetRoleName>, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", AtspiMethod<GetRoleName>, 0),
    SD_BUS_METHOD("GetState", "", "au", AtspiMethod<GetState>, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", AtspiMethod<GetInterfaces>, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", AtspiMethod<GetApplication>, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", AtspiMethod<GetIndexInParent>, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", AtspiMethod<GetChildren>, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", AtspiMethod<GetAttributes>, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", AtspiMethod<GetRelationSet>, 0),
    SD_BUS_PROPERTY("Name", "s", AtspiGet<Name>, 0, 0),
    SD_BUS_PROPERTY("Description", "s", AtspiGet<Empty>, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", AtspiGet<Parent>, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", AtspiGet<ChildCount>, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", AtspiGet<Empty>, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", AtspiGet<Empty>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace spanly

/*
 * Puts each AT-SPI2 interface table on the bus as a fallback under /org/a11y/atspi/accessible,
 * with FindObject deciding for each path and interface whether an object answers. Fixed tables are
 * added for the announcement and an empty cache. Paths and node ids convert both ways through
 * PathOf and NodeOfPath. The window roots from ExposeTree give the application its children, and
 * the unique name and the desktop from SetDesktop fill the (so) references in replies. Bounds are
 * converted through the Host, and change requests become Messages posted to the Host's queue.
 */
#include "platform/linux/atspi/AtspiTree.h"

#include <cstring>
#include <utility>

#include "platform/linux/atspi/AtspiAnnouncement.h"
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// The trailing slash lets PathOf append the decimal id, so id 42 becomes ".../accessible/42".
constexpr const char* kPrefix = "/org/a11y/atspi/accessible/";
// Where the nodes' and the application's tables are: every object below it.
constexpr const char* kObjects = "/org/a11y/atspi/accessible";
constexpr const char* kCachePath = "/org/a11y/atspi/cache";

// The objects are read as they are asked for: the cache starts empty.
int GetItems(AtspiCall& call) {
    // An array count of 0 sends an empty array.
    return Sd().sd_bus_message_append(call.Reply, "a((so)(so)(so)iiassusau)", 0);
}

constexpr sd_bus_vtable kCacheTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", AtspiMethod<GetItems>, 0),
    SD_BUS_VTABLE_END};

// The methods of the standard interfaces that sd-bus answers itself on every object, with the
// arguments each takes. sd-bus checks the introspection's arguments, and the value's type of a
// property's Set; these it would take with more arguments (or, for the peer's, with any).
struct StandardMethod {
    const char* Interface;
    const char* Member;
    const char* Signature;
};
constexpr StandardMethod kStandardMethods[] = {
    {"org.freedesktop.DBus.Properties", "Get", "ss"},
    {"org.freedesktop.DBus.Properties", "GetAll", "s"},
    {"org.freedesktop.DBus.Properties", "Set", "ssv"},
    {"org.freedesktop.DBus.Peer", "Ping", ""},
    {"org.freedesktop.DBus.Peer", "GetMachineId", ""},
};

}  // namespace

void AtspiTree::ExposeTree(WindowId window, AccessibleNode* root) {
    if (root != nullptr) {
        // There is one root per window: exposing again replaces it, and a null root removes the
        // window.
        roots_[window] = root->Id();
    } else {
        roots_.erase(window);
    }
}

bool AtspiTree::Attach(sd_bus* bus, const char* uniqueName) {
    bus_ = bus;
    // A null name is stored as "", so references still carry a string.
    uniqueName_ = uniqueName != nullptr ? uniqueName : "";
    // The tables' slots belong to the bus, and go when it is closed.
    int r = 0;
    for (const AtspiInterface* interface : AtspiInterface::All()) {
        if (r >= 0) {
            // The fallback at kObjects covers every path below it, and FindObject filters them.
            // The first failure stops the remaining registrations, and r carries its error.
            r = Sd().sd_bus_add_fallback_vtable(bus, nullptr, kObjects, interface->Name,
                                                interface->Table, &AtspiTree::FindObject, this);
        }
    }
    if (r >= 0) {
        r = Sd().sd_bus_add_object_vtable(bus, nullptr, kAnnouncementPath, kAtspiAccessible.Name,
                                          kAtspiAnnouncementTable, this);
    }
    if (r >= 0) {
        r = Sd().sd_bus_add_object_vtable(bus, nullptr, kCachePath, "org.a11y.atspi.Cache",
                                          kCacheTable, this);
    }
    return r >= 0;
}

void AtspiTree::Detach() {
    bus_ = nullptr;
    uniqueName_.clear();
    desktopName_.clear();
    // With desktopName_ empty, Embedded() is false until SetDesktop runs again.
    desktopPath_ = kNullPath;
}

void AtspiTree::SetAnnouncement(std::string text, AccessibleId window) {
    announcement_ = std::move(text);
    announcementWindow_ = window;
}

void AtspiTree::SetDesktop(const char* name, const char* path) {
    desktopName_ = name;
    desktopPath_ = path;
}

std::string AtspiTree::PathOf(AccessibleId id) { return kPrefix + std::to_string(id); }

// Ids are decimal without leading zeros, so that each node has exactly one path.
AccessibleNode* AtspiTree::NodeOfPath(const char* path) {
    const std::size_t prefix = std::strlen(kPrefix);
    if (path == nullptr || std::strncmp(path, kPrefix, prefix) != 0) return nullptr;
    const char* digits = path + prefix;
    // This rejects "0", "007", an empty id and ".../root", whose first character is not a digit.
    if (*digits < '1' || *digits > '9') return nullptr;
    std::uint64_t id = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        // The check before each multiply keeps id within 32 bits plus one digit. "4294967295"
        // passes, while "4294967296" gets through the loop and is refused by the final check.
        if (*p < '0' || *p > '9' || id > 0xffffffffu / 10) return nullptr;
        id = id * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (id > 0xffffffffu) return nullptr;
    AccessibleNode* node = AccessibleNode::Find(static_cast<AccessibleId>(id));
    // A node that has left every exposed tree is gone for the clients too.
    return node != nullptr && node->Window() != kNoWindow ? node : nullptr;
}

int AtspiTree::AppendReference(sd_bus_message* message, const AccessibleNode* node) const {
    // A null node becomes kNullPath, still paired with the program's unique name.
    const std::string path = node != nullptr ? PathOf(node->Id()) : std::string(kNullPath);
    return Sd().sd_bus_message_append(message, "(so)", uniqueName_.c_str(), path.c_str());
}

int AtspiTree::AppendDesktop(sd_bus_message* message) const {
    // Before SetDesktop this sends "" with kNullPath.
    return Sd().sd_bus_message_append(message, "(so)", desktopName_.c_str(), desktopPath_.c_str());
}

std::vector<const AccessibleNode*> AtspiTree::TopLevels() const {
    std::vector<const AccessibleNode*> result;
    for (const auto& [window, id] : roots_) {
        const AccessibleNode* root = AccessibleNode::Find(id);
        // Roots whose node is gone, and roots nested under a parent, are skipped. The order
        // follows WindowId through the map.
        if (root != nullptr && root->Parent() == nullptr) result.push_back(root);
    }
    return result;
}

int AtspiTree::RefuseMalformedCall(sd_bus_message* call) {
    for (const StandardMethod& method : kStandardMethods) {
        // Only the first entry that matches the call's interface and member decides.
        if (Sd().sd_bus_message_is_method_call(call, method.Interface, method.Member) <= 0) {
            continue;
        }
        if (Is(Sd().sd_bus_message_get_signature(call, 1), method.Signature)) return 0;
        Sd().sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.InvalidArgs",
                                        "Invalid arguments '%s' to call %s.%s(), expecting '%s'",
                                        Sd().sd_bus_message_get_signature(call, 1),
                                        method.Interface, method.Member, method.Signature);
        // 1 means the InvalidArgs error has been sent and the caller must not process the call
        // further.
        return 1;
    }
    return 0;
}

int AtspiTree::FindObject(sd_bus*, const char* path, const char* interface, void* tree,
                          void** found, sd_bus_error*) {
    const AccessibleNode* node = NodeOfPath(path);
    // Any path that names no node, other than the root path, has no object. The root reaches each
    // Has as null.
    if (node == nullptr && !Is(path, kRootPath)) return 0;
    const AtspiInterface* of = AtspiInterface::Find(interface);
    if (of == nullptr || !of->Has(node)) return 0;
    *found = tree;
    return 1;
}

Rect AtspiTree::ScreenBounds(const AccessibleNode& node) const {
    const Rect& b = node.Bounds();
    // Only the origin is mapped from the node's window to the screen; the width and height stay as
    // they are.
    const Point origin = host_.ClientToScreen(node.Window(), {b.Left, b.Top});
    return Rect::FromBounds(origin.X, origin.Y, b.Width(), b.Height());
}

Rect AtspiTree::BoundsIn(const AccessibleNode& node, std::uint32_t coordinateType) const {
    if (coordinateType == kCoordScreen) return ScreenBounds(node);
    if (coordinateType == kCoordWindow) return node.Bounds();
    // Relative to the parent, wherever that is drawn.
    const Rect screen = ScreenBounds(node);
    if (node.Parent() == nullptr) return screen;
    const Rect parent = ScreenBounds(*node.Parent());
    return screen.Offset(-parent.Left, -parent.Top);
}

void AtspiTree::Post(const AccessibleNode& node, AccessibleRequestKind kind, int index,
                     double value) const {
    // The message is addressed to the node's window. Index and value default to -1 and 0 when the
    // request has neither.
    Message m = Message::For(node.Window(), MessageKind::AccessibilityRequest);
    m.Request.Kind = kind;
    m.Request.Node = node.Id();
    m.Request.Index = index;
    m.Request.Value = value;
    host_.PostRequest(m);
}

}  // namespace spanly

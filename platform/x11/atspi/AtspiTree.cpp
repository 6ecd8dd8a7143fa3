/*
 * Routes AT-SPI method calls to the accessible node that their object path names, and turns the
 * results into replies or D-Bus errors. HandleCall answers the cache's GetItems itself with an
 * empty list, resolves other paths under the accessible prefix to a live node, and hands the call
 * on. The announcement path goes to AtspiAnswerAnnouncement and everything else to Dispatch, which
 * picks the interface by name. roots_ maps each exposed window to its root id, and the unique name
 * from Attach is the bus name in each reference written. BoundsIn converts bounds for the
 * interfaces, and Post hands client requests to the host as window messages.
 */
#include "platform/x11/atspi/AtspiTree.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/x11/atspi/AtspiAnnouncement.h"
#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// PathOf and NodeOfPath share this prefix, so a node's path is the prefix plus its decimal id.
constexpr const char* kPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
constexpr const char* kFailed = "org.freedesktop.DBus.Error.Failed";

// The node a path names: none for the root and for a path of no node (gone, or never one).
// Ids are decimal without leading zeros, so that each node has exactly one path.
AccessibleNode* NodeOfPath(const char* path) {
    const std::size_t prefix = std::strlen(kPrefix);
    if (std::strncmp(path, kPrefix, prefix) != 0) return nullptr;
    const char* digits = path + prefix;
    // A first digit of 1 to 9 rejects an empty id, id 0 and leading zeros: ".../07" names nothing,
    // so 7 has the single path ".../7".
    if (*digits < '1' || *digits > '9') return nullptr;
    std::uint64_t id = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        // Once id passes 429496729, another digit must exceed 32 bits, so parsing stops.
        // "4294967296" passes this check and is then rejected below as above 0xffffffff.
        if (*p < '0' || *p > '9' || id > 0xffffffffu / 10) return nullptr;
        id = id * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (id > 0xffffffffu) return nullptr;
    AccessibleNode* node = AccessibleNode::Find(static_cast<AccessibleId>(id));
    // A node that has left every exposed tree is gone for the clients too.
    return node != nullptr && node->Window() != kNoWindow ? node : nullptr;
}

}  // namespace

// A null root withdraws the window's tree, and any other root replaces its entry.
void AtspiTree::ExposeTree(WindowId window, AccessibleNode* root) {
    if (root != nullptr) {
        roots_[window] = root->Id();
    } else {
        roots_.erase(window);
    }
}

void AtspiTree::Attach(sd_bus* bus, const char* uniqueName) {
    bus_ = bus;
    uniqueName_ = uniqueName != nullptr ? uniqueName : "";
}

// The desktop falls back to the null path, so the application's parent is null until SetDesktop is
// called again.
void AtspiTree::Detach() {
    bus_ = nullptr;
    uniqueName_.clear();
    desktopName_.clear();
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

// Id 42 gives ".../accessible/42", which NodeOfPath maps back to the node while it is still in a
// window.
std::string AtspiTree::PathOf(AccessibleId id) { return kPrefix + std::to_string(id); }

int AtspiTree::AppendReference(sd_bus_message* message, const AccessibleNode* node) const {
    // A null node is written as this application's name with the null path.
    const std::string path = node != nullptr ? PathOf(node->Id()) : std::string(kNullPath);
    return Sd().sd_bus_message_append(message, "(so)", uniqueName_.c_str(), path.c_str());
}

int AtspiTree::AppendDesktop(sd_bus_message* message) const {
    return Sd().sd_bus_message_append(message, "(so)", desktopName_.c_str(), desktopPath_.c_str());
}

std::vector<const AccessibleNode*> AtspiTree::TopLevels() const {
    std::vector<const AccessibleNode*> result;
    // Only roots that still exist and have no parent count; the entries of roots that are gone
    // stay in roots_.
    for (const auto& [window, id] : roots_) {
        const AccessibleNode* root = AccessibleNode::Find(id);
        if (root != nullptr && root->Parent() == nullptr) result.push_back(root);
    }
    return result;
}

int AtspiTree::HandleCall(sd_bus_message* message) {
    // Signals and replies return 0, so that other handlers can take them.
    if (!Sd().sd_bus_message_is_method_call(message, nullptr, nullptr)) return 0;
    const char* path = Sd().sd_bus_message_get_path(message);
    AtspiCall call{message,
                   Sd().sd_bus_message_get_interface(message),
                   Sd().sd_bus_message_get_member(message),
                   nullptr,
                   nullptr,
                   *this};
    if (path == nullptr || call.Member == nullptr) return 0;
    // The cache path lies outside the prefix, so it is checked before the prefix test. The reply
    // is unref'd whether or not it was sent, and sd_bus_message_unref accepts null.
    if (Is(path, "/org/a11y/atspi/cache") && Is(call.Member, "GetItems")) {
        // The objects are read as they are asked for: the cache starts empty.
        if (Sd().sd_bus_message_new_method_return(message, &call.Reply) >= 0 &&
            Sd().sd_bus_message_append(call.Reply, "a((so)(so)(so)iiassusau)", 0) >= 0) {
            Sd().sd_bus_send(nullptr, call.Reply, nullptr);
        }
        Sd().sd_bus_message_unref(call.Reply);
        return 1;
    }
    if (std::strncmp(path, kPrefix, std::strlen(kPrefix)) != 0) return 0;
    const bool announcement = Is(path, kAnnouncementPath);
    // The root and announcement paths leave call.Node null; any other path must name a live node.
    if (!Is(path, kRootPath) && !announcement) {
        call.Node = NodeOfPath(path);
        if (call.Node == nullptr) {
            Sd().sd_bus_reply_method_errorf(message, kUnknownObject, "No such object: %s", path);
            return 1;
        }
    }
    // The reply is created before any handler runs, because the handlers append to call.Reply.
    const int r = Sd().sd_bus_message_new_method_return(message, &call.Reply) < 0 ? -ENOMEM
                  : announcement ? AtspiAnswerAnnouncement(call)
                                 : Dispatch(call);
    // Results map as follows: zero or above sends the filled reply, -ENOENT gives UnknownMethod,
    // -EACCES gives Failed, and any other negative gives InvalidArgs.
    if (r >= 0) {
        Sd().sd_bus_send(nullptr, call.Reply, nullptr);
    } else if (r == -ENOENT) {
        Sd().sd_bus_reply_method_errorf(message, kUnknownMethod, "No method %s.%s on this object",
                                        call.Interface != nullptr ? call.Interface : "",
                                        call.Member);
    } else if (r == -EACCES) {
        // As input to a disabled control or to a window behind a box, it would not be carried
        // out.
        Sd().sd_bus_reply_method_errorf(message, kFailed,
                                        "%s is refused now: the object is "
                                        "disabled or behind a box",
                                        call.Member);
    } else {
        Sd().sd_bus_reply_method_errorf(message, kInvalidArgs, "Invalid arguments for %s",
                                        call.Member);
    }
    // The reply is released on every path after it is created, whether sent or not.
    Sd().sd_bus_message_unref(call.Reply);
    return 1;
}

// The interface the call names, if the object has it, answers it.
int AtspiTree::Dispatch(AtspiCall& call) {
    const AtspiInterface* interface = AtspiInterface::Find(call.Interface);
    // An unknown interface, one without Call (Value has none), or a node the interface does not
    // cover all give -ENOENT.
    if (interface == nullptr || interface->Call == nullptr || !interface->Has(call.Node)) {
        return -ENOENT;
    }
    return interface->Call(call);
}

Rect AtspiTree::ScreenBounds(const AccessibleNode& node) const {
    const Rect& b = node.Bounds();
    // Only the corner is translated by the host; width and height stay as they are.
    const Point origin = host_.ClientToScreen(node.Window(), {b.Left, b.Top});
    return Rect::FromBounds(origin.X, origin.Y, b.Width(), b.Height());
}

Rect AtspiTree::BoundsIn(const AccessibleNode& node, std::uint32_t coordinateType) const {
    // Besides screen and window, any other type is parent-relative. A node at screen (150, 80)
    // under a parent at (100, 50) gives (50, 30).
    if (coordinateType == kCoordScreen) return ScreenBounds(node);
    if (coordinateType == kCoordWindow) return node.Bounds();
    // Relative to the parent, wherever that is drawn.
    const Rect screen = ScreenBounds(node);
    // A node without a parent is given in screen coordinates.
    if (node.Parent() == nullptr) return screen;
    const Rect parent = ScreenBounds(*node.Parent());
    return screen.Offset(-parent.Left, -parent.Top);
}

void AtspiTree::Post(const AccessibleNode& node, AccessibleRequestKind kind, int index,
                     double value) const {
    // The request is packed into an AccessibilityRequest message for the node's window and handed
    // to the host; nothing changes on the node here.
    Message m = Message::For(node.Window(), MessageKind::AccessibilityRequest);
    m.Request.Kind = kind;
    m.Request.Node = node.Id();
    m.Request.Index = index;
    m.Request.Value = value;
    host_.PostRequest(m);
}

}  // namespace spanly

// org.a11y.atspi.Component, of every node: its extents in the clients' coordinate types, the
// deepest child under a point, its layer, and the focus a client asks for.
#include <cerrno>
#include <cstdint>

#include "platform/accessibility/AccessibleHitTest.h"
#include "platform/accessibility/RequestVerdict.h"
#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// The layer numbers that GetLayer reports: widget, popup and window.
constexpr std::uint32_t kLayerWidget = 3;
constexpr std::uint32_t kLayerPopup = 5;
constexpr std::uint32_t kLayerWindow = 7;

// Every node has this interface, but the application does not.
bool Has(const AccessibleNode* node) { return node != nullptr; }

int Call(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode& n = *call.Node;
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    std::uint32_t type = 0;
    // The coordinate type must be 0, 1 or 2, and a larger one gives -EINVAL. BoundsIn gives the
    // node's bounds in that type. GetPosition sends only left and top, while GetExtents also sends
    // width and height.
    if (Is(m, "GetExtents") || Is(m, "GetPosition")) {
        const int r = Sd().sd_bus_message_read(call.Message, "u", &type);
        if (r < 0) return r;
        if (type > 2) return -EINVAL;
        const Rect b = tree.BoundsIn(n, type);
        return Is(m, "GetPosition") ? Sd().sd_bus_message_append(reply, "ii", b.Left, b.Top)
                                    : Sd().sd_bus_message_append(reply, "(iiii)", b.Left, b.Top,
                                                                 b.Width(), b.Height());
    }
    // GetSize takes no coordinate type and reads the size from the node's own Bounds.
    if (Is(m, "GetSize")) {
        return Sd().sd_bus_message_append(reply, "ii", n.Bounds().Width(), n.Bounds().Height());
    }
    // Both members read x, y and a coordinate type, and that type is checked the same way as for
    // GetExtents.
    if (Is(m, "Contains") || Is(m, "GetAccessibleAtPoint")) {
        int x = 0;
        int y = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "iiu", &x, &y, &type);
        if (r < 0) return r;
        if (type > 2) return -EINVAL;
        if (Is(m, "Contains")) {
            return Sd().sd_bus_message_append(reply, "b", tree.BoundsIn(n, type).Contains({x, y}));
        }
        // The point in the window's client coordinates; a point on no child of the node is
        // none, as the clients descend until they find none.
        const Rect own = tree.BoundsIn(n, type);
        // The point is moved out of the client's type and into the node's own frame: subtract the
        // node's origin in that type, then add its own origin. For example, a node at (100,50) in
        // the client's type and at (10,5) on its own, with the point (130,70), gives (40,25).
        const AccessibleNode* hit =
            NodeAt(n, {x - own.Left + n.Bounds().Left, y - own.Top + n.Bounds().Top});
        // If NodeAt returns the node itself, no child lies under the point, so the reply is a null
        // reference.
        return tree.AppendReference(reply, hit != &n ? hit : nullptr);
    }
    // A node with no parent is on the window layer, and a list is on the popup layer. Every other
    // node is on the widget layer.
    if (Is(m, "GetLayer")) {
        const bool root = n.Parent() == nullptr;
        return Sd().sd_bus_message_append(reply, "u",
                                          root                               ? kLayerWindow
                                          : n.Role() == AccessibleRole::List ? kLayerPopup
                                                                             : kLayerWidget);
    }
    if (Is(m, "GetMDIZOrder")) return Sd().sd_bus_message_append(reply, "n", std::int16_t{0});
    if (Is(m, "GetAlpha")) return Sd().sd_bus_message_append(reply, "d", 1.0);
    // VerdictOn decides whether GrabFocus is taken; a taken request is posted to the tree, and the
    // reply tells the client whether it was taken.
    if (Is(m, "GrabFocus")) {
        const bool can = VerdictOn(n, AccessibleRequestKind::GrabFocus) == RequestVerdict::Take;
        if (can) tree.Post(n, AccessibleRequestKind::GrabFocus);
        return Sd().sd_bus_message_append(reply, "b", can);
    }
    if (Is(m, "SetExtents") || Is(m, "SetPosition") || Is(m, "SetSize") || Is(m, "ScrollTo") ||
        Is(m, "ScrollToPoint")) {
        // Nothing of the window moves for a client.
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiComponent = {
    .Name = "org.a11y.atspi.Component", .Has = Has, .Call = Call};

}  // namespace spanly

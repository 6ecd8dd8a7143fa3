// org.a11y.atspi.Component, of every node: its extents in the clients' coordinate types, the
// deepest child under a point, its layer, and the focus a client asks for.
#include <cerrno>
#include <cstdint>

#include "platform/accessibility/AccessibleHitTest.h"
#include "platform/accessibility/RequestVerdict.h"
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

constexpr std::uint32_t kLayerWidget = 3;
constexpr std::uint32_t kLayerPopup = 5;
constexpr std::uint32_t kLayerWindow = 7;

bool Has(const AccessibleNode* node) { return node != nullptr; }

// The node's bounds in the call's coordinate type; false for a type that is none.
bool ReadBounds(AtspiCall& call, Rect& bounds) {
    std::uint32_t type = 0;
    if (Sd().sd_bus_message_read(call.Message, "u", &type) < 0 || type > 2) return false;
    bounds = call.Tree.BoundsIn(*call.Node, type);
    return true;
}

int GetExtents(AtspiCall& call) {
    Rect b;
    if (!ReadBounds(call, b)) return -EINVAL;
    return Sd().sd_bus_message_append(call.Reply, "(iiii)", b.Left, b.Top, b.Width(), b.Height());
}

int GetPosition(AtspiCall& call) {
    Rect b;
    if (!ReadBounds(call, b)) return -EINVAL;
    return Sd().sd_bus_message_append(call.Reply, "ii", b.Left, b.Top);
}

int GetSize(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    return Sd().sd_bus_message_append(call.Reply, "ii", n.Bounds().Width(), n.Bounds().Height());
}

// The point that the call asks about and the coordinates it is in; -EINVAL for coordinates that
// AT-SPI2 does not have.
int ReadPoint(AtspiCall& call, Point& point, std::uint32_t& type) {
    const int r = Sd().sd_bus_message_read(call.Message, "iiu", &point.X, &point.Y, &type);
    if (r < 0) return r;
    return type > 2 ? -EINVAL : 0;
}

int Contains(AtspiCall& call) {
    Point at;
    std::uint32_t type = 0;
    if (const int r = ReadPoint(call, at, type); r < 0) return r;
    return Sd().sd_bus_message_append(call.Reply, "b",
                                      call.Tree.BoundsIn(*call.Node, type).Contains(at));
}

int GetAccessibleAtPoint(AtspiCall& call) {
    const AtspiTree& tree = call.Tree;
    const AccessibleNode& n = *call.Node;
    Point at;
    std::uint32_t type = 0;
    if (const int r = ReadPoint(call, at, type); r < 0) return r;
    // The point in the window's client coordinates; a point on no child of the node is
    // none, as the clients descend until they find none.
    const Rect own = tree.BoundsIn(n, type);
    const AccessibleNode* hit =
        NodeAt(n, {at.X - own.Left + n.Bounds().Left, at.Y - own.Top + n.Bounds().Top});
    return tree.AppendReference(call.Reply, hit != &n ? hit : nullptr);
}

int GetLayer(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    const bool root = n.Parent() == nullptr;
    return Sd().sd_bus_message_append(call.Reply, "u",
                                      root                               ? kLayerWindow
                                      : n.Role() == AccessibleRole::List ? kLayerPopup
                                                                         : kLayerWidget);
}

int GetMDIZOrder(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "n", std::int16_t{0});
}

int GetAlpha(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "d", 1.0); }

int GrabFocus(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    const bool can = VerdictOn(n, AccessibleRequestKind::GrabFocus) == RequestVerdict::Take;
    if (can) call.Tree.Post(n, AccessibleRequestKind::GrabFocus);
    return Sd().sd_bus_message_append(call.Reply, "b", can);
}

// Nothing of the window moves for a client: its extents are not set, nor is it scrolled.
constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", AtspiMethod<GetExtents>, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", AtspiMethod<GetPosition>, 0),
    SD_BUS_METHOD("GetSize", "", "ii", AtspiMethod<GetSize>, 0),
    SD_BUS_METHOD("Contains", "iiu", "b", AtspiMethod<Contains>, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", AtspiMethod<GetAccessibleAtPoint>, 0),
    SD_BUS_METHOD("GetLayer", "", "u", AtspiMethod<GetLayer>, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", AtspiMethod<GetMDIZOrder>, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", AtspiMethod<GetAlpha>, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", AtspiMethod<GrabFocus>, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiComponent = {
    .Name = "org.a11y.atspi.Component", .Has = Has, .Table = kTable};

}  // namespace spanly

// Which node a client finds under a point: what the user sees there. Where children overlap, the
// one painted last lies on top, so each level takes the last child that holds the point. The
// point is in the client coordinates of the node's window; a bridge converts a client's screen or
// window coordinates into them.
#pragma once

#include "platform/Geometry.h"
#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

// The deepest shown node of the node's own window under the point: the node itself when none of
// its children holds it, null when the point lies outside the node.
const AccessibleNode* NodeAt(const AccessibleNode& node, Point point);

}  // namespace spanly

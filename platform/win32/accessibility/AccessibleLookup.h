// Finding nodes in a window's accessibility tree as the system's clients ask for them: the
// children a client sees, a sibling, and whether one node lies inside another.
#pragma once

#include <vector>

#include "platform/accessibility/AccessibleNode.h"

namespace spanly::accessible {

// The node's children in its own window's tree: an open list is the root of a window of its
// own and is reached through that window, not through its drop-down list box.
std::vector<AccessibleNode*> VisibleChildren(const AccessibleNode& node);
// The child `offset` places after (negative: before) the node among its parent's visible
// children; null past either end or for a root.
AccessibleNode* Sibling(const AccessibleNode& node, int offset);
// Whether the node is `ancestor` or lies inside it in the same window's tree.
bool IsInside(const AccessibleNode& node, const AccessibleNode& ancestor);
// The name a client reads: the node's name, or the text it shows when it has none.
const std::string& ReadableName(const AccessibleNode& node);
// A text whose changes are announced wherever the focus is, as the counts.
bool IsLiveRegion(const AccessibleNode& node);

}  // namespace spanly::accessible

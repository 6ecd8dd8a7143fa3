/*
 * Finds the deepest shown node under a point by descending one level at a time, taking at each
 * level the last child that holds the point.
 */
#include "platform/accessibility/AccessibleHitTest.h"

namespace spanly {

const AccessibleNode* NodeAt(const AccessibleNode& node, Point point) {
    if (!node.Bounds().Contains(point)) return nullptr;
    const AccessibleNode* found = &node;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const std::vector<AccessibleNode*>& children = found->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const AccessibleNode& child = **it;
            // An open list is a window of its own, found through that window.
            if (child.Window() != node.Window() || !child.Has(AccessibleState::Showing)) continue;
            if (!child.Bounds().Contains(point)) continue;
            found = &child;
            deeper = true;
            break;
        }
    }
    return found;
}

}  // namespace spanly

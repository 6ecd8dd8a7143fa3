/*
 * Walks a window's accessibility tree the way clients of the system see it, never crossing into a
 * node of another window. It answers which children are visible, which sibling lies at an offset,
 * whether one node is inside another, and which name and live state a client reads.
 */
#include "platform/win32/accessibility/AccessibleLookup.h"

#include <algorithm>

namespace spanly::accessible {

std::vector<AccessibleNode*> VisibleChildren(const AccessibleNode& node) {
    std::vector<AccessibleNode*> children;
    for (AccessibleNode* child : node.Children()) {
        // A child in another window is the root of that window's tree, so it is reached through
        // that window and left out here.
        if (child->Window() == node.Window()) children.push_back(child);
    }
    return children;
}

AccessibleNode* Sibling(const AccessibleNode& node, int offset) {
    const AccessibleNode* parent = node.Parent();
    // A root's parent, if it has one, belongs to another window, so a root has no sibling.
    if (parent == nullptr || parent->Window() != node.Window()) return nullptr;
    const std::vector<AccessibleNode*> siblings = VisibleChildren(*parent);
    const auto at = std::find(siblings.begin(), siblings.end(), &node);
    // Example: the node at place 2 with offset -3 gives index -1, which returns null.
    const auto index = (at - siblings.begin()) + offset;
    // The end check comes first, so a node missing from its parent's visible children gives null
    // whatever the offset.
    if (at == siblings.end() || index < 0 || index >= static_cast<long>(siblings.size())) {
        return nullptr;
    }
    return siblings[static_cast<std::size_t>(index)];
}

bool IsInside(const AccessibleNode& node, const AccessibleNode& ancestor) {
    // The climb stops at the first node of another window, so an ancestor across a window boundary
    // never matches.
    for (const AccessibleNode* at = &node; at != nullptr && at->Window() == ancestor.Window();
         at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

const std::string& ReadableName(const AccessibleNode& node) {
    // An empty name falls back to the shown text, which may itself be empty.
    return node.Name().empty() ? node.Text() : node.Name();
}

bool IsLiveRegion(const AccessibleNode& node) { return node.Live() != AccessibleLive::Off; }

}  // namespace spanly::accessible

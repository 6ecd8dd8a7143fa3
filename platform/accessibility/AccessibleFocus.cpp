/*
 * Decides which node assistive clients see focused and which may take the focus; FocusUnder and
 * ShowsFocus both rest on FocusShownFor, and ChangesTakesFocus compares one state change against
 * the TakesFocus rule.
 */
#include "platform/accessibility/AccessibleFocus.h"

namespace spanly {

const AccessibleNode* FocusShownFor(const AccessibleNode& node) {
    const AccessibleNode* active = node.ActiveDescendant();
    if (node.Has(AccessibleState::ManagesDescendants) && active != nullptr &&
        active->Window() == node.Window()) {
        return active;
    }
    return &node;
}

const AccessibleNode* FocusUnder(const AccessibleNode& root) {
    // The search stops at the first focused node in tree order, so a focused node below it is
    // never reached.
    if (root.Has(AccessibleState::Focused)) return FocusShownFor(root);
    for (const AccessibleNode* child : root.Children()) {
        if (child->Window() != root.Window()) continue;  // an open list: a window of its own
        if (const AccessibleNode* focus = FocusUnder(*child)) return focus;
    }
    return nullptr;
}

bool ShowsFocus(const AccessibleNode& node) {
    if (node.Has(AccessibleState::Focused)) return FocusShownFor(node) == &node;
    const AccessibleNode* parent = node.Parent();
    return parent != nullptr && parent->Has(AccessibleState::Focused) &&
           FocusShownFor(*parent) == &node;
}

namespace {

// Whether the node's container shows its focus on the child it selects, as a calendar does.
bool InContainerShowingFocus(const AccessibleNode& node) {
    const AccessibleNode* parent = node.Parent();
    return parent != nullptr && parent->Has(AccessibleState::ManagesDescendants);
}

}  // namespace

bool TakesFocus(const AccessibleNode& node) {
    return node.Has(AccessibleState::Focusable) ||
           (node.Has(AccessibleState::Selectable) && InContainerShowingFocus(node));
}

bool ChangesTakesFocus(const AccessibleNode& node, AccessibleState changed) {
    switch (changed) {
        case AccessibleState::Focusable:
            // Focusable decides TakesFocus only when the node is not also a selectable child of a
            // managing container; such a child takes the focus whatever Focusable says.
            return !node.Has(AccessibleState::Selectable) || !InContainerShowingFocus(node);
        case AccessibleState::Selectable:
            return !node.Has(AccessibleState::Focusable) && InContainerShowingFocus(node);
        default:
            return false;
    }
}

}  // namespace spanly

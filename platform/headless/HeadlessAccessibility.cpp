/*
 * Records, for tests, what an assistive client would learn: the root each window exposes, and each
 * raised event paired with a line written when it was raised, because the nodes it names may
 * change or vanish later. The name functions turn enum values into fixed words for those lines.
 * Describe builds a line from the event's kind, its node's role and name, and data that depends on
 * the kind. Request and SetInUse post messages to the event loop rather than calling windows, so
 * they take effect only when the queue is processed.
 */
#include "platform/headless/HeadlessAccessibility.h"

#include <utility>

namespace spanly {
namespace {

// A value outside the listed cases gives "?" rather than failing, so the line is still made.
const char* KindName(AccessibilityEventKind kind) {
    switch (kind) {
        case AccessibilityEventKind::Focus:
            return "focus";
        case AccessibilityEventKind::ActiveDescendant:
            return "active-descendant";
        case AccessibilityEventKind::Selection:
            return "selection";
        case AccessibilityEventKind::Value:
            return "value";
        case AccessibilityEventKind::Name:
            return "name";
        case AccessibilityEventKind::Description:
            return "description";
        case AccessibilityEventKind::Text:
            return "text";
        case AccessibilityEventKind::Caret:
            return "caret";
        case AccessibilityEventKind::State:
            return "state";
        case AccessibilityEventKind::Bounds:
            return "bounds";
        case AccessibilityEventKind::TextBounds:
            return "text-bounds";
        case AccessibilityEventKind::Actions:
            return "actions";
        case AccessibilityEventKind::ChildAdded:
            return "child-added";
        case AccessibilityEventKind::ChildRemoved:
            return "child-removed";
        case AccessibilityEventKind::WindowShown:
            return "window-shown";
        case AccessibilityEventKind::WindowActivated:
            return "window-activated";
        case AccessibilityEventKind::WindowDeactivated:
            return "window-deactivated";
        case AccessibilityEventKind::WindowDestroyed:
            return "window-destroyed";
    }
    return "?";
}

const char* RoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return "window";
        case AccessibleRole::Alert:
            return "alert";
        case AccessibleRole::Grouping:
            return "grouping";
        case AccessibleRole::Label:
            return "label";
        case AccessibleRole::Table:
            return "table";
        case AccessibleRole::ColumnHeader:
            return "column-header";
        case AccessibleRole::TableCell:
            return "cell";
        case AccessibleRole::ComboBox:
            return "combo-box";
        case AccessibleRole::List:
            return "list";
        case AccessibleRole::ListItem:
            return "list-item";
        case AccessibleRole::SpinButton:
            return "spin-button";
        case AccessibleRole::PushButton:
            return "push-button";
    }
    return "?";
}

// Count is a size marker, not a state, so it prints as "?" like an unknown value.
const char* StateName(AccessibleState state) {
    switch (state) {
        case AccessibleState::Active:
            return "active";
        case AccessibleState::Modal:
            return "modal";
        case AccessibleState::Enabled:
            return "enabled";
        case AccessibleState::Visible:
            return "visible";
        case AccessibleState::Showing:
            return "showing";
        case AccessibleState::Focusable:
            return "focusable";
        case AccessibleState::Focused:
            return "focused";
        case AccessibleState::Selectable:
            return "selectable";
        case AccessibleState::Selected:
            return "selected";
        case AccessibleState::Expandable:
            return "expandable";
        case AccessibleState::Expanded:
            return "expanded";
        case AccessibleState::HasPopup:
            return "has-popup";
        case AccessibleState::Editable:
            return "editable";
        case AccessibleState::ReadOnly:
            return "read-only";
        case AccessibleState::Checkable:
            return "checkable";
        case AccessibleState::Checked:
            return "checked";
        case AccessibleState::SingleLine:
            return "single-line";
        case AccessibleState::MultiLine:
            return "multi-line";
        case AccessibleState::Pressed:
            return "pressed";
        case AccessibleState::Default:
            return "default";
        case AccessibleState::ManagesDescendants:
            return "manages-descendants";
        case AccessibleState::Count:
            break;
    }
    return "?";
}

}  // namespace

// A null root withdraws the window's tree, and a second root for the same window replaces the
// first. The map stores the pointer and does not delete it.
void HeadlessAccessibility::ExposeAccessibility(WindowId window, AccessibleNode* root) {
    if (root != nullptr) {
        roots_[window] = root;
    } else {
        roots_.erase(window);
    }
}

void HeadlessAccessibility::RaiseAccessibilityEvent(const AccessibilityEvent& event) {
    // The line is made now because the node's name or value may change, or the node may be
    // destroyed, before the test reads it.
    events_.push_back({event, Describe(event)});
}

AccessibleNode* HeadlessAccessibility::Root(WindowId window) const {
    const auto it = roots_.find(window);
    return it != roots_.end() ? it->second : nullptr;
}

// Only a change from off to on posts, once for each window with a tree. Turning on while already
// on, or turning off, posts nothing.
void HeadlessAccessibility::SetInUse(bool inUse) {
    if (inUse && !inUse_) {
        for (const auto& [window, root] : roots_) {
            loop_.PostToQueue(Message::For(window, MessageKind::AccessibilityStarted));
        }
    }
    inUse_ = inUse;
}

std::vector<RecordedEvent> HeadlessAccessibility::TakeEvents() {
    // Swaps in an empty vector, so events raised after this call start a fresh list.
    return std::exchange(events_, {});
}

std::string HeadlessAccessibility::Describe(AccessibleId id) {
    const AccessibleNode* node = AccessibleNode::Find(id);
    // Looking the node up by id, rather than holding a pointer, lets an event about a destroyed
    // node still be described.
    if (node == nullptr) return "(gone)";
    return std::string(RoleName(node->Role())) + " '" + node->Name() + "'";
}

std::string HeadlessAccessibility::Describe(const AccessibilityEvent& event) {
    std::string line = std::string(KindName(event.Kind)) + " " + Describe(event.Node);
    switch (event.Kind) {
        case AccessibilityEventKind::State:
            // A focused change on a button named OK reads "state push-button 'OK' focused=1".
            line += std::string(" ") + StateName(event.State) + (event.On ? "=1" : "=0");
            break;
        case AccessibilityEventKind::ActiveDescendant:
        case AccessibilityEventKind::ChildAdded:
        case AccessibilityEventKind::ChildRemoved:
            // These kinds carry a second node, described the same way after an arrow.
            line += " -> " + Describe(event.Other);
            break;
        case AccessibilityEventKind::Text:
            // Inserting "ab" at offset 3 with nothing removed reads "text ... at 3 '' -> 'ab'".
            line += " at " + std::to_string(event.Offset) + " '" + event.Removed + "' -> '" +
                    event.Inserted + "'";
            break;
        case AccessibilityEventKind::Value:
            // The value is read from the node when the event is raised; a value event for a node
            // that is gone gets no value text.
            if (const AccessibleNode* node = AccessibleNode::Find(event.Node)) {
                line += " '" + node->ValueText() + "'";
            }
            break;
        default:
            break;
    }
    return line;
}

void HeadlessAccessibility::Request(const AccessibleRequest& request, WindowId window) {
    // The node's own window is used whenever the node still exists; the passed window is used only
    // when it does not.
    if (const AccessibleNode* node = AccessibleNode::Find(request.Node)) window = node->Window();
    Message message = Message::For(window, MessageKind::AccessibilityRequest);
    message.Request = request;
    loop_.PostToQueue(message);
}

}  // namespace spanly

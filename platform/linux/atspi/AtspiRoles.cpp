/*
 * Translates the model into AT-SPI2's numbering: roles to role numbers and names, relation kinds
 * to relation numbers, and each model state to a bit position and event name through InfoOf.
 * AtspiStateBits builds a node's state set from the model's states. It then adds the states the
 * clients expect but the model does not hold, and replaces the focus states with what the focus
 * rules decide.
 */
#include "platform/linux/atspi/AtspiRoles.h"

#include "platform/accessibility/AccessibleFocus.h"

namespace spanly {
namespace {

// AT-SPI2's numbers of the states the model has.
enum AtspiState : unsigned {
    // Each value is a bit position in the 64-bit state set, so it is shifted into place, never
    // used as a mask.
    kActive = 1,
    kChecked = 4,
    kCollapsed = 5,
    kDefunct = 6,
    kEditable = 7,
    kEnabled = 8,
    kExpandable = 9,
    kExpanded = 10,
    kFocusable = 11,
    kFocused = 12,
    kModal = 16,
    kMultiLine = 17,
    kPressed = 20,
    kSelectable = 22,
    kSelected = 23,
    kSensitive = 24,
    kShowing = 25,
    kSingleLine = 26,
    kVisible = 30,
    kManagesDescendants = 31,
    kIsDefault = 39,
    kCheckable = 41,
    kHasPopup = 42,
    kReadOnly = 43,
};

// A state's bit position, and its name in state-changed events.
struct StateInfo {
    unsigned Bit;
    const char* Name;
};

// Count is no state: it gets bit 0 and a null name, and AtspiStateBits stops before it.
StateInfo InfoOf(AccessibleState state) {
    switch (state) {
        case AccessibleState::Active:
            return {kActive, "active"};
        case AccessibleState::Modal:
            return {kModal, "modal"};
        case AccessibleState::Enabled:
            return {kEnabled, "enabled"};
        case AccessibleState::Visible:
            return {kVisible, "visible"};
        case AccessibleState::Showing:
            return {kShowing, "showing"};
        case AccessibleState::Focusable:
            return {kFocusable, "focusable"};
        case AccessibleState::Focused:
            return {kFocused, "focused"};
        case AccessibleState::Selectable:
            return {kSelectable, "selectable"};
        case AccessibleState::Selected:
            return {kSelected, "selected"};
        case AccessibleState::Expandable:
            return {kExpandable, "expandable"};
        case AccessibleState::Expanded:
            return {kExpanded, "expanded"};
        case AccessibleState::HasPopup:
            return {kHasPopup, "has-popup"};
        case AccessibleState::Editable:
            return {kEditable, "editable"};
        case AccessibleState::ReadOnly:
            return {kReadOnly, "read-only"};
        case AccessibleState::Checkable:
            return {kCheckable, "checkable"};
        case AccessibleState::Checked:
            return {kChecked, "checked"};
        case AccessibleState::SingleLine:
            return {kSingleLine, "single-line"};
        case AccessibleState::MultiLine:
            return {kMultiLine, "multi-line"};
        case AccessibleState::Pressed:
            return {kPressed, "pressed"};
        case AccessibleState::Default:
            return {kIsDefault, "is-default"};
        case AccessibleState::ManagesDescendants:
            return {kManagesDescendants, "manages-descendants"};
        case AccessibleState::Count:
            break;
    }
    return {0, nullptr};
}

}  // namespace

// Any role outside the switch gets 0. These numbers match the names AtspiRoleName gives for the
// same roles, so the two switches must change together.
std::uint32_t AtspiRoleOf(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return 23;  // frame
        case AccessibleRole::Alert:
            return 2;  // alert
        case AccessibleRole::Grouping:
            return 39;  // panel
        case AccessibleRole::Label:
            return 29;  // label
        case AccessibleRole::Table:
            return 5;  // calendar
        case AccessibleRole::ColumnHeader:
            return 57;  // table column header
        case AccessibleRole::TableCell:
            return 56;  // table cell
        case AccessibleRole::ComboBox:
            return 11;  // combo box
        case AccessibleRole::List:
            return 31;  // list
        case AccessibleRole::ListItem:
            return 32;  // list item
        case AccessibleRole::SpinButton:
            return 52;  // spin button
        case AccessibleRole::PushButton:
            return 43;  // push button
    }
    return 0;
}

// Falls back to "unknown", as AtspiRoleOf falls back to 0.
const char* AtspiRoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return "frame";
        case AccessibleRole::Alert:
            return "alert";
        case AccessibleRole::Grouping:
            return "panel";
        case AccessibleRole::Label:
            return "label";
        case AccessibleRole::Table:
            return "calendar";
        case AccessibleRole::ColumnHeader:
            return "table column header";
        case AccessibleRole::TableCell:
            return "table cell";
        case AccessibleRole::ComboBox:
            return "combo box";
        case AccessibleRole::List:
            return "list";
        case AccessibleRole::ListItem:
            return "list item";
        case AccessibleRole::SpinButton:
            return "spin button";
        case AccessibleRole::PushButton:
            return "push button";
    }
    return "unknown";
}

std::uint64_t AtspiStateBits(const AccessibleNode& node) {
    const auto bit = [](unsigned n) { return std::uint64_t{1} << n; };
    // A node in no window reports only defunct, none of its model states.
    if (node.Window() == kNoWindow) return bit(kDefunct);
    std::uint64_t bits = 0;
    // Every model state the node has sets its bit.
    for (std::size_t i = 0; i < static_cast<std::size_t>(AccessibleState::Count); ++i) {
        const auto state = static_cast<AccessibleState>(i);
        if (node.Has(state)) bits |= bit(InfoOf(state).Bit);
    }
    // The clients tell enabled and sensitive apart; the model does not.
    if (node.Has(AccessibleState::Enabled)) bits |= bit(kSensitive);
    // Collapsed is derived: an expandable node that is not expanded. For example, an enabled,
    // expandable, unexpanded node ends with bits 5, 8, 9 and 24 set (collapsed, enabled,
    // expandable, sensitive), plus any focus bits.
    if (node.Has(AccessibleState::Expandable) && !node.Has(AccessibleState::Expanded)) {
        bits |= bit(kCollapsed);
    }
    // The model's own focus states are cleared so that only TakesFocus and ShowsFocus decide them;
    // a node marked focused in the model that ShowsFocus rejects reports no focused bit.
    bits &= ~(bit(kFocusable) | bit(kFocused));
    if (TakesFocus(node)) bits |= bit(kFocusable);
    if (ShowsFocus(node)) bits |= bit(kFocused);
    return bits;
}

// Null for Count, the one value for which InfoOf has no name.
const char* AtspiStateName(AccessibleState state) { return InfoOf(state).Name; }

std::uint32_t AtspiAnnouncementStateBits() {
    // All four bit positions are below 32, so the set fits the 32-bit result.
    return (1u << kEnabled) | (1u << kSensitive) | (1u << kShowing) | (1u << kVisible);
}

// Kinds outside the switch get 0.
std::uint32_t AtspiRelationOf(AccessibleRelationKind kind) {
    switch (kind) {
        case AccessibleRelationKind::LabelledBy:
            return 2;
        case AccessibleRelationKind::LabelFor:
            return 1;
        case AccessibleRelationKind::MemberOf:
            return 5;
    }
    return 0;
}

}  // namespace spanly

// What an assistive client asks of a node of the accessibility model. A backend never carries a
// request out itself: it answers the client at once and posts the request as a message of kind
// AccessibilityRequest to the node's window; the window's handler then carries it out, inside
// its guarded entry, as the user's own input would be.
#pragma once

#include <cstdint>
#include <string>

namespace spanly {

// A node's id: unique in the process, never reused; 0 is no node.
using AccessibleId = std::uint32_t;
constexpr AccessibleId kNoAccessible = 0;

enum class AccessibleRequestKind : std::uint8_t {
    None,
    DoAction,     // Index: the action's index in the node's Actions()
    SelectChild,  // Index: the child's index among the node's children (a day cell, an item)
    SetValue,     // Value: the new number (a year)
    SetText,      // Text: the new text, UTF-8
    GrabFocus,    // move the keyboard focus to the node
    Expand,       // open the node's list
    Collapse,     // close it without a choice
};

struct AccessibleRequest {
    AccessibleRequestKind Kind = AccessibleRequestKind::None;
    AccessibleId Node = kNoAccessible;
    int Index = -1;
    double Value = 0;
    std::string Text;
};

}  // namespace spanly

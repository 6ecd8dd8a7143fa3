// What changed in the accessibility model, as the platform is told of it. The model raises an
// event after the change is in place, only when something did change, and only for a node in a
// tree exposed for a window; the backend passes it on to the system's assistive clients.
// While it handles an event the backend may read the model but must not change it, dispatch
// messages or wait.
#pragma once

#include <cstdint>
#include <string>

#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

enum class AccessibilityEventKind : std::uint8_t {
    Focus,              // Node took the keyboard focus (raised after its Focused state)
    ActiveDescendant,   // Node's active descendant is now Other (kNoAccessible for none)
    Selection,          // the set of Node's selected children changed
    Value,              // Node's Value or ValueText changed
    Name,               // Node's Name changed
    Description,        // Node's Description changed
    Text,               // Node's Text changed: at Offset, Removed went and Inserted came
    Caret,              // Node's caret or text selection moved
    State,              // Node's State is now On
    Bounds,             // Node's Bounds changed
    TextBounds,         // Node's CharacterBounds changed: its text is drawn elsewhere in its box
    Actions,            // Node's Actions changed (a description, a key, the list)
    ChildAdded,         // Other became Node's child at Index
    ChildRemoved,       // Other, Node's child at Index, left it (it may be gone already)
    WindowShown,        // Node, the root of its window's tree, is shown
    WindowActivated,    // its window became the active window
    WindowDeactivated,  // its window stopped being the active window
    WindowDestroyed,    // its window goes; the tree is withdrawn right after
};

struct AccessibilityEvent {
    AccessibilityEventKind Kind = AccessibilityEventKind::Focus;
    WindowId Window = kNoWindow;  // Node's window (AccessibleNode::Window)
    AccessibleId Node = kNoAccessible;
    AccessibleId Other = kNoAccessible;
    int Index = -1;
    AccessibleState State = AccessibleState::Focused;
    bool On = false;
    // Text: in code points from the start of the text.
    int Offset = 0;
    std::string Removed;
    std::string Inserted;
};

}  // namespace spanly

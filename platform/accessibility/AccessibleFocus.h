// Where the keyboard focus is as the assistive clients see it. A calendar keeps the focus itself
// but shows it on its current day: a focused node that manages its descendants has the focus in
// its active descendant, so the clients read the day they move to, as other toolkits put the
// focus on the current cell of a view. Every bridge reports, announces and grants the focus by
// these rules.
#pragma once

#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

// The node that clients see focused while `node` has the keyboard focus: its active descendant
// when it manages its descendants and that lies in its own window, else the node itself.
const AccessibleNode* FocusShownFor(const AccessibleNode& node);
// The node under `root` (itself included, in its own window's tree) that clients see focused;
// null when none has the focus.
const AccessibleNode* FocusUnder(const AccessibleNode& root);
// Whether clients see the node focused: it has the focus and keeps it, or the node it lies in
// shows its focus on it.
bool ShowsFocus(const AccessibleNode& node);
// Whether a client may move the focus to the node: it takes the focus itself, or it is a child
// that its container selects and shows its focus on (a calendar's day). Every bridge says the
// node is focusable by this rule, and grants a request for the focus by it.
bool TakesFocus(const AccessibleNode& node);
// Whether the change of the node's state that just happened changed TakesFocus, so that a bridge
// tells its clients that the node's focusable state changed with it.
bool ChangesTakesFocus(const AccessibleNode& node, AccessibleState changed);

}  // namespace spanly

// The system's assistive clients, for backends that speak to them; the others keep these
// defaults and change nothing.
#pragma once

#include "platform/Message.h"

namespace spanly {

class AccessibleNode;
struct AccessibilityEvent;

// The model exposes a window's tree once the window exists (null withdraws it, before the tree
// goes) and raises its events as its facts change, on the one thread, while the program handles
// a message; reading the model raises nothing. A backend posts a client's requests as
// AccessibilityRequest messages to the node's window.
class AccessibilityService {
  public:
    virtual ~AccessibilityService() = default;

    virtual void ExposeAccessibility(WindowId /*window*/, AccessibleNode* /*root*/) {}
    virtual void RaiseAccessibilityEvent(const AccessibilityEvent& /*event*/) {}
    // Whether an assistive client may read the trees. While none can, the model leaves out what
    // costs most to keep (a table's cells); once one can, this turns true for good and the
    // backend posts AccessibilityStarted to each window with a tree.
    virtual bool AccessibilityInUse() const { return true; }
};

}  // namespace spanly

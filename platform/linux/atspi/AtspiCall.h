// A client's call on one of the objects, as the interfaces answer it: which object it is on, the
// message it came in, and the reply that the answer is written into.
#pragma once

#include <cstring>

#include "platform/accessibility/AccessibleNode.h"

#include <systemd/sd-bus.h>

namespace spanly {

class AtspiTree;

struct AtspiCall {
    // A method's call, or a property's new value (null when a property is read).
    sd_bus_message* Message = nullptr;
    AccessibleNode* Node = nullptr;  // null for the application
    // A method's reply, or a property's value (null when a property is set).
    sd_bus_message* Reply = nullptr;
    AtspiTree& Tree;
};

// Whether a name (a path, an interface, a member) is the one given.
inline bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace spanly

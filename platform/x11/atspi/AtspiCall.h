// A client's method call on one of the objects, as the interfaces answer it: what it asks of
// which object, and the reply that the answer is written into.
#pragma once

#include <cstring>

#include "platform/accessibility/AccessibleNode.h"

#include <systemd/sd-bus.h>

namespace spanly {

class AtspiTree;

struct AtspiCall {
    sd_bus_message* Message = nullptr;
    const char* Interface = nullptr;
    const char* Member = nullptr;
    AccessibleNode* Node = nullptr;  // null for the application
    sd_bus_message* Reply = nullptr;
    AtspiTree& Tree;
};

// Whether a name of a call (its interface, its member, a property's) is the one given.
inline bool Is(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace spanly

// One AT-SPI2 interface of the objects as the tree answers it: which objects have it, its
// methods, and its properties. Each is defined in the file named after it (kAtspiComponent in
// AtspiComponent.cpp); the table of them, which the tree dispatches by, is in AtspiInterface.cpp.
#pragma once

#include <span>

#include "platform/x11/atspi/AtspiCall.h"

namespace spanly {

struct AtspiInterface {
    const char* Name = nullptr;
    // Whether the object has it: a node, or the application (null).
    bool (*Has)(const AccessibleNode* node) = nullptr;
    // Answers a method call into the reply: -ENOENT for a method it lacks, null for none.
    int (*Call)(AtspiCall& call) = nullptr;
    // Its properties in the order GetAll gives them. Get appends one to the reply as a variant;
    // Set reads one that a client may set from the call. Each -ENOENT for a name it lacks.
    std::span<const char* const> Properties = {};
    int (*Get)(AtspiCall& call, const char* name) = nullptr;
    int (*Set)(AtspiCall& call, const char* name) = nullptr;

    // The interface of the name (AT-SPI2's and the D-Bus properties), or null.
    static const AtspiInterface* Find(const char* name);
    // AT-SPI2's interfaces, in the order GetInterfaces lists them.
    static std::span<const AtspiInterface* const> All();
};

extern const AtspiInterface kAtspiAccessible;
extern const AtspiInterface kAtspiApplication;
extern const AtspiInterface kAtspiComponent;
extern const AtspiInterface kAtspiText;
extern const AtspiInterface kAtspiValue;
extern const AtspiInterface kAtspiSelection;
extern const AtspiInterface kAtspiTable;
extern const AtspiInterface kAtspiTableCell;
extern const AtspiInterface kAtspiAction;
// org.freedesktop.DBus.Properties: Get, GetAll and Set of the other interfaces' properties.
extern const AtspiInterface kDBusProperties;

}  // namespace spanly

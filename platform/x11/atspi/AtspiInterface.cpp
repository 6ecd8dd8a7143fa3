/*
 * Holds the table of AT-SPI2 interfaces and finds one by its name. Find also returns the D-Bus
 * Properties interface, but All leaves that one out, so GetInterfaces never lists it.
 */
#include "platform/x11/atspi/AtspiInterface.h"

namespace spanly {
namespace {

constexpr const AtspiInterface* kAtspiInterfaces[] = {
    &kAtspiAccessible, &kAtspiApplication, &kAtspiComponent, &kAtspiText,  &kAtspiValue,
    &kAtspiSelection,  &kAtspiTable,       &kAtspiTableCell, &kAtspiAction};

}  // namespace

const AtspiInterface* AtspiInterface::Find(const char* name) {
    if (Is(name, kDBusProperties.Name)) return &kDBusProperties;
    for (const AtspiInterface* interface : kAtspiInterfaces) {
        if (Is(name, interface->Name)) return interface;
    }
    return nullptr;
}

std::span<const AtspiInterface* const> AtspiInterface::All() { return kAtspiInterfaces; }

}  // namespace spanly

/*
 * Joins sd-bus to the interface answers: each table handler builds an AtspiCall for the object of
 * the path and the tree passed as userdata, runs the answer, and turns a negative result into a
 * D-Bus error named by Refuse. Find and All both read the one ordered list of interfaces below.
 */
#include "platform/linux/atspi/AtspiInterface.h"

#include <cerrno>

#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// The order here is the order in which All hands the interfaces out.
constexpr const AtspiInterface* kAtspiInterfaces[] = {
    &kAtspiAccessible, &kAtspiApplication, &kAtspiComponent, &kAtspiText,  &kAtspiValue,
    &kAtspiSelection,  &kAtspiTable,       &kAtspiTableCell, &kAtspiAction};

// The client's error for an answer that refused the call.
int Refuse(sd_bus_error* error, int r, const char* what) {
    if (r == -EACCES) {
        // As input to a disabled control or to a window behind a box, it would not be carried
        // out.
        return Sd().sd_bus_error_setf(error, "org.freedesktop.DBus.Error.Failed",
                                      "%s is refused now: the object is disabled or behind a box",
                                      what);
    }
    // Any other negative result, a failed send of the reply included, is reported as invalid
    // arguments.
    return Sd().sd_bus_error_setf(error, "org.freedesktop.DBus.Error.InvalidArgs",
                                  "Invalid arguments for %s", what);
}

}  // namespace

// A linear scan: the first interface whose Name matches by Is wins, and null comes back when none
// does.
const AtspiInterface* AtspiInterface::Find(const char* name) {
    for (const AtspiInterface* interface : kAtspiInterfaces) {
        if (Is(name, interface->Name)) return interface;
    }
    return nullptr;
}

std::span<const AtspiInterface* const> AtspiInterface::All() { return kAtspiInterfaces; }

int AtspiInterface::No(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "b", 0); }

int AtspiInterface::IntArgument(AtspiCall& call) {
    int value = 0;
    Sd().sd_bus_message_read(call.Message, "i", &value);
    return value;
}

int AtspiInterface::AnswerMethod(sd_bus_message* message, void* tree, sd_bus_error* error,
                                 Answer answer) {
    // The node comes from the object path, and Reply stays null until the method return is created
    // below.
    AtspiCall call{message, AtspiTree::NodeOfPath(Sd().sd_bus_message_get_path(message)), nullptr,
                   *static_cast<AtspiTree*>(tree)};
    int r = Sd().sd_bus_message_new_method_return(message, &call.Reply);
    if (r >= 0) r = answer(call);
    // The handler sends the reply itself and returns 1, telling sd-bus the call was handled; on
    // any failure the reply is dropped unsent and sd-bus answers with the error instead.
    if (r >= 0) r = Sd().sd_bus_send(nullptr, call.Reply, nullptr);
    Sd().sd_bus_message_unref(call.Reply);
    return r < 0 ? Refuse(error, r, Sd().sd_bus_message_get_member(message)) : 1;
}

int AtspiInterface::AnswerProperty(const char* path, const char* property, sd_bus_message* message,
                                   sd_bus_message* reply, void* tree, sd_bus_error* error,
                                   Answer answer) {
    AtspiCall call{message, AtspiTree::NodeOfPath(path), reply, *static_cast<AtspiTree*>(tree)};
    const int r = answer(call);
    return r < 0 ? Refuse(error, r, property) : 1;
}

}  // namespace spanly

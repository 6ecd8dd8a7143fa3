// One AT-SPI2 interface of the objects: which objects have it, and its table of methods and
// properties, by which sd-bus checks each call's signature and hands it to the answer of its
// member (Get, GetAll, Set and the introspection of the properties come from the table too).
// Each is defined in the file named after it (kAtspiComponent in AtspiComponent.cpp); the list of
// them and the glue between sd-bus and the answers are in AtspiInterface.cpp.
#pragma once

#include <span>

#include "platform/linux/atspi/AtspiCall.h"

#include <systemd/sd-bus.h>

namespace spanly {

struct AtspiInterface {
    // An answer to a call: a method's fills call.Reply in; a property's value is appended to
    // call.Reply, a new value read from call.Message. A negative result refuses the call: -EACCES
    // as a request that is not carried out now, any other as invalid arguments.
    using Answer = int (*)(AtspiCall& call);

    const char* Name = nullptr;
    // Whether the object has it: a node, or the application (null).
    bool (*Has)(const AccessibleNode* node) = nullptr;
    const sd_bus_vtable* Table = nullptr;

    // The interface of the name, or null.
    static const AtspiInterface* Find(const char* name);
    // AT-SPI2's interfaces, in the order GetInterfaces lists them.
    static std::span<const AtspiInterface* const> All();

    // The answer of a request that is never carried out for a client (a boolean "no").
    static int No(AtspiCall& call);
    // The first argument of a call whose table says it is an integer (an index, an offset).
    static int IntArgument(AtspiCall& call);

    // The glue of the tables' handlers (see AtspiMethod, AtspiGet and AtspiSet below): the call
    // on the object of the path, answered, and the client's error when the answer refuses it.
    static int AnswerMethod(sd_bus_message* message, void* tree, sd_bus_error* error,
                            Answer answer);
    static int AnswerProperty(const char* path, const char* property, sd_bus_message* message,
                              sd_bus_message* reply, void* tree, sd_bus_error* error,
                              Answer answer);
};

// A table's first entry. sd-bus's own SD_BUS_VTABLE_START marks the table with a symbol of the
// library, which a program that loads the library only when it needs it cannot link against;
// without the mark the table is read as one without parameter names.
inline constexpr sd_bus_vtable kAtspiTableStart = {
    .type = _SD_BUS_VTABLE_START,
    .flags = 0,
    .x = {.start = {.element_size = sizeof(sd_bus_vtable),
                    .features = 0,
                    .vtable_format_reference = nullptr}},
};

// A method's handler, a property's getter and its setter in a table, each by its answer.
template <AtspiInterface::Answer answer>
int AtspiMethod(sd_bus_message* message, void* tree, sd_bus_error* error) {
    return AtspiInterface::AnswerMethod(message, tree, error, answer);
}

template <AtspiInterface::Answer answer>
int AtspiGet(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* reply,
             void* tree, sd_bus_error* error) {
    return AtspiInterface::AnswerProperty(path, property, nullptr, reply, tree, error, answer);
}

template <AtspiInterface::Answer answer>
int AtspiSet(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* value,
             void* tree, sd_bus_error* error) {
    return AtspiInterface::AnswerProperty(path, property, value, nullptr, tree, error, answer);
}

extern const AtspiInterface kAtspiAccessible;
extern const AtspiInterface kAtspiApplication;
extern const AtspiInterface kAtspiComponent;
extern const AtspiInterface kAtspiText;
extern const AtspiInterface kAtspiValue;
extern const AtspiInterface kAtspiSelection;
extern const AtspiInterface kAtspiTable;
extern const AtspiInterface kAtspiTableCell;
extern const AtspiInterface kAtspiAction;

}  // namespace spanly

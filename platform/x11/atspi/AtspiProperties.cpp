// org.freedesktop.DBus.Properties, of every object: Get, GetAll and Set of the AT-SPI2
// interfaces' properties, each answered by the interface that has it.
#include <cerrno>

#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

bool Has(const AccessibleNode*) { return true; }

// The interface of the name, if the call's object has it.
const AtspiInterface* Of(const AtspiCall& call, const char* interface) {
    const AtspiInterface* of = AtspiInterface::Find(interface);
    return of != nullptr && of->Has(call.Node) ? of : nullptr;
}

int AppendProperty(AtspiCall& call, const char* interface, const char* name) {
    const AtspiInterface* of = Of(call, interface);
    return of != nullptr && of->Get != nullptr ? of->Get(call, name) : -ENOENT;
}

int Call(AtspiCall& call) {
    const char* interface = nullptr;
    if (Is(call.Member, "Get")) {
        const char* name = nullptr;
        const int r = Sd().sd_bus_message_read(call.Message, "ss", &interface, &name);
        if (r < 0) return r;
        return AppendProperty(call, interface, name);
    }
    if (Is(call.Member, "Set")) {
        const char* name = nullptr;
        const int r = Sd().sd_bus_message_read(call.Message, "ss", &interface, &name);
        if (r < 0) return r;
        const AtspiInterface* of = Of(call, interface);
        return of != nullptr && of->Set != nullptr ? of->Set(call, name) : -ENOENT;
    }
    if (!Is(call.Member, "GetAll")) return -ENOENT;
    int r = Sd().sd_bus_message_read(call.Message, "s", &interface);
    if (r < 0) return r;
    if ((r = Sd().sd_bus_message_open_container(call.Reply, 'a', "{sv}")) < 0) return r;
    if (const AtspiInterface* of = AtspiInterface::Find(interface)) {
        for (const char* name : of->Properties) {
            Sd().sd_bus_message_open_container(call.Reply, 'e', "sv");
            Sd().sd_bus_message_append(call.Reply, "s", name);
            r = AppendProperty(call, interface, name);
            Sd().sd_bus_message_close_container(call.Reply);
            // A property of an interface the node lacks leaves the dictionary as it was asked:
            // the clients ask GetAll only of the node's interfaces.
            if (r < 0) return r;
        }
    }
    return Sd().sd_bus_message_close_container(call.Reply);
}

}  // namespace

const AtspiInterface kDBusProperties = {
    .Name = "org.freedesktop.DBus.Properties", .Has = Has, .Call = Call};

}  // namespace spanly

// org.a11y.atspi.Application, of the application's object: the toolkit, the versions and the id
// that the registry sets.
#include <cerrno>
#include <cstdint>

#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Only the application object, the null node, has this interface.
bool Has(const AccessibleNode* node) { return node == nullptr; }

int Call(AtspiCall& call) {
    // GetLocale reads its category argument and answers the empty string whatever the category is.
    if (Is(call.Member, "GetLocale")) {
        std::uint32_t category = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "u", &category);
        return r < 0 ? r : Sd().sd_bus_message_append(call.Reply, "s", "");
    }
    // Clients may ask for a connection of their own; the bus serves as well.
    if (Is(call.Member, "GetApplicationBusAddress")) {
        // An empty address tells the client to use the bus it already has.
        return Sd().sd_bus_message_append(call.Reply, "s", "");
    }
    return -ENOENT;
}

constexpr const char* kProperties[] = {"ToolkitName", "Version", "AtspiVersion", "Id"};

int Get(AtspiCall& call, const char* name) {
    sd_bus_message* reply = call.Reply;
    if (Is(name, "ToolkitName")) return Sd().sd_bus_message_append(reply, "v", "s", "Spanly");
    if (Is(name, "Version")) return Sd().sd_bus_message_append(reply, "v", "s", "1");
    if (Is(name, "AtspiVersion")) return Sd().sd_bus_message_append(reply, "v", "s", "2.1");
    // Id reads back the value that Set last stored in the tree.
    if (Is(name, "Id"))
        return Sd().sd_bus_message_append(reply, "v", "i", call.Tree.ApplicationId());
    return -ENOENT;
}

// Id is the only property that can be set. Its value arrives as a variant holding an int, and the
// tree stores it only if the read succeeds.
int Set(AtspiCall& call, const char* name) {
    if (!Is(name, "Id")) return -ENOENT;
    int id = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "v", "i", &id);
    if (r >= 0) call.Tree.SetApplicationId(id);
    return r;
}

}  // namespace

const AtspiInterface kAtspiApplication = {.Name = "org.a11y.atspi.Application",
                                          .Has = Has,
                                          .Call = Call,
                                          .Properties = kProperties,
                                          .Get = Get,
                                          .Set = Set};

}  // namespace spanly

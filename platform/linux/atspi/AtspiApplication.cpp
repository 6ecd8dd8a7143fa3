// org.a11y.atspi.Application, of the application's object: the toolkit, the versions and the id
// that the registry sets.
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

bool Has(const AccessibleNode* node) { return node == nullptr; }

// The locale of every category; clients may also ask for a connection of their own, and the bus
// serves as well: both empty.
int Empty(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", ""); }

int ToolkitName(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", "Spanly"); }

int Version(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", "1"); }

int AtspiVersion(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", "2.1"); }

int Id(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "i", call.Tree.ApplicationId());
}

int SetId(AtspiCall& call) {
    int id = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "i", &id);
    if (r >= 0) call.Tree.SetApplicationId(id);
    return r;
}

constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetLocale", "u", "s", AtspiMethod<Empty>, 0),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", AtspiMethod<Empty>, 0),
    SD_BUS_PROPERTY("ToolkitName", "s", AtspiGet<ToolkitName>, 0, 0),
    SD_BUS_PROPERTY("Version", "s", AtspiGet<Version>, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", AtspiGet<AtspiVersion>, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", AtspiGet<Id>, AtspiSet<SetId>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiApplication = {
    .Name = "org.a11y.atspi.Application", .Has = Has, .Table = kTable};

}  // namespace spanly

// org.a11y.atspi.Value, of the nodes with a value: its range, step, value and text, and a value
// that a client sets.
#include <cerrno>

#include "platform/accessibility/RequestVerdict.h"
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// The getters below dereference Value() unchecked: sd-bus reaches them only on objects that passed
// this Has in FindObject.
bool Has(const AccessibleNode* node) { return node != nullptr && node->Value(); }

int MinimumValue(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "d", call.Node->Value()->Minimum);
}

int MaximumValue(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "d", call.Node->Value()->Maximum);
}

int MinimumIncrement(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "d", call.Node->Value()->Step);
}

int CurrentValue(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "d", call.Node->Value()->Current);
}

int SetCurrentValue(AtspiCall& call) {
    double value = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "d", &value);
    // A failed read returns its error to sd-bus without asking for a verdict.
    if (r < 0) return r;
    // Only Take goes on to post. A refusal answers -EACCES, and an unoffered change or a bad value
    // answers -EINVAL.
    switch (VerdictOn(*call.Node, AccessibleRequestKind::SetValue, -1, value)) {
        case RequestVerdict::Take:
            break;
        case RequestVerdict::Refused:
            return -EACCES;
        case RequestVerdict::NotOffered:
        case RequestVerdict::BadArgument:
            return -EINVAL;
    }
    // The change is only queued for the program's loop, so a read of CurrentValue right after this
    // may still show the old value.
    call.Tree.Post(*call.Node, AccessibleRequestKind::SetValue, -1, value);
    return 0;
}

// This is the node's own text for its value, which need not match the number in CurrentValue.
int Text(AtspiCall& call) {
    return Sd().sd_bus_message_append(call.Reply, "s", call.Node->ValueText().c_str());
}

constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_PROPERTY("MinimumValue", "d", AtspiGet<MinimumValue>, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", AtspiGet<MaximumValue>, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", AtspiGet<MinimumIncrement>, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", AtspiGet<CurrentValue>, AtspiSet<SetCurrentValue>,
                             0, 0),
    SD_BUS_PROPERTY("Text", "s", AtspiGet<Text>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiValue = {.Name = "org.a11y.atspi.Value", .Has = Has, .Table = kTable};

}  // namespace spanly

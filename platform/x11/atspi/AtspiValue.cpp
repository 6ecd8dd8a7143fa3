// org.a11y.atspi.Value, of the nodes with a value: its range, step, value and text, and a value
// that a client sets.
#include <cerrno>

#include "platform/accessibility/RequestVerdict.h"
#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

// Only nodes with a value have the Value interface.
bool Has(const AccessibleNode* node) { return node != nullptr && node->Value(); }

constexpr const char* kProperties[] = {"MinimumValue", "MaximumValue", "MinimumIncrement",
                                       "CurrentValue", "Text"};

int Get(AtspiCall& call, const char* name) {
    // Value() is dereferenced without a check, as Has admits only nodes that have one.
    const AccessibleValue& v = *call.Node->Value();
    sd_bus_message* reply = call.Reply;
    if (Is(name, "MinimumValue")) return Sd().sd_bus_message_append(reply, "v", "d", v.Minimum);
    if (Is(name, "MaximumValue")) return Sd().sd_bus_message_append(reply, "v", "d", v.Maximum);
    if (Is(name, "MinimumIncrement")) return Sd().sd_bus_message_append(reply, "v", "d", v.Step);
    if (Is(name, "CurrentValue")) return Sd().sd_bus_message_append(reply, "v", "d", v.Current);
    if (Is(name, "Text")) {
        return Sd().sd_bus_message_append(reply, "v", "s", call.Node->ValueText().c_str());
    }
    return -ENOENT;
}

// CurrentValue is the one writable property, and it is read as a variant holding a double.
int Set(AtspiCall& call, const char* name) {
    if (!Is(name, "CurrentValue")) return -ENOENT;
    double value = 0;
    const int r = Sd().sd_bus_message_read(call.Message, "v", "d", &value);
    if (r < 0) return r;
    // Refused gives -EACCES; a request that is not offered or has a bad argument gives -EINVAL.
    // Only Take goes on.
    switch (VerdictOn(*call.Node, AccessibleRequestKind::SetValue, -1, value)) {
        case RequestVerdict::Take:
            break;
        case RequestVerdict::Refused:
            return -EACCES;
        case RequestVerdict::NotOffered:
        case RequestVerdict::BadArgument:
            return -EINVAL;
    }
    // The value is posted as a request rather than set here, so 0 is returned before the node's
    // value changes.
    call.Tree.Post(*call.Node, AccessibleRequestKind::SetValue, -1, value);
    return 0;
}

}  // namespace

const AtspiInterface kAtspiValue = {
    .Name = "org.a11y.atspi.Value", .Has = Has, .Properties = kProperties, .Get = Get, .Set = Set};

}  // namespace spanly

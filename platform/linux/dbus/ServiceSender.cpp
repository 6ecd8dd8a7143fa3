/*
 * Tracks the unique name that currently owns one service name, from GetNameOwner's answer and from
 * the bus's NameOwnerChanged signals, so that Believes accepts a signal only from that owner.
 */
#include "platform/linux/dbus/ServiceSender.h"

#include "platform/linux/dbus/BusReader.h"

namespace spanly {

std::string ServiceSender::OwnerChangedRule() const {
    return "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
           "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
           service_ + "'";
}

void ServiceSender::OwnerChanged(std::string_view sender, std::string_view name,
                                 std::string_view newOwner) {
    // An empty new owner, as when the name is released, leaves no sender believed.
    if (sender == kBus && name == service_) owner_ = newOwner;
}

bool ServiceSender::Believes(std::string_view sender) const {
    return !owner_.empty() && sender == owner_;
}

bool ServiceSender::Follow(const BusMessage& message, std::uint32_t ownerSerial, bool& understood) {
    BusReader r{message.Body};
    if (message.IsReplyTo(ownerSerial)) {
        // An error answers for a name that nobody owns yet: its owner comes as a change.
        SetOwner(message.Type == BusMessage::kMethodReturn ? r.String() : std::string_view());
    } else if (message.IsSignal(kBus, "NameOwnerChanged")) {
        const std::string_view name = r.String();
        r.String();  // the old owner
        const std::string_view newOwner = r.String();
        if (r.Ok) OwnerChanged(message.Sender, name, newOwner);
        // Returns true even when the body was unreadable, so a malformed change is ignored rather
        // than failing the reader.
        return true;
    } else {
        // Not about the owner: the caller goes on to read it.
        return false;
    }
    understood = r.Ok;
    return true;
}

}  // namespace spanly

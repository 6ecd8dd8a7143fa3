/*
 * Runs the accessibility-status talk over a BusWire, which hands every incoming message to Read.
 * The constructor queues its calls in a fixed order and keeps each call's serial, and Read tells
 * replies apart only by those serials; a serial of zero means no call is waiting. The two status
 * flags persist across messages, because a change signal may carry just one property.
 */
#include "platform/linux/atspi/SessionStatus.h"

#include <utility>

#include "platform/linux/dbus/BusReader.h"

namespace spanly {

SessionStatus::SessionStatus(const std::string& address)
    : SessionStatus(BusWire::Connect(address)) {}

SessionStatus::SessionStatus(int connected) : wire_(connected, *this) {
    if (wire_.Failed()) return;
    // After the greeting: the launcher's name followed and asked, the status's match and the
    // question.
    const auto toBus = [this](std::string_view member, std::string_view argument) {
        return wire_.Call(ServiceSender::kBus, "/org/freedesktop/DBus", ServiceSender::kBus, member,
                          {argument});
    };
    toBus("AddMatch", sender_.OwnerChangedRule());
    ownerSerial_ = toBus("GetNameOwner", kService);
    toBus("AddMatch", kStatusChangedRule);
    // The last argument tells the bus not to start the service, so an absent service answers with
    // an error instead.
    statusSerial_ = wire_.Call(kService, "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                               "GetAll", {"org.a11y.Status"}, true);
}

void SessionStatus::RequestAddress() {
    // At most one request is out at a time: the serial stays set until TakeAddress hands the
    // answer on.
    if (wire_.Failed() || addressSerial_ != 0) return;
    addressSerial_ = wire_.Call(kService, "/org/a11y/bus", kService, "GetAddress", {}, true);
}

std::optional<std::string> SessionStatus::TakeAddress() {
    std::optional<std::string> address = std::exchange(address_, std::nullopt);
    if (address) addressSerial_ = 0;
    return address;
}

bool SessionStatus::Read(const BusMessage& message) {
    const bool returned = message.Type == BusMessage::kMethodReturn;
    if (bool understood = true; sender_.Follow(message, ownerSerial_, understood)) {
        return understood;
    }
    if (message.IsReplyTo(statusSerial_)) {
        // An error answer to GetAll, as when the service is not running, marks it missing instead
        // of failing the wire.
        if (!returned) {
            serviceMissing_ = true;
            return true;
        }
        return ReadStatus(message.Body, 0);
    }
    if (message.IsReplyTo(addressSerial_)) {
        BusReader r{message.Body};
        // An error reply and an unreadable string both store an empty address, which TakeAddress
        // then hands on once.
        const std::string_view address = returned ? r.String() : std::string_view();
        address_ = r.Ok ? std::string(address) : std::string();
        return true;
    }
    if (message.IsSignal("org.freedesktop.DBus.Properties", "PropertiesChanged") &&
        message.Path == "/org/a11y/bus" && sender_.Believes(message.Sender)) {
        BusReader r{message.Body};
        // PropertiesChanged's body opens with the interface name; the dictionary is read from
        // r.At, and the list of invalidated names after it is ignored.
        if (r.String() == "org.a11y.Status" && r.Ok) return ReadStatus(message.Body, r.At);
    }
    // Anything else is skipped; returning false here would make the wire fail.
    return true;
}

// The dictionary of the status properties: booleans only.
bool SessionStatus::ReadStatus(std::string_view body, std::size_t at) {
    BusReader r{body, at};
    const std::uint32_t length = r.U32();
    r.Align(8);
    // A dictionary's byte length leaves out the padding before its first entry, so the end is
    // taken only after aligning.
    const std::size_t end = r.At + length;
    while (r.Ok && r.At < end) {
        r.Align(8);
        const std::string_view name = r.String();
        if (r.Signature() != "b") return false;
        // A boolean travels as four bytes, and only zero counts as false.
        const bool value = r.U32() != 0;
        if (name == "IsEnabled") isEnabled_ = value;
        if (name == "ScreenReaderEnabled") screenReaderEnabled_ = value;
    }
    // enabled_ changes only when the whole dictionary was read, though a property read before a
    // failure is already kept.
    if (!r.Ok || end > body.size()) return false;
    enabled_ = isEnabled_ || screenReaderEnabled_;
    return true;
}

}  // namespace spanly

// Whose word on a desktop service's state is believed: the current owner's of the service's
// well-known name, as the bus itself tells it (asked once, then followed). Any client of the
// session bus may emit a signal that looks like the service's, or send one to the program alone,
// so such a signal counts only from that owner. The readers of the accessibility status and of
// the desktop's appearance keep one each; it speaks no D-Bus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/linux/dbus/BusMessage.h"

namespace spanly {

class ServiceSender {
  public:
    static constexpr const char* kBus = "org.freedesktop.DBus";

    explicit ServiceSender(std::string_view service) : service_(service) {}

    const std::string& Service() const { return service_; }
    // The rule that follows the name's owner. It is added first, the owner asked next, and only
    // then the rule of the service's own signals: none of them comes before the owner is known.
    // Each rule names its sender, so the bus forwards no other's broadcast; a signal sent to the
    // program alone still comes, and is checked.
    std::string OwnerChangedRule() const;

    // The answer to GetNameOwner: the owner's unique name, empty for none.
    void SetOwner(std::string_view owner) { owner_ = owner; }
    // A NameOwnerChanged signal: followed only from the bus itself and for the service's name.
    void OwnerChanged(std::string_view sender, std::string_view name, std::string_view newOwner);
    // Whether a signal from this sender (a unique name, as the bus gives every signal) is the
    // service's.
    bool Believes(std::string_view sender) const;

    // The same for a reader of the small bus client (BusWire): takes the answer to the owner's
    // question (the call of that serial) and the bus's word of a new owner. True when the message
    // was one of them; understood goes false for one that could not be read.
    bool Follow(const BusMessage& message, std::uint32_t ownerSerial, bool& understood);

  private:
    std::string service_;
    std::string owner_;
};

}  // namespace spanly

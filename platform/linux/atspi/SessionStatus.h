// The desktop's accessibility status read from the session bus by a client of its own, so that a
// program on a desktop whose accessibility is off never loads sd-bus: over the small bus client it
// asks org.a11y.Status's properties without starting the service, follows their
// PropertiesChanged signal from the bus launcher alone, and asks the accessibility bus's address
// once they say on. Whatever else comes is skipped, and anything it cannot read makes it fail, so
// that the caller can ask with sd-bus instead.
#pragma once

#include <poll.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/dbus/BusWire.h"
#include "platform/linux/dbus/ServiceSender.h"

namespace spanly {

class SessionStatus final : BusWire::Reader {
  public:
    static constexpr const char* kService = "org.a11y.Bus";
    // The status's signal, from the launcher only (see ServiceSender).
    static constexpr const char* kStatusChangedRule =
        "type='signal',sender='org.a11y.Bus',interface='org.freedesktop.DBus.Properties',"
        "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'";

    // Starts connecting; Failed() at once for an address that is not a local socket.
    explicit SessionStatus(const std::string& address);
    // Talks over a socket already connected to the bus, which it then owns; Failed() at once
    // for none (a negative descriptor).
    explicit SessionStatus(int connected);
    SessionStatus(const SessionStatus&) = delete;
    SessionStatus& operator=(const SessionStatus&) = delete;

    pollfd PollEntry() const { return wire_.PollEntry(); }
    // Reads and writes what the socket takes without waiting.
    void Process() { wire_.Process(); }

    bool Failed() const { return wire_.Failed(); }
    // The session has no accessibility service: nothing to follow.
    bool ServiceMissing() const { return serviceMissing_; }
    // Whether accessibility or the screen reader is on; none until the status came.
    std::optional<bool> Enabled() const { return enabled_; }
    // Asks for the accessibility bus's address; TakeAddress() gives it once, when it came (empty
    // when the service gave none).
    void RequestAddress();
    std::optional<std::string> TakeAddress();

  private:
    bool Read(const BusMessage& message) override;
    bool ReadStatus(std::string_view body, std::size_t at);

    BusWire wire_;
    bool serviceMissing_ = false;
    std::uint32_t ownerSerial_ = 0;
    std::uint32_t statusSerial_ = 0;
    std::uint32_t addressSerial_ = 0;
    bool isEnabled_ = false;
    bool screenReaderEnabled_ = false;
    std::optional<bool> enabled_;
    std::optional<std::string> address_;
    ServiceSender sender_{kService};
};

}  // namespace spanly

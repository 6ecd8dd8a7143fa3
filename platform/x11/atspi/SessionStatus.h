// The desktop's accessibility status read from the session bus by a client of its own, so that a
// program on a desktop whose accessibility is off never loads sd-bus: it connects (a local
// socket), authenticates, greets the bus, asks org.a11y.Status's properties without starting
// the service, follows their PropertiesChanged signal from the bus launcher alone, and asks the
// accessibility bus's address once they say on. It speaks only this much D-Bus, little-endian;
// whatever else comes is skipped, and anything it cannot read makes it fail, so that the caller can
// ask with sd-bus instead.
#pragma once

#include <poll.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/x11/atspi/StatusSender.h"

namespace spanly {

class SessionStatus {
  public:
    // Starts connecting; Failed() at once for an address that is not a local socket.
    explicit SessionStatus(const std::string& address);
    // Talks over a socket already connected to the bus, which it then owns; Failed() at once
    // for none (a negative descriptor).
    explicit SessionStatus(int connected);
    ~SessionStatus();
    SessionStatus(const SessionStatus&) = delete;
    SessionStatus& operator=(const SessionStatus&) = delete;

    pollfd PollEntry() const;
    // Reads and writes what the socket takes without waiting.
    void Process();

    bool Failed() const { return failed_; }
    // The session has no accessibility service: nothing to follow.
    bool ServiceMissing() const { return serviceMissing_; }
    // Whether accessibility or the screen reader is on; none until the status came.
    std::optional<bool> Enabled() const { return enabled_; }
    // Asks for the accessibility bus's address; TakeAddress() gives it once, when it came (empty
    // when the service gave none).
    void RequestAddress();
    std::optional<std::string> TakeAddress();

  private:
    void Fail();
    void Send(std::string_view member, std::string_view destination, std::string_view path,
              std::string_view interface, std::string_view argument, bool noAutoStart);
    void Decode();
    bool ReadMessage();
    bool ReadStatus(std::string_view body, std::size_t at);

    int fd_ = -1;
    bool authenticated_ = false;
    bool failed_ = false;
    bool serviceMissing_ = false;
    std::string in_;
    std::string out_;
    std::string pending_;  // the messages written once the bus has accepted us
    std::uint32_t serial_ = 0;
    std::uint32_t ownerSerial_ = 0;
    std::uint32_t statusSerial_ = 0;
    std::uint32_t addressSerial_ = 0;
    bool isEnabled_ = false;
    bool screenReaderEnabled_ = false;
    std::optional<bool> enabled_;
    std::optional<std::string> address_;
    StatusSender sender_;
};

}  // namespace spanly

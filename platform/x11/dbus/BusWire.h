// A small client of a D-Bus bus over a local socket, for the few questions the backend asks the
// session bus without loading sd-bus: it connects without waiting, authenticates (EXTERNAL),
// greets the bus, writes method calls with string arguments and hands every message that came
// in full to its reader. It speaks little-endian D-Bus only; a message it cannot frame, or one
// its reader does not understand, makes it fail, and a failed wire stays closed.
#pragma once

#include <poll.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/x11/dbus/BusCalls.h"
#include "platform/x11/dbus/BusMessage.h"

namespace spanly {

class BusWire final : public BusCalls {
  public:
    class Reader {
      public:
        // False for a message that makes no sense to it: the wire then fails.
        virtual bool Read(const BusMessage& message) = 0;

      protected:
        ~Reader() = default;
    };

    // A socket connected to the address's bus; none (-1) for an address that is not a local
    // socket or a bus that does not answer.
    static int Connect(const std::string& address);

    // Talks over a socket already connected to the bus, which it then owns; failed at once for
    // none (a negative descriptor). The greeting (Hello) is its first call.
    BusWire(int connected, Reader& reader);
    ~BusWire();
    BusWire(const BusWire&) = delete;
    BusWire& operator=(const BusWire&) = delete;

    bool Failed() const { return failed_; }
    pollfd PollEntry() const;
    // Reads and writes what the socket takes without waiting, and hands on what came.
    void Process();

    // Queues a method call with string arguments; written once the bus has accepted us. Gives
    // the call's serial, which its reply names.
    std::uint32_t Call(std::string_view destination, std::string_view path,
                       std::string_view interface, std::string_view member,
                       std::initializer_list<std::string_view> arguments,
                       bool noAutoStart = false) override;

  private:
    void Fail();
    void Decode();
    bool ReadMessage();

    Reader& reader_;
    int fd_ = -1;
    bool authenticated_ = false;
    bool failed_ = false;
    std::string in_;
    std::string out_;
    std::string pending_;  // the messages written once the bus has accepted us
    std::uint32_t serial_ = 0;
};

}  // namespace spanly

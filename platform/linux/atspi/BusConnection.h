// One connection to a D-Bus bus through sd-bus, opened without waiting: the connection, its
// authentication and the greeting with the bus go on as the event loop processes it. It gives the
// descriptor, the events and the deadline that the backend's one wait watches, so a connection
// with nothing to do never wakes the program.
#pragma once

#include <poll.h>

#include <cstdint>
#include <string>

struct sd_bus;
struct sd_bus_message;

namespace spanly {

class BusConnection {
  public:
    BusConnection() = default;
    // Starts connecting to the bus at the address; the connection is closed (not Open()) when the
    // address cannot be used. Calls of the program's objects are checked by sd-bus (it asks for
    // the caller's credentials first, and hands on a call of the program's own user only), or
    // taken from anyone on the bus.
    enum class Callers { Checked, Anyone };
    BusConnection(const std::string& address, Callers callers);
    ~BusConnection();
    BusConnection(BusConnection&& other) noexcept;
    BusConnection& operator=(BusConnection&& other) noexcept;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    bool Open() const { return bus_ != nullptr; }
    sd_bus* Bus() const { return bus_; }

    // What the wait watches: the descriptor and its events, and the milliseconds until sd-bus has
    // a deadline (-1 for none, 0 when it has work at once).
    pollfd PollEntry() const;
    int MillisecondsToDeadline() const;
    // Handles everything that arrived and sends what waits to be sent. A connection that failed
    // is closed; false then.
    bool Process();

    // A method call that never starts a service which is not running.
    sd_bus_message* NewCallWithoutAutoStart(const char* destination, const char* path,
                                            const char* interface, const char* member) const;

  private:
    void Close();

    sd_bus* bus_ = nullptr;
};

}  // namespace spanly

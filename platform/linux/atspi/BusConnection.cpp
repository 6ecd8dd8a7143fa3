/*
 * Wraps one sd-bus handle whose every call goes through the table from Sd(), so SdBusLibrary::Load
 * must have said true first. A null bus_ is the closed state: each method checks it and does
 * nothing or reports none. Any failure in setup or in processing drops the handle through Close,
 * so Open() turns false and the caller can give up on this connection.
 */
#include "platform/linux/atspi/BusConnection.h"

#include <time.h>

#include <utility>

#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {

BusConnection::BusConnection(const std::string& address, Callers callers) {
    // A failed sd_bus_new leaves nothing to free, so the handle is only cleared.
    if (Sd().sd_bus_new(&bus_) < 0) {
        bus_ = nullptr;
        return;
    }
    // A bus client greets the bus and gets its unique name; sd_bus_start only begins that.
    if (Sd().sd_bus_set_address(bus_, address.c_str()) < 0 ||
        Sd().sd_bus_set_bus_client(bus_, 1) < 0 || Sd().sd_bus_set_connected_signal(bus_, 1) < 0 ||
        Sd().sd_bus_set_trusted(bus_, callers == Callers::Anyone) < 0 ||
        Sd().sd_bus_start(bus_) < 0) {
        // A refused setting or a failed start leaves a half-built handle, which Close releases.
        Close();
    }
}

BusConnection::~BusConnection() { Close(); }

BusConnection::BusConnection(BusConnection&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)) {}

BusConnection& BusConnection::operator=(BusConnection&& other) noexcept {
    if (this != &other) {
        Close();
        bus_ = std::exchange(other.bus_, nullptr);
    }
    return *this;
}

void BusConnection::Close() {
    // sd_bus_close_unref returns null, so this releases the connection and marks it closed in one
    // step, and a second call does nothing.
    if (bus_ != nullptr) bus_ = Sd().sd_bus_close_unref(bus_);
}

pollfd BusConnection::PollEntry() const {
    // poll skips an entry with a negative descriptor, so a closed or failing connection never
    // wakes the wait.
    pollfd entry{-1, 0, 0};
    if (bus_ == nullptr) return entry;
    const int fd = Sd().sd_bus_get_fd(bus_);
    const int events = Sd().sd_bus_get_events(bus_);
    if (fd < 0 || events < 0) return entry;
    entry.fd = fd;
    entry.events = static_cast<short>(events);
    return entry;
}

int BusConnection::MillisecondsToDeadline() const {
    std::uint64_t deadline = 0;
    // sd-bus gives an absolute CLOCK_MONOTONIC time in microseconds, and UINT64_MAX when it has no
    // deadline.
    if (bus_ == nullptr || Sd().sd_bus_get_timeout(bus_, &deadline) < 0 || deadline == UINT64_MAX) {
        return -1;
    }
    if (deadline == 0) return 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t nowUsec = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                  static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
    if (deadline <= nowUsec) return 0;
    // Rounded up: waking before the deadline would only come back to wait again.
    const std::uint64_t ms = (deadline - nowUsec + 999u) / 1000u;
    // A deadline of 1,000,500 µs at a now of 1,000,000 µs gives (500 + 999) / 1000 = 1 ms; a very
    // far deadline is clamped so it still fits poll's int timeout.
    return ms > 0x7fffffffu ? 0x7fffffff : static_cast<int>(ms);
}

bool BusConnection::Process() {
    if (bus_ == nullptr) return false;
    int r = 0;
    // Each positive return means one step of work was done and more may follow; zero means nothing
    // is left for now.
    while ((r = Sd().sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (r < 0) {
        Close();
        return false;
    }
    return true;
}

sd_bus_message* BusConnection::NewCallWithoutAutoStart(const char* destination, const char* path,
                                                       const char* interface,
                                                       const char* member) const {
    sd_bus_message* m = nullptr;
    if (bus_ == nullptr ||
        Sd().sd_bus_message_new_method_call(bus_, &m, destination, path, interface, member) < 0) {
        return nullptr;
    }
    // The caller owns the reference to the returned message.
    Sd().sd_bus_message_set_auto_start(m, 0);
    return m;
}

}  // namespace spanly

// The timers of the X11 backend: a short list of deadlines on the monotonic clock. The event
// loop asks it for the next due timer and for how long it may sleep; nothing ticks on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Message.h"

namespace spanly {

class TimerList {
  public:
    static constexpr std::size_t kCapacity = 64;

    struct Due {
        WindowId Window = kNoWindow;
        std::uint32_t Id = 0;
    };

    // Starts the timer, or restarts it with the new interval when it runs; false when the list
    // is full. Times are milliseconds of the monotonic clock.
    bool Set(WindowId window, std::uint32_t id, std::uint32_t interval, std::int64_t now);
    void Kill(WindowId window, std::uint32_t id);
    void KillAll(WindowId window);

    // The timer whose deadline passed longest ago; its next deadline is one interval from now,
    // so a late loop gets one tick, not a burst.
    std::optional<Due> TakeDue(std::int64_t now);
    bool AnyDue(std::int64_t now) const;
    // Milliseconds until the nearest deadline (0 when one is due), or -1 with no timers.
    int MillisecondsToNext(std::int64_t now) const;

  private:
    struct Entry {
        WindowId Window = kNoWindow;  // kNoWindow: a free slot
        std::uint32_t Id = 0;
        std::uint32_t Interval = 0;
        std::int64_t Deadline = 0;
    };
    std::array<Entry, kCapacity> entries_{};
};

}  // namespace spanly

// The timers of a backend that keeps its own queue: a short list of deadlines on the backend's
// clock, in milliseconds. The queue asks it for the next due timer and the loop for how long it
// may sleep; nothing ticks on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Message.h"

namespace spanly {

class TimerList {
  public:
    struct Due {
        WindowId Window = kNoWindow;
        std::uint32_t Id = 0;
    };

    // At most `limit` timers run at once; none sets no limit.
    explicit TimerList(std::optional<std::size_t> limit = std::nullopt) : limit_(limit) {}
    void SetLimit(std::optional<std::size_t> limit) { limit_ = limit; }

    // Starts the timer, or restarts it with the new interval when it runs; false when the limit
    // is reached.
    bool Set(WindowId window, std::uint32_t id, std::uint32_t interval, std::int64_t now);
    void Kill(WindowId window, std::uint32_t id);
    void KillAll(WindowId window);

    // The timer whose deadline passed longest ago (of two due at once, the one set first); its
    // next deadline is one interval from now, so a late loop gets one tick, not a burst.
    std::optional<Due> TakeDue(std::int64_t now);
    bool AnyDue(std::int64_t now) const;
    // The nearest deadline; none with no timers.
    std::optional<std::int64_t> NextDeadline() const;
    // Milliseconds until the nearest deadline (0 when one is due), or -1 with no timers.
    int MillisecondsToNext(std::int64_t now) const;
    std::size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        WindowId Window = kNoWindow;
        std::uint32_t Id = 0;
        std::uint32_t Interval = 0;
        std::int64_t Deadline = 0;
        std::uint64_t Serial = 0;  // orders timers due at the same time
    };
    // The index of the timer due first; the count with no timers.
    std::size_t Next() const;

    std::vector<Entry> entries_;
    std::uint64_t serial_ = 0;
    std::optional<std::size_t> limit_;
};

}  // namespace spanly

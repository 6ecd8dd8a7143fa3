/*
 * Keeps timers in a flat vector searched linearly. Set, Kill and KillAll edit the entries, while
 * TakeDue, NextDeadline and MillisecondsToNext all go through Next, which picks the earliest
 * deadline and breaks ties by serial. Deadlines are absolute times on the caller's clock, so every
 * call must pass the same kind of `now`.
 */
#include "platform/common/TimerList.h"

#include <algorithm>
#include <limits>

namespace spanly {

bool TimerList::Set(WindowId window, std::uint32_t id, std::uint32_t interval, std::int64_t now) {
    // As on the desktop, a shorter interval than 10 ms is taken as 10 ms: a timer never spins.
    interval = std::max<std::uint32_t>(interval, 10);
    // A timer already set for this window and id is replaced in place with a new interval,
    // deadline and serial, so the limit is never checked for it. With an interval of 4 and a now
    // of 1000, the deadline becomes 1010.
    for (Entry& e : entries_) {
        if (e.Window == window && e.Id == id) {
            e = {window, id, interval, now + interval, serial_++};
            return true;
        }
    }
    if (limit_ && entries_.size() >= *limit_) return false;
    entries_.push_back({window, id, interval, now + interval, serial_++});
    return true;
}

void TimerList::Kill(WindowId window, std::uint32_t id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.Window == window && e.Id == id; });
}

void TimerList::KillAll(WindowId window) {
    std::erase_if(entries_, [&](const Entry& e) { return e.Window == window; });
}

std::size_t TimerList::Next() const {
    const auto earlier = [](const Entry& a, const Entry& b) {
        return a.Deadline != b.Deadline ? a.Deadline < b.Deadline : a.Serial < b.Serial;
    };
    return static_cast<std::size_t>(std::min_element(entries_.begin(), entries_.end(), earlier) -
                                    entries_.begin());
}

std::optional<TimerList::Due> TimerList::TakeDue(std::int64_t now) {
    const std::size_t next = Next();
    if (next == entries_.size() || entries_[next].Deadline > now) return std::nullopt;
    Entry& due = entries_[next];
    // The next deadline counts from now, not from the old deadline: a timer due at 1000, taken at
    // 1350 with an interval of 100, is next due at 1450.
    due.Deadline = now + due.Interval;
    return Due{due.Window, due.Id};
}

bool TimerList::AnyDue(std::int64_t now) const {
    const auto deadline = NextDeadline();
    return deadline && *deadline <= now;
}

std::optional<std::int64_t> TimerList::NextDeadline() const {
    const std::size_t next = Next();
    if (next == entries_.size()) return std::nullopt;
    return entries_[next].Deadline;
}

int TimerList::MillisecondsToNext(std::int64_t now) const {
    const auto deadline = NextDeadline();
    if (!deadline) return -1;
    const std::int64_t wait = std::max<std::int64_t>(0, *deadline - now);
    return static_cast<int>(std::min<std::int64_t>(wait, std::numeric_limits<int>::max()));
}

}  // namespace spanly

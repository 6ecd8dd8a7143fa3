/*
 * Keeps timers in a fixed array of slots, where a slot with kNoWindow is free. Set fills or reuses
 * a slot, Kill and KillAll free slots, and TakeDue, AnyDue and MillisecondsToNext scan every slot
 * for deadlines.
 */
#include "platform/x11/TimerList.h"

#include <algorithm>
#include <limits>

namespace spanly {

bool TimerList::Set(WindowId window, std::uint32_t id, std::uint32_t interval, std::int64_t now) {
    Entry* slot = nullptr;
    for (Entry& e : entries_) {
        if (e.Window == window && e.Id == id) {
            slot = &e;
            break;
        }
        // The first free slot is only remembered while the scan goes on, so a later slot holding
        // the same window and id is still found and reused.
        if (slot == nullptr && e.Window == kNoWindow) slot = &e;
    }
    if (slot == nullptr) return false;
    // As on the desktop, a shorter interval than 10 ms is taken as 10 ms: a timer never spins.
    interval = std::max<std::uint32_t>(interval, 10);
    *slot = {window, id, interval, now + interval};
    return true;
}

void TimerList::Kill(WindowId window, std::uint32_t id) {
    for (Entry& e : entries_) {
        if (e.Window == window && e.Id == id) e = {};
    }
}

void TimerList::KillAll(WindowId window) {
    for (Entry& e : entries_) {
        if (e.Window == window) e = {};
    }
}

std::optional<TimerList::Due> TimerList::TakeDue(std::int64_t now) {
    Entry* first = nullptr;
    for (Entry& e : entries_) {
        if (e.Window != kNoWindow && e.Deadline <= now &&
            (first == nullptr || e.Deadline < first->Deadline)) {
            first = &e;
        }
    }
    if (first == nullptr) return std::nullopt;
    // The next deadline counts from now, not from the old deadline: a timer due at 100 with
    // interval 50 that is taken at 180 next falls due at 230.
    first->Deadline = now + first->Interval;
    return Due{first->Window, first->Id};
}

bool TimerList::AnyDue(std::int64_t now) const {
    return std::any_of(entries_.begin(), entries_.end(), [now](const Entry& e) {
        return e.Window != kNoWindow && e.Deadline <= now;
    });
}

int TimerList::MillisecondsToNext(std::int64_t now) const {
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (const Entry& e : entries_) {
        if (e.Window != kNoWindow) nearest = std::min(nearest, e.Deadline);
    }
    // If no live slot lowered nearest, there is nothing to wait for.
    if (nearest == std::numeric_limits<std::int64_t>::max()) return -1;
    const std::int64_t wait = std::max<std::int64_t>(0, nearest - now);
    // The wait is capped at the largest int, and a deadline already past gives 0.
    return static_cast<int>(std::min<std::int64_t>(wait, std::numeric_limits<int>::max()));
}

}  // namespace spanly

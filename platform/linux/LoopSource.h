// Something the Linux event loop waits on beside its queue and timers: a display's socket, a bus
// connection. Each turn of the loop lets every source handle what arrived before the queue is
// read; before it sleeps, the loop asks each source whether it must run at once, then waits on
// all their descriptors until the soonest deadline.
#pragma once

#include <poll.h>

#include <vector>

namespace spanly {

class LoopSource {
  public:
    virtual ~LoopSource() = default;

    // Handles what arrived and sends what waits to be sent; it may post messages.
    virtual void Process() = 0;
    // Called before the loop sleeps: true when the source has work that must not wait (the loop
    // then returns without sleeping).
    virtual bool PrepareWait() { return false; }
    // Appends the descriptors to wait on.
    virtual void AddPollEntries(std::vector<pollfd>& entries) const = 0;
    // Milliseconds until the source wants to run with nothing arrived; -1 for never.
    virtual int MillisecondsToDeadline() const { return -1; }
};

}  // namespace spanly

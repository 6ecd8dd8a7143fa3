// The headless backend's queue and timers: what was posted and the windows' paints, taken in the
// seam's order and stamped with the driver's clock. Only the driver brings what the program waits
// for: a wait with nothing to take is its to answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/EventLoop.h"
#include "platform/common/MessageQueue.h"
#include "platform/headless/HeadlessHooks.h"

namespace spanly {

class HeadlessWindows;

class HeadlessLoop final : public EventLoop {
  public:
    // The queue asks the windows which take input and which wait for a paint, and messages go
    // to their handlers; the windows may be made after the loop, as they post to it.
    explicit HeadlessLoop(HeadlessWindows& windows);

    // EventLoop.
    bool PeekNextMessage(Message& message) override;
    void WaitMessage() override;
    void PostQuitMessage(int code) override;
    bool DispatchToWindow(const Message& message) override;
    bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowId window, std::uint32_t id) override;

    // The driver from now on; with none, the clock reads 0 and a wait with nothing to take
    // throws.
    void SetHooks(HeadlessHooks* hooks) { hooks_ = hooks; }
    // Whether PeekNextMessage would give a message now.
    bool HasPending() const;
    // The nearest timer deadline on the clock; none with no timers.
    std::optional<std::int64_t> NextTimerDeadline() const;
    // SetTimer fails while this many timers run.
    void SetTimerLimit(std::size_t limit);
    std::size_t ActiveTimerCount() const;
    // The window goes: so do its timers.
    void KillTimersOf(WindowId window);

  private:
    void Enqueue(const Message& message) override;

    HeadlessWindows& windows_;
    HeadlessHooks* hooks_ = nullptr;
    MessageQueue queue_;
};

}  // namespace spanly

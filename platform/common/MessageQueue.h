// The one queue of a backend that keeps its own (the headless and the Linux one), in the order the
// seam promises: posted messages and input first, in the order they came, with input for a window
// that is gone or disabled dropped; then the quit request; then a paint for each window with a
// pending area; then the timers that are due. Every message is stamped with the backend's clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/Message.h"
#include "platform/common/TimerList.h"

namespace spanly {

class MessageQueue {
  public:
    // What the queue asks of the backend's windows.
    class Windows {
      public:
        // Sends a mouse message to the window that holds the capture, in its client coordinates,
        // where the backend does that when the message is taken; the default leaves it alone.
        virtual void RouteInput(Message& input) const;
        // Whether the window is there and takes input.
        virtual bool TakesInput(WindowId window) const = 0;
        // Whether a shown window has a pending paint area.
        virtual bool HasPaint() const = 0;
        // Fills in the window and area of the next paint and clears that window's pending area;
        // false when none has one.
        virtual bool TakePaint(Message& paint) = 0;

      protected:
        ~Windows() = default;
    };

    using Clock = std::function<std::int64_t()>;  // milliseconds
    MessageQueue(Clock clock, std::optional<std::size_t> timerLimit);

    void Post(Message message);
    // A move that follows a move to the same window replaces it: only the latest position of a
    // run of moves matters.
    void PostMove(Message move);
    // The quit request is taken once the messages posted before and after it are.
    void PostQuit(int code);

    // Takes the next message without waiting.
    bool Take(Message& message, Windows& windows);
    // Whether Take would give a message now.
    bool HasPending(const Windows& windows) const;
    // Whether nothing but the quit request is left of what was posted.
    bool OnlyQuitPosted() const { return posted_.empty() && quit_.has_value(); }
    bool QuitPosted() const { return quit_.has_value(); }

    TimerList& Timers() { return timers_; }
    const TimerList& Timers() const { return timers_; }
    std::int64_t Now() const { return clock_(); }

  private:
    Message Stamped(MessageKind kind) const;

    Clock clock_;
    std::deque<Message> posted_;
    std::optional<int> quit_;
    TimerList timers_;
};

}  // namespace spanly

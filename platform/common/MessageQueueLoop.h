// The event loop of a backend that keeps its own MessageQueue: posting, the quit request, the
// timers and the dispatch to the windows' handlers, the same whatever the backend. A backend
// gives it its clock and its windows, and adds how a turn takes what came and how it waits.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/EventLoop.h"
#include "platform/WindowSystem.h"
#include "platform/common/MessageQueue.h"

namespace spanly {

class MessageQueueLoop : public EventLoop {
  public:
    // What the loop asks of the backend's windows beside what the queue asks.
    class Windows : public MessageQueue::Windows {
      public:
        virtual bool Exists(WindowId window) const = 0;
        // The handler of the window, or none when the window is gone or has none.
        virtual WindowHandler* HandlerOf(WindowId window) const = 0;

      protected:
        ~Windows() = default;
    };

    MessageQueueLoop(const MessageQueueLoop&) = delete;
    MessageQueueLoop& operator=(const MessageQueueLoop&) = delete;

    // The queue, which the backend's parts post to and whose timers they read.
    MessageQueue& Queue() { return queue_; }
    const MessageQueue& Queue() const { return queue_; }

    void PostQuitMessage(int code) override;
    bool DispatchToWindow(const Message& message) override;
    // A timer only for a window that is there, started on the queue's clock.
    bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowId window, std::uint32_t id) override;

  protected:
    // The windows are only asked once the loop runs, so they may be made after it. With a timer
    // limit, SetTimer fails while that many run.
    MessageQueueLoop(Windows& windows, MessageQueue::Clock clock,
                     std::optional<std::size_t> timerLimit);

    // Takes the next message of the queue without waiting; whether there is one to take.
    bool TakeQueued(Message& message) { return queue_.Take(message, windows_); }
    bool HasQueued() const { return queue_.HasPending(windows_); }

  private:
    void Enqueue(const Message& message) override;

    Windows& windows_;
    MessageQueue queue_;
};

}  // namespace spanly

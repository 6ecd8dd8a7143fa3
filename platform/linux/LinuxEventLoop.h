// The event loop of a Linux backend: the one queue of messages and timers, the wait on the
// descriptors of its sources (the display's socket, the buses) and on the session-end signal, and
// the dispatch to the windows' handlers. A backend hands it its windows and adds its sources; the
// loop owns the queue, which the backend's parts post to.
#pragma once

#include <vector>

#include "platform/EventLoop.h"
#include "platform/WindowSystem.h"
#include "platform/common/MessageQueue.h"
#include "platform/linux/LoopSource.h"
#include "platform/linux/SessionEndSignal.h"

namespace spanly {

class LinuxEventLoop final : public EventLoop {
  public:
    // What the loop asks of the backend's windows beside what the queue asks.
    class Windows : public MessageQueue::Windows {
      public:
        virtual bool Exists(WindowId window) const = 0;
        // The handler of the window, or none when the window is gone or has none.
        virtual WindowHandler* HandlerOf(WindowId window) const = 0;
        // The window that the session's end is asked of and told to (kNoWindow for none).
        virtual WindowId Application() const = 0;

      protected:
        ~Windows() = default;
    };

    // The windows are only asked once the loop runs, so they may be made after it.
    explicit LinuxEventLoop(Windows& windows);
    LinuxEventLoop(const LinuxEventLoop&) = delete;
    LinuxEventLoop& operator=(const LinuxEventLoop&) = delete;

    // Sources are served in the order they were added; they must outlive the loop's use.
    void AddSource(LoopSource& source) { sources_.push_back(&source); }
    MessageQueue& Queue() { return queue_; }

    bool PeekNextMessage(Message& message) override;
    void WaitMessage() override;
    void PostQuitMessage(int code) override;
    bool DispatchToWindow(const Message& message) override;
    bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowId window, std::uint32_t id) override;

  private:
    void Enqueue(const Message& message) override;

    Windows& windows_;
    MessageQueue queue_;
    SessionEndSignal sessionEnd_;
    std::vector<LoopSource*> sources_;
    std::vector<pollfd> pollEntries_;  // kept between waits: no allocation for each
};

}  // namespace spanly

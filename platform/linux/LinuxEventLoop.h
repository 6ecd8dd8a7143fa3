// The event loop of a Linux backend: the one queue of messages and timers on the monotonic clock,
// and the wait on the descriptors of its sources (the display's socket, the buses) and on the
// session-end signal. A backend hands it its windows and adds its sources; the loop owns the
// queue, which the backend's parts post to.
#pragma once

#include <vector>

#include "platform/common/MessageQueueLoop.h"
#include "platform/linux/LoopSource.h"
#include "platform/linux/SessionEndSignal.h"

namespace spanly {

class LinuxEventLoop final : public MessageQueueLoop {
  public:
    // What the loop asks of the backend's windows beside what every such loop asks.
    class Windows : public MessageQueueLoop::Windows {
      public:
        // The window that the session's end is asked of and told to (kNoWindow for none).
        virtual WindowId Application() const = 0;

      protected:
        ~Windows() = default;
    };

    // The windows are only asked once the loop runs, so they may be made after it.
    explicit LinuxEventLoop(Windows& windows);

    // Sources are served in the order they were added; they must outlive the loop's use.
    void AddSource(LoopSource& source) { sources_.push_back(&source); }

    bool PeekNextMessage(Message& message) override;
    void WaitMessage() override;

  private:
    Windows& windows_;
    SessionEndSignal sessionEnd_;
    std::vector<LoopSource*> sources_;
    std::vector<pollfd> pollEntries_;  // kept between waits: no allocation for each
};

}  // namespace spanly

// The headless backend's loop: what was posted and the windows' paints, taken in the seam's order
// and stamped with the driver's clock. Only the driver brings what the program waits for: a wait
// with nothing to take is its to answer.
#pragma once

#include "platform/common/MessageQueueLoop.h"
#include "platform/headless/HeadlessHooks.h"

namespace spanly {

class HeadlessLoop final : public MessageQueueLoop {
  public:
    // The queue asks the windows which take input and which wait for a paint, and messages go
    // to their handlers; the windows may be made after the loop, as they post to it. Timers are
    // not limited unless a test sets a limit on the queue's timers.
    explicit HeadlessLoop(MessageQueueLoop::Windows& windows);

    bool PeekNextMessage(Message& message) override { return TakeQueued(message); }
    void WaitMessage() override;

    // The driver from now on; with none, the clock reads 0 and a wait with nothing to take
    // throws.
    void SetHooks(HeadlessHooks* hooks) { hooks_ = hooks; }

  private:
    HeadlessHooks* hooks_ = nullptr;
};

}  // namespace spanly

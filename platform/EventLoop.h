// The one message queue of the one thread, and the timers that feed it.
#pragma once

#include <cstdint>

#include "platform/Message.h"

namespace spanly {

class EventLoop {
  public:
    virtual ~EventLoop() = default;

    // PeekNextMessage takes the next message without waiting: posted messages and input first,
    // then the quit request, then paints, then due timers; input for a disabled window is
    // dropped. WaitMessage sleeps until a message is there, never polling.
    virtual bool PeekNextMessage(Message& message) = 0;
    virtual void WaitMessage() = 0;
    // Posts the message at the end of the queue; a Quit message is the quit request.
    void PostToQueue(const Message& message);
    virtual void PostQuitMessage(int code) = 0;
    // Hands the message to its window's handler and gives the handler's answer (false when the
    // window is gone).
    virtual bool DispatchToWindow(const Message& message) = 0;

    // Timers come as Timer messages to their window; false when the system has none left.
    virtual bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) = 0;
    virtual void KillTimer(WindowId window, std::uint32_t id) = 0;

  protected:
    // Puts a message other than Quit at the end of the queue.
    virtual void Enqueue(const Message& message) = 0;
};

}  // namespace spanly

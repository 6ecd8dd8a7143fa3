/*
 * Passes posting, the quit request and the timers to its MessageQueue, and dispatches messages to
 * the handler the windows give for each one.
 */
#include "platform/common/MessageQueueLoop.h"

#include <utility>

namespace spanly {

MessageQueueLoop::MessageQueueLoop(Windows& windows, MessageQueue::Clock clock,
                                   std::optional<std::size_t> timerLimit)
    : windows_(windows), queue_(std::move(clock), timerLimit) {}

void MessageQueueLoop::Enqueue(const Message& message) { queue_.Post(message); }

void MessageQueueLoop::PostQuitMessage(int code) { queue_.PostQuit(code); }

bool MessageQueueLoop::DispatchToWindow(const Message& message) {
    WindowHandler* handler = windows_.HandlerOf(message.Window);
    // False when the window has no handler or its handler returns false.
    return handler != nullptr && handler->HandleMessage(message);
}

bool MessageQueueLoop::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (!windows_.Exists(window)) return false;
    return queue_.Timers().Set(window, id, milliseconds, queue_.Now());
}

void MessageQueueLoop::KillTimer(WindowId window, std::uint32_t id) {
    // No existence check here, unlike SetTimer.
    queue_.Timers().Kill(window, id);
}

}  // namespace spanly

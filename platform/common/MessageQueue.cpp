/*
 * Keeps the posted messages in a deque, the quit request in an optional and the timers in a
 * TimerList. Take draws from them in that order, asking the windows for a paint before the timers,
 * and stamps each message it makes with the clock.
 */
#include "platform/common/MessageQueue.h"

#include <utility>

namespace spanly {

void MessageQueue::Windows::RouteInput(Message&) const {}

MessageQueue::MessageQueue(Clock clock, std::optional<std::size_t> timerLimit)
    : clock_(std::move(clock)), timers_(timerLimit) {}

void MessageQueue::Post(Message message) {
    // The millisecond clock is truncated to 32 bits.
    message.Time = static_cast<std::uint32_t>(clock_());
    posted_.push_back(message);
}

void MessageQueue::PostMove(Message move) {
    // Only the last posted message is compared, so a move posted after any other message starts a
    // new run.
    if (!posted_.empty() && posted_.back().Kind == MessageKind::MouseMove &&
        posted_.back().Window == move.Window) {
        posted_.pop_back();
    }
    Post(move);
}

// A later request replaces the earlier code.
void MessageQueue::PostQuit(int code) { quit_ = code; }

Message MessageQueue::Stamped(MessageKind kind) const {
    Message message;
    message.Kind = kind;
    message.Time = static_cast<std::uint32_t>(clock_());
    return message;
}

bool MessageQueue::Take(Message& message, Windows& windows) {
    while (!posted_.empty()) {
        message = posted_.front();
        posted_.pop_front();
        if (!IsInputMessage(message.Kind)) return true;
        // Routing comes before the check, so a message moved to the capture window is judged by
        // that window.
        windows.RouteInput(message);
        if (windows.TakesInput(message.Window)) return true;
    }
    if (quit_) {
        message = Stamped(MessageKind::Quit);
        message.Code = *std::exchange(quit_, std::nullopt);
        return true;
    }
    message = Stamped(MessageKind::Paint);
    if (windows.TakePaint(message)) return true;
    const std::int64_t now = clock_();
    if (const auto due = timers_.TakeDue(now)) {
        message = Stamped(MessageKind::Timer);
        message.Window = due->Window;
        message.TimerId = due->Id;
        return true;
    }
    return false;
}

bool MessageQueue::HasPending(const Windows& windows) const {
    return !posted_.empty() || quit_ || windows.HasPaint() || timers_.AnyDue(clock_());
}

}  // namespace spanly

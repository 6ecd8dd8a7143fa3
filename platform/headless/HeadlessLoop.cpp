#include "platform/headless/HeadlessLoop.h"

#include <stdexcept>

#include "platform/headless/HeadlessWindows.h"

namespace spanly {

HeadlessLoop::HeadlessLoop(HeadlessWindows& windows)
    : windows_(windows),
      queue_([this] { return static_cast<std::int64_t>(hooks_ ? hooks_->Now() : 0); },
             std::nullopt) {}

bool HeadlessLoop::PeekNextMessage(Message& message) { return queue_.Take(message, windows_); }

void HeadlessLoop::WaitMessage() {
    if (queue_.HasPending(windows_)) return;
    if (hooks_ == nullptr) throw std::logic_error("the program waits, and nothing drives it");
    hooks_->Idle();
}

bool HeadlessLoop::HasPending() const { return queue_.HasPending(windows_); }

void HeadlessLoop::Enqueue(const Message& message) { queue_.Post(message); }

void HeadlessLoop::PostQuitMessage(int code) { queue_.PostQuit(code); }

bool HeadlessLoop::DispatchToWindow(const Message& message) {
    const HeadlessWindows::Record* record = windows_.Find(message.Window);
    if (record == nullptr || record->Handler == nullptr) return false;
    return record->Handler->HandleMessage(message);
}

bool HeadlessLoop::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (windows_.Find(window) == nullptr) return false;
    return queue_.Timers().Set(window, id, milliseconds, queue_.Now());
}

void HeadlessLoop::KillTimer(WindowId window, std::uint32_t id) {
    queue_.Timers().Kill(window, id);
}

void HeadlessLoop::KillTimersOf(WindowId window) { queue_.Timers().KillAll(window); }

std::optional<std::int64_t> HeadlessLoop::NextTimerDeadline() const {
    return queue_.Timers().NextDeadline();
}

void HeadlessLoop::SetTimerLimit(std::size_t limit) { queue_.Timers().SetLimit(limit); }

std::size_t HeadlessLoop::ActiveTimerCount() const { return queue_.Timers().Count(); }

}  // namespace spanly

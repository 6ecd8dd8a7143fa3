#include "platform/linux/LinuxEventLoop.h"

#include "platform/common/SessionEnd.h"
#include "platform/posix/MonotonicClock.h"

namespace spanly {
namespace {

// As on the desktop, a process has a bounded number of timers.
constexpr std::size_t kTimerLimit = 64;

}  // namespace

LinuxEventLoop::LinuxEventLoop(Windows& windows)
    : windows_(windows), queue_(NowMilliseconds, kTimerLimit) {}

bool LinuxEventLoop::PeekNextMessage(Message& message) {
    for (LoopSource* source : sources_) source->Process();
    // A signal from the session manager: like the desktop, the loop hands the question and the
    // end to the application window at once.
    if (sessionEnd_.Take()) EndSessionOf(*this, windows_.Application());
    return queue_.Take(message, windows_);
}

void LinuxEventLoop::WaitMessage() {
    if (queue_.HasPending(windows_)) return;
    bool ready = false;
    for (LoopSource* source : sources_) ready = source->PrepareWait() || ready;
    if (ready) return;
    pollEntries_.assign({{sessionEnd_.Descriptor(), POLLIN, 0}});
    int timeout = queue_.Timers().MillisecondsToNext(NowMilliseconds());
    for (const LoopSource* source : sources_) {
        source->AddPollEntries(pollEntries_);
        const int ms = source->MillisecondsToDeadline();
        if (ms >= 0 && (timeout < 0 || timeout > ms)) timeout = ms;
    }
    poll(pollEntries_.data(), static_cast<nfds_t>(pollEntries_.size()), timeout);
}

void LinuxEventLoop::Enqueue(const Message& message) { queue_.Post(message); }

void LinuxEventLoop::PostQuitMessage(int code) { queue_.PostQuit(code); }

bool LinuxEventLoop::DispatchToWindow(const Message& message) {
    WindowHandler* handler = windows_.HandlerOf(message.Window);
    return handler != nullptr && handler->HandleMessage(message);
}

bool LinuxEventLoop::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (!windows_.Exists(window)) return false;
    return queue_.Timers().Set(window, id, milliseconds, NowMilliseconds());
}

void LinuxEventLoop::KillTimer(WindowId window, std::uint32_t id) {
    queue_.Timers().Kill(window, id);
}

}  // namespace spanly

#include "platform/linux/LinuxEventLoop.h"

#include "platform/common/SessionEnd.h"
#include "platform/posix/MonotonicClock.h"

namespace spanly {
namespace {

// As on the desktop, a process has a bounded number of timers.
constexpr std::size_t kTimerLimit = 64;

}  // namespace

LinuxEventLoop::LinuxEventLoop(Windows& windows)
    : MessageQueueLoop(windows, NowMilliseconds, kTimerLimit), windows_(windows) {}

bool LinuxEventLoop::PeekNextMessage(Message& message) {
    for (LoopSource* source : sources_) source->Process();
    // A signal from the session manager: like the desktop, the loop hands the question and the
    // end to the application window at once.
    if (sessionEnd_.Take()) EndSessionOf(*this, windows_.Application());
    return TakeQueued(message);
}

void LinuxEventLoop::WaitMessage() {
    if (HasQueued()) return;
    bool ready = false;
    for (LoopSource* source : sources_) ready = source->PrepareWait() || ready;
    if (ready) return;
    pollEntries_.assign({{sessionEnd_.Descriptor(), POLLIN, 0}});
    int timeout = Queue().Timers().MillisecondsToNext(Queue().Now());
    for (const LoopSource* source : sources_) {
        source->AddPollEntries(pollEntries_);
        const int ms = source->MillisecondsToDeadline();
        if (ms >= 0 && (timeout < 0 || timeout > ms)) timeout = ms;
    }
    poll(pollEntries_.data(), static_cast<nfds_t>(pollEntries_.size()), timeout);
}

}  // namespace spanly

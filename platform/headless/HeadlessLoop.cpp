/*
 * Messages are stamped with the driver's clock, and a wait with nothing queued is handed to the
 * driver's Idle.
 */
#include "platform/headless/HeadlessLoop.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace spanly {

HeadlessLoop::HeadlessLoop(MessageQueueLoop::Windows& windows)
    : MessageQueueLoop(
          windows, [this] { return static_cast<std::int64_t>(hooks_ ? hooks_->Now() : 0); },
          std::nullopt) {}

void HeadlessLoop::WaitMessage() {
    // A queued message means there is nothing to wait for.
    if (HasQueued()) return;
    if (hooks_ == nullptr) throw std::logic_error("the program waits, and nothing drives it");
    hooks_->Idle();
}

}  // namespace spanly

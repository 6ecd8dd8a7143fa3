/*
 * Disables windows for the scope's life, then restores them and the active window when it ends.
 */
#include "platform/common/ModalScope.h"

namespace spanly {

ModalScope::ModalScope(Platform& platform, const std::vector<WindowId>& windows)
    : platform_(platform), previousActive_(platform.ActiveWindow()) {
    for (const WindowId window : windows) {
        // Windows already disabled are skipped and not recorded, so the destructor re-enables only
        // those this scope disabled.
        if (!platform_.IsWindowEnabled(window)) continue;
        platform_.EnableWindow(window, false);
        disabled_.push_back(window);
    }
}

ModalScope::~ModalScope() {
    for (const WindowId window : disabled_) platform_.EnableWindow(window, true);
    if (previousActive_ != kNoWindow && platform_.IsWindowVisible(previousActive_) &&
        platform_.IsWindowEnabled(previousActive_)) {
        platform_.ActivateWindow(previousActive_);
    }
}

}  // namespace spanly

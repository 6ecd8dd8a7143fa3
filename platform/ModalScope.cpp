/*
 * Disables those of the given windows that are enabled now and, on destruction, re-enables only
 * those, then gives activation back to the window that was active when the scope began.
 */
#include "platform/ModalScope.h"

namespace spanly {

ModalScope::ModalScope(WindowSystem& system, const std::vector<WindowId>& windows)
    : system_(system), previousActive_(system.ActiveWindow()) {
    for (const WindowId window : windows) {
        if (!system_.IsWindowEnabled(window)) continue;
        system_.EnableWindow(window, false);
        disabled_.push_back(window);
    }
}

ModalScope::~ModalScope() {
    for (const WindowId window : disabled_) system_.EnableWindow(window, true);
    // A window that is hidden or still disabled by now is left inactive.
    if (previousActive_ != kNoWindow && system_.IsWindowVisible(previousActive_) &&
        system_.IsWindowEnabled(previousActive_)) {
        system_.ActivateWindow(previousActive_);
    }
}

}  // namespace spanly

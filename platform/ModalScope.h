// The windows a modal box keeps from input while it is open: they are disabled for the scope's
// life, then enabled again, and the window that was active before comes back active, however
// the scope is left.
#pragma once

#include <vector>

#include "platform/WindowSystem.h"

namespace spanly {

class ModalScope {
  public:
    // Disables those of `windows` that are enabled now.
    ModalScope(WindowSystem& system, const std::vector<WindowId>& windows);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    WindowSystem& system_;
    const WindowId previousActive_;
    std::vector<WindowId> disabled_;
};

}  // namespace spanly

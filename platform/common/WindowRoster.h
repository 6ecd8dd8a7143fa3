// The program's windows in the order they were made, with their kinds: what TopLevelWindows
// lists, kept the same way by every backend.
#pragma once

#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace spanly {

class WindowRoster {
  public:
    void Add(WindowId window, WindowKind kind);
    void Remove(WindowId window);
    // Every window but the application window, oldest first.
    std::vector<WindowId> TopLevel() const;
    // The oldest application window; none when there is none.
    WindowId Application() const;

  private:
    std::vector<std::pair<WindowId, WindowKind>> windows_;
};

}  // namespace spanly

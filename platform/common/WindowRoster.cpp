/*
 * Keeps windows as (id, kind) pairs in the order they were added; Add does not check for
 * duplicates, and Remove drops every pair with the id.
 */
#include "platform/common/WindowRoster.h"

#include <algorithm>

namespace spanly {

void WindowRoster::Add(WindowId window, WindowKind kind) { windows_.emplace_back(window, kind); }

void WindowRoster::Remove(WindowId window) {
    std::erase_if(windows_, [window](const auto& entry) { return entry.first == window; });
}

std::vector<WindowId> WindowRoster::TopLevel() const {
    std::vector<WindowId> windows;
    for (const auto& [id, kind] : windows_) {
        if (kind != WindowKind::Application) windows.push_back(id);
    }
    return windows;
}

WindowId WindowRoster::Application() const {
    const auto found = std::find_if(windows_.begin(), windows_.end(), [](const auto& entry) {
        return entry.second == WindowKind::Application;
    });
    // When several application windows were added, the first one added wins.
    return found == windows_.end() ? kNoWindow : found->first;
}

}  // namespace spanly

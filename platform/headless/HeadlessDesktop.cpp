/*
 * Passes beeps, and the opening and closing of message boxes, to the hooks when set, and runs the
 * box on the loop.
 */
#include "platform/headless/HeadlessDesktop.h"

namespace spanly {

void HeadlessDesktop::Beep() {
    if (hooks_ != nullptr) hooks_->Beeped();
}

void HeadlessDesktop::ShowMessageBox(WindowId owner, std::string_view caption,
                                     std::string_view text) {
    if (hooks_ != nullptr) hooks_->BoxOpened(owner, caption, text);
    openBoxes_.push_back(windows_.Newest());
    struct Close {
        HeadlessDesktop& desktop;
        // Closing runs in a destructor, so the hooks hear of it and openBoxes_ shrinks even if Run
        // throws.
        ~Close() {
            if (desktop.hooks_ != nullptr) desktop.hooks_->BoxClosed();
            desktop.openBoxes_.pop_back();
        }
    } close{*this};
    box_.Run(owner, caption, text);
}

WindowId HeadlessDesktop::OpenBox() const {
    // Equal newest ids mean the box's window is not made yet.
    if (openBoxes_.empty() || windows_.Newest() == openBoxes_.back()) return kNoWindow;
    return openBoxes_.back() + 1;
}

}  // namespace spanly

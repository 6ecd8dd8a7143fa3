// The headless backend's desktop: a clipboard in memory, beeps told to the driver, and the own
// message box, whose opening and closing the driver hears of so that it can answer it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DesktopServices.h"
#include "platform/common/OwnMessageBox.h"
#include "platform/headless/HeadlessHooks.h"
#include "platform/headless/HeadlessWindows.h"

namespace spanly {

class HeadlessDesktop final : public DesktopServices {
  public:
    // The box is made of the windows, run over the loop and painted with the graphics.
    HeadlessDesktop(HeadlessWindows& windows, EventLoop& loop, Graphics& drawing,
                    const SystemFacts& facts)
        : windows_(windows), box_(windows, loop, drawing, facts) {}

    // DesktopServices.
    void Beep() override;
    void SetClipboardText(std::string_view utf8) override { clipboard_ = std::string(utf8); }
    std::string ClipboardText() override { return clipboard_; }
    void ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) override;

    // The driver from now on; none hears of the boxes and beeps without one.
    void SetHooks(HeadlessHooks* hooks) { hooks_ = hooks; }
    // The window of the innermost open message box; none when no box is open, or before the
    // box has made its window.
    WindowId OpenBox() const;

  private:
    const HeadlessWindows& windows_;
    OwnMessageBox box_;
    HeadlessHooks* hooks_ = nullptr;
    // For each open box, innermost last, the newest window before it opened: the first window
    // made after that one is the box's own.
    std::vector<WindowId> openBoxes_;
    std::string clipboard_;
};

}  // namespace spanly

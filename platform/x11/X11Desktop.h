// What the X desktop does for the program beside its windows: the bell, the clipboard through the
// CLIPBOARD selection, and the program's own message box, made of the backend's windows, run over
// its loop and painted with its graphics.
#pragma once

#include <string>
#include <string_view>

#include "platform/DesktopServices.h"
#include "platform/EventLoop.h"
#include "platform/Graphics.h"
#include "platform/SystemFacts.h"
#include "platform/WindowSystem.h"
#include "platform/common/OwnMessageBox.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Selection.h"

namespace spanly {

class X11Desktop final : public DesktopServices {
  public:
    // The selection and the parts the box is made of must outlive it.
    X11Desktop(X11Connection& connection, X11Selection& selection, WindowSystem& windows,
               EventLoop& loop, Graphics& drawing, const SystemFacts& facts)
        : x_(connection), selection_(selection), box_(windows, loop, drawing, facts) {}

    void Beep() override;
    void SetClipboardText(std::string_view utf8) override { selection_.SetText(utf8); }
    std::string ClipboardText() override { return selection_.Text(); }
    void ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) override;

  private:
    X11Connection& x_;
    X11Selection& selection_;
    OwnMessageBox box_;
};

}  // namespace spanly

// The clipboard: the program's text is served to whoever asks while the program owns the
// CLIPBOARD selection, and another owner's text is asked for and waited on for a bounded time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/x11/X11Connection.h"

namespace spanly {

class X11Selection {
  public:
    explicit X11Selection(X11Connection& connection) : x_(connection) {}

    void SetText(std::string_view utf8);
    std::string Text();
    // Answers a request of another client or notes the loss of the selection; false for an
    // event that is not the selection's.
    bool HandleEvent(const _XEvent& event);

  private:
    XWindowId Window();
    void OnRequest(const _XEvent& event);
    // Waits a bounded time for the answer to a conversion; other events stay queued in Xlib.
    bool WaitForAnswer(_XEvent& event);
    std::optional<std::string> Convert(XAtom target);

    X11Connection& x_;
    XWindowId window_ = 0;
    bool owned_ = false;
    std::string text_;
};

}  // namespace spanly

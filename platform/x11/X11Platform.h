// The Linux backend on an X display: windows and input over one Xlib connection, with the queue,
// the timers and the wait of the Linux loop. Every window draws into an off-screen cairo image of
// its client size, which is copied to the screen after each paint and on exposure. Each concern is
// a part of its own (X11Parts).
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/x11/X11Parts.h"

namespace spanly {

// The parts are the first base, so they exist before Platform refers to them, and go after it.
class X11Platform final : private X11Parts, public Platform {
  public:
    // Connects to the display (the one DISPLAY names when the name is empty), takes the user's
    // locale and installs itself as the process's platform until it goes. Throws
    // std::runtime_error with a one-line message such as "spanly: cannot open display :99" when the
    // display cannot be used. A connection lost later ends the process with exit code 1 after
    // "spanly: lost the connection to the X display" on standard error.
    explicit X11Platform(const std::string& displayName = {});

    // The X window that shows one of ours (0 for none), for tests that look at it from outside.
    using X11Parts::NativeWindow;
};

}  // namespace spanly

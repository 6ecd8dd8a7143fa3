// The Linux backend on an X display: windows, input, the queue and timers over one Xlib
// connection. Every window draws into an off-screen cairo image of its client size, which is
// copied to the screen after each paint and on exposure. The platform is made of its parts, each
// implementing one concern of the seam; it owns them and wires them together.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/x11/X11Desktop.h"

namespace spanly {

// The parts of the X11 platform, in a base of it so that they are made before the platform that
// gathers references to them, and go after it.
struct X11PlatformParts {
    explicit X11PlatformParts(const std::string& displayName);
    ~X11PlatformParts();
    X11PlatformParts(const X11PlatformParts&) = delete;
    X11PlatformParts& operator=(const X11PlatformParts&) = delete;

    struct Held;
    std::unique_ptr<Held> held;
};

class X11Platform final : private X11PlatformParts, public Platform {
  public:
    // Connects to the display (the one DISPLAY names when the name is empty), takes the user's
    // locale and installs itself as the process's platform; the destructor uninstalls it. Throws
    // std::runtime_error with a one-line message such as "spanly: cannot open display :99" when the
    // display cannot be used. A connection lost later ends the process with exit code 1 after
    // "spanly: lost the connection to the X display" on standard error.
    explicit X11Platform(const std::string& displayName = {});
    ~X11Platform() override;

    // The X window that shows one of ours (0 for none), for tests that look at it from outside.
    unsigned long NativeWindow(WindowId window) const;

  private:
    // Made after the platform, whose whole its message box runs on.
    X11Desktop desktop_;
};

}  // namespace spanly

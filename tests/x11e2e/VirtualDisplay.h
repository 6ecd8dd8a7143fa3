// A virtual X display of the test's own: Xvfb on the first free display number (Xvfb picks it
// and says which), and the openbox window manager on it with only the system's configuration.
// DISPLAY names it while it lives, for the tools the tests run (xdotool); the destructor stops
// the window manager and the server.
#pragma once

#include <memory>
#include <string>

#include "tests/x11e2e/ChildProcess.h"

namespace spanly::test {

class VirtualDisplay {
  public:
    enum class Manager { Openbox, None };
    // The class of the screen's default visual: the one Xvfb gives the depth, or DirectColor with
    // the depth's TrueColor visuals beside it.
    enum class DefaultVisual { OfTheDepth, DirectColor };

    // A screen of the depth given in bits (8, 16, 24, 30). Throws std::runtime_error when the
    // server or the window manager does not come up.
    explicit VirtualDisplay(Manager manager = Manager::Openbox, int depth = 24,
                            DefaultVisual defaultVisual = DefaultVisual::OfTheDepth);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return name_; }
    // Starts openbox and returns once it manages the screen.
    void StartWindowManager();
    // Ends the server at once, as a crash of it would: every client loses its connection.
    void KillServer();

  private:
    std::string name_;
    std::string home_;  // the window manager's home, so that no user configuration applies
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> manager_;
};

}  // namespace spanly::test

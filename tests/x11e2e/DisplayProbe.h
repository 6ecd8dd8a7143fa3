// The tests' own connection to the display: it finds the program's windows and reads what a
// window manager, a taskbar or a screenshot tool would read of them.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "tests/x11e2e/Pixels.h"

struct _XDisplay;

namespace spanly::test {

// An X window id; Xlib itself stays out of the tests' headers, whose names its macros break.
using XWindow = unsigned long;

// Checks the condition until it holds or the time is up; tells whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

class DisplayProbe {
  public:
    explicit DisplayProbe(const std::string& displayName);
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // A viewable window of the process with the given title (WM_NAME), 0 for none.
    XWindow FindWindow(pid_t pid, const std::string& title);
    XWindow WaitForWindow(pid_t pid, const std::string& title);

    std::string Text(XWindow window, const char* property);  // a string property, as stored
    std::vector<long> Cardinals(XWindow window, const char* property);
    std::vector<std::string> AtomNames(XWindow window, const char* property);
    // WM_CLASS: the instance name, then the class name.
    std::pair<std::string, std::string> Class(XWindow window);
    XWindow TransientFor(XWindow window);

    Size ClientSize(XWindow window);
    // The bits of red, green and blue in a pixel of the window's visual.
    std::array<int, 3> ChannelBits(XWindow window);
    // The client area's top-left corner on the screen.
    Point ClientOrigin(XWindow window);
    // The window manager's _NET_FRAME_EXTENTS: left, right, top, bottom (none before it frames
    // the window).
    std::vector<long> FrameExtents(XWindow window) {
        return Cardinals(window, "_NET_FRAME_EXTENTS");
    }
    // The window that the window manager calls active, and the one that has the keyboard.
    XWindow ActiveWindow();
    XWindow KeyboardFocus();

    // Whether the first window (or its frame) stands above the second in the stacking order.
    bool IsAbove(XWindow upper, XWindow lower);
    // What the screen shows of the window's client area, each channel in 8 bits whatever the
    // display's depth.
    Pixels Picture(XWindow window);
    // Asks the window manager to close the window, as the Close of a taskbar entry does.
    void AskToClose(XWindow window);
    // Ends the window's client's connection, as xkill does.
    void KillClient(XWindow window);
    // Whether this client may take the pointer now (an active grab of another client refuses
    // it); a grab that succeeds is given up at once.
    bool CanGrabPointer();

  private:
    _XDisplay* display_ = nullptr;
};

}  // namespace spanly::test

// The windows of the process: top-level windows, popups and the application window that carries
// the taskbar entry, their state, and the mouse capture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/Message.h"

namespace spanly {

enum class WindowKind : std::uint8_t {
    Application,  // never shows an area; carries the taskbar title and icon
    TopLevel,     // a framed window owned by the application window (or by another window)
    Popup,        // a frameless window above its owner, as an open drop-down list
};

enum class FrameStyle : std::uint8_t {
    Single,  // caption bar and a thin fixed frame: not resizable
    Dialog,  // caption bar and a dialog frame, as a message box
};

enum class ShowState : std::uint8_t { Normal, Minimized, Maximized };

struct BorderIcons {
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = false;
};

struct WindowParams {
    WindowKind Kind = WindowKind::TopLevel;
    WindowId Owner = kNoWindow;
    std::string Caption;
    Point Position;   // screen position: the outer top-left corner; for a popup its client's
    Size ClientSize;  // size of the client area
    FrameStyle Frame = FrameStyle::Single;
    BorderIcons Icons;
};

// Receives the messages of one window; the platform calls it from DispatchToWindow.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    // The result is the answer where a message asks one (QueryEndSession: may it end?).
    virtual bool HandleMessage(const Message& message) = 0;
};

// Where a system sends a message inside the call that causes it (Windows sends activation,
// deactivation, capture-changed and cancel-mode messages inside ShowWindow, SetCapture,
// ReleaseCapture and DestroyWindow), the backend queues it instead: Activate, Deactivate,
// CaptureLost and CancelMode reach the toolkit from the queue, after the call has returned, on
// every backend. The toolkit need not be re-entrant there.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    virtual WindowId OpenWindow(const WindowParams& params, WindowHandler* handler) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    // Shows the window in the given state and, for a top-level window, activates it.
    virtual void ShowWindow(WindowId window, ShowState state) = 0;
    virtual void HideWindow(WindowId window) = 0;
    virtual bool IsWindowVisible(WindowId window) const = 0;
    virtual ShowState WindowState(WindowId window) const = 0;
    virtual void ActivateWindow(WindowId window) = 0;
    virtual WindowId ActiveWindow() const = 0;
    // A disabled window receives no input messages.
    virtual void EnableWindow(WindowId window, bool enabled) = 0;
    virtual bool IsWindowEnabled(WindowId window) const = 0;
    // The top-level and popup windows of the process (not the application window), oldest first.
    virtual std::vector<WindowId> TopLevelWindows() const = 0;
    virtual void SetWindowCaption(WindowId window, std::string_view text) = 0;
    virtual std::string WindowText(WindowId window) const = 0;
    // The icon of the application window, its taskbar entry and its windows' title bars; none
    // gives the system's default application icon.
    virtual void SetApplicationIcon(WindowId application, const Bitmap* icon) = 0;
    virtual Point ClientToScreen(WindowId window, Point client) const = 0;
    virtual Size ClientSize(WindowId window) const = 0;
    virtual void SetClientSize(WindowId window, Size size) = 0;

    // While a window holds the capture, every mouse message goes to it, in its client
    // coordinates, wherever the pointer is.
    virtual void SetCapture(WindowId window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual WindowId Capture() const = 0;
};

}  // namespace spanly

// The program's windows on the X server: making, showing, hiding and activating them, their
// off-screen buffers and the copying of them to the screen, the mouse capture (a pointer grab),
// and what the server and the window manager tell of them (exposure, focus, size, the minimised
// state). It is the backend's window system, and what the loop asks of its windows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Graphics.h"
#include "platform/WindowSystem.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/WindowRoster.h"
#include "platform/linux/LinuxEventLoop.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowRecord.h"

namespace spanly {

class X11WindowSystem final : public WindowSystem, public LinuxEventLoop::Windows {
  public:
    // The windows post to the queue, forget their input contexts with the input, and draw with
    // the fonts in the colours of the graphics (their canvases' edges); all must outlive them.
    X11WindowSystem(X11Connection& connection, MessageQueue& queue, X11Input& input,
                    CairoFonts& fonts, const Graphics& colors);
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    // WindowSystem.
    WindowId OpenWindow(const WindowParams& params, WindowHandler* handler) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, ShowState state) override;
    void HideWindow(WindowId window) override;
    bool IsWindowVisible(WindowId window) const override;
    ShowState WindowState(WindowId window) const override;
    void ActivateWindow(WindowId window) override;
    WindowId ActiveWindow() const override { return active_; }
    void EnableWindow(WindowId window, bool enabled) override;
    bool IsWindowEnabled(WindowId window) const override;
    // All but the application window, oldest first.
    std::vector<WindowId> TopLevelWindows() const override { return roster_.TopLevel(); }
    void SetWindowCaption(WindowId window, std::string_view text) override;
    std::string WindowText(WindowId window) const override;
    void SetApplicationIcon(WindowId application, const Bitmap* icon) override;
    Point ClientToScreen(WindowId window, Point client) const override;
    Size ClientSize(WindowId window) const override;
    void SetClientSize(WindowId window, Size size) override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override;
    WindowId Capture() const override { return capture_; }

    // LinuxEventLoop::Windows; mouse input is routed when it arrives.
    bool TakesInput(WindowId id) const override;
    bool HasPaint() const override;
    bool TakePaint(Message& paint) override;
    bool Exists(WindowId id) const override { return Find(id) != nullptr; }
    WindowHandler* HandlerOf(WindowId id) const override;
    WindowId Application() const override { return application_; }

    X11WindowRecord* Find(WindowId id) const;
    WindowId IdOf(XWindowId xid) const;
    // Every window by id, so oldest first.
    const std::map<WindowId, std::unique_ptr<X11WindowRecord>>& All() const { return windows_; }
    // Copies the part of the window's buffer to the screen.
    void CopyToScreen(X11WindowRecord& w, const Rect& area);

    // The server refuses a pointer grab while another client holds the pointer, or before the
    // window is viewable; the capture then stands without its grab, and the grab is asked for
    // again (RetryGrab) while the loop runs, so that a press outside still reaches the
    // capturing window once the pointer is free.
    bool GrabPending() const { return capture_ != kNoWindow && !grabbed_; }
    void RetryGrab();
    // While a window holds the capture, the pointer grab sends it every mouse event; one that
    // was already on its way to another window is taken over in the capturing window's client
    // coordinates. Gives the window the message goes to.
    WindowId RouteMouse(WindowId window, MessageKind kind, Point& pos) const;

    // Events from the server about one of the windows.
    void OnExpose(X11WindowRecord& w, const Rect& area);
    // A window that a box disables, pressed or given the focus, hands the activation on to the
    // box, as the desktop does when a box's disabled owner is clicked: a window manager that
    // raised the window over the box then brings the box back to the front.
    void BringBoxForward(WindowId id);
    // The focus came or went: true when the window became or stopped being the active one.
    bool OnFocus(WindowId id, int type, int mode, int detail);
    void OnWmState(X11WindowRecord& w, WindowId id);
    void OnMapped(X11WindowRecord& w, WindowId id);
    void OnReparented(const X11WindowRecord& w, WindowId id, XWindowId parent);
    void OnConfigured(X11WindowRecord& w, Size size);

  private:
    std::string ApplicationTitle() const;
    Point ClientOrigin(const X11WindowRecord& w) const;
    void Map(X11WindowRecord& w, int initialState);
    void ShowFramed(X11WindowRecord& w, ShowState state);
    // The application window shows nothing itself: minimising it leaves only the taskbar
    // buttons of its framed windows, restoring it brings them back.
    void ShowApplication(X11WindowRecord& app, WindowId appId, ShowState state);
    void RequestActivation(const X11WindowRecord& w);
    // The newest modal box that is shown and takes input, none when no box stands.
    WindowId StandingBox() const;
    // The keyboard that one of the program's windows holds, moved to another as a client may
    // among its own windows: a window manager may answer a request for activation with a mark
    // of urgency alone (sway does, and keeps the window it raised on top), and one that keeps
    // the focus it gave passes none on when a box that took it goes.
    void PassKeyboard(const X11WindowRecord& from, const X11WindowRecord& to);
    // The window that a new framed window is transient for: its framed owner; for a box owned by
    // the program as a whole, the window it disables (the active one, else the newest shown),
    // where there is one; none otherwise.
    WindowId TransientParent(const X11WindowRecord& w) const;
    bool Grab(const X11WindowRecord& w, XTime time);
    // The buffer made anew at the size, keeping what the old one held; nothing changes when it
    // cannot be made.
    void CreateBuffer(X11WindowRecord& w, Size size);
    void ResizeBuffer(X11WindowRecord& w, Size size);

    void Post(MessageKind kind, WindowId id) { queue_.Post(Message::For(id, kind)); }

    X11Connection& x_;
    MessageQueue& queue_;
    X11Input& input_;
    CairoFonts& fonts_;
    const Graphics& colors_;
    X11WindowHints hints_;
    std::map<WindowId, std::unique_ptr<X11WindowRecord>> windows_;
    std::map<XWindowId, WindowId> byXid_;
    WindowRoster roster_;
    WindowId nextId_ = 1;
    WindowId application_ = kNoWindow;
    WindowId active_ = kNoWindow;
    // The window the program last asked to make active, until a window manager has done so.
    WindowId activationWanted_ = kNoWindow;
    WindowId capture_ = kNoWindow;
    bool grabbed_ = false;  // the capture holds the server's pointer grab
};

}  // namespace spanly

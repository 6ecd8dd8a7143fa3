// The program's windows on the X server: making, showing, hiding and activating them, their
// off-screen buffers and the copying of them to the screen, the mouse capture (a pointer grab),
// and what the server and the window manager tell of them (exposure, focus, size, the minimised
// state).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/common/WindowRoster.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Window.h"
#include "platform/x11/X11WindowHints.h"

namespace spanly {

class X11Windows final : public MessageQueue::Windows {
  public:
    // The windows draw with the fonts, which must outlive them.
    // The windows' canvases draw their edges in the colours of the graphics, which must outlive
    // them.
    X11Windows(X11Connection& connection, CairoFonts& fonts, const Graphics& colors);
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    X11Window* Find(WindowId id) const;
    WindowId IdOf(XWindowId xid) const;
    // Every window by id, so oldest first.
    const std::map<WindowId, std::unique_ptr<X11Window>>& All() const { return windows_; }
    WindowId Application() const { return application_; }
    // All but the application window, oldest first.
    std::vector<WindowId> TopLevel() const { return roster_.TopLevel(); }
    WindowId Active() const { return active_; }

    WindowId Create(const WindowParams& params, WindowHandler* handler);
    void Destroy(WindowId id);
    void Show(WindowId id, ShowState state);
    void Hide(WindowId id);
    void Activate(WindowId id);
    void SetText(WindowId id, std::string_view text);
    void SetApplicationIcon(const Bitmap* icon);
    Point ClientOrigin(const X11Window& w) const;
    void SetClientSize(WindowId id, Size size);

    void Invalidate(WindowId id, const Rect& area);
    // The window's canvas with the clip set to the area, or none for a window that is gone or
    // has none. Throws std::logic_error while the window is painting.
    Canvas* BeginPaint(WindowId id, const Rect& area);
    void EndPaint(WindowId id);

    void SetCapture(WindowId id);
    void ReleaseCapture();
    WindowId Capture() const { return capture_; }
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

    // MessageQueue::Windows; mouse input is routed when it arrives.
    bool TakesInput(WindowId id) const override;
    bool HasPaint() const override;
    bool TakePaint(Message& paint) override;

    // Events from the server about one of the windows.
    void OnExpose(X11Window& w, const Rect& area);
    // A window that a box disables, pressed or given the focus, hands the activation on to the
    // box, as the desktop does when a box's disabled owner is clicked: a window manager that
    // raised the window over the box then brings the box back to the front.
    void BringBoxForward(WindowId id);
    // The focus came or went: true when the window became or stopped being the active one.
    bool OnFocus(WindowId id, int type, int mode, int detail);
    void OnWmState(X11Window& w, WindowId id);
    void OnMapped(X11Window& w, WindowId id);
    void OnReparented(const X11Window& w, WindowId id, XWindowId parent);
    void OnConfigured(X11Window& w, Size size);

  private:
    std::string ApplicationTitle() const;
    void Map(X11Window& w, int initialState);
    void ShowFramed(X11Window& w, ShowState state);
    // The application window shows nothing itself: minimising it leaves only the taskbar
    // buttons of its framed windows, restoring it brings them back.
    void ShowApplication(X11Window& app, WindowId appId, ShowState state);
    void RequestActivation(const X11Window& w);
    // The newest modal box that is shown and takes input, none when no box stands.
    WindowId StandingBox() const;
    // The keyboard that one of the program's windows holds, moved to another as a client may
    // among its own windows: a window manager may answer a request for activation with a mark
    // of urgency alone (sway does, and keeps the window it raised on top), and one that keeps
    // the focus it gave passes none on when a box that took it goes.
    void PassKeyboard(const X11Window& from, const X11Window& to);
    // The window that a new framed window is transient for: its framed owner; for a box owned by
    // the program as a whole, the window it disables (the active one, else the newest shown),
    // where there is one; none otherwise.
    WindowId TransientParent(const X11Window& w) const;
    bool Grab(const X11Window& w, XTime time);
    // The buffer made anew at the size, keeping what the old one held; nothing changes when it
    // cannot be made.
    void CreateBuffer(X11Window& w, Size size);
    void CopyToScreen(X11Window& w, const Rect& area);
    void ResizeBuffer(X11Window& w, Size size);

    X11Connection& x_;
    CairoFonts& fonts_;
    const Graphics& colors_;
    X11WindowHints hints_;
    std::map<WindowId, std::unique_ptr<X11Window>> windows_;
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

// The properties that a window manager and a taskbar read of a window: its names and class, the
// icon, the size it may take, the frame's buttons, its kind and its owner, and the process it
// belongs to; and the requests that ask the window manager to change a mapped window's state.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Window.h"

namespace spanly {

class X11WindowHints {
  public:
    explicit X11WindowHints(X11Connection& connection) : x_(connection) {}

    // The application window's X window, which leads the program's window group (0 for none).
    void SetGroupLeader(XWindowId leader) { leader_ = leader; }
    // _NET_WM_ICON's items: width, height, then ARGB pixels; empty for none.
    void SetIcon(std::vector<long> icon) { icon_ = std::move(icon); }

    // WM_NAME or WM_ICON_NAME in the ICCCM encodings, beside the UTF-8 _NET_WM_ variant: a
    // Latin-1 text as a STRING, any other as compound text, whose conversion loads Xlib's
    // locale (a good part of the start when the program's own titles do not need it).
    void SetName(XWindowId xid, XAtom legacy, XAtom net, const std::string& text);
    void SetTitle(XWindowId xid, const std::string& text);
    void SetClass(XWindowId xid, const std::string& title);
    // The taskbar entry of a framed window: the application's title as its icon name and class,
    // and the application's icon.
    void SetTaskbarProperties(const X11Window& w, const std::string& applicationTitle);
    void SetIconProperty(XWindowId xid);
    // A fixed size, unless maximised, where the window manager decides the size.
    void SetSizeHints(const X11Window& w);
    void SetMotifHints(const X11Window& w);
    void SetWmHints(const X11Window& w, int initialState);
    // The _NET_WM_STATE a window is mapped with; once mapped, the window manager owns it.
    void SetInitialNetState(const X11Window& w);
    void SetProcessProperties(XWindowId xid);
    // `transientFor` is the framed window that the window stays above, or none.
    void SetFramedProperties(const X11Window& w, const X11Window* transientFor,
                             const std::string& applicationTitle);
    // The window manager's _NET_WM_STATE maximised pair of a mapped window, by a request to it.
    void ChangeMaximized(const X11Window& w, bool add);
    // Asks the window manager to activate the window, and raises it.
    void RequestActivation(const X11Window& w, XWindowId currentlyActive);
    // Whether a window manager runs: the window that the root names as the manager's check
    // window names itself the same way.
    bool WindowManagerRuns() const;

  private:
    // A client message to the window manager about the window, as the root window receives it.
    void AskWindowManager(const X11Window& w, X11AtomIndex request, std::array<long, 4> data);

    X11Connection& x_;
    XWindowId leader_ = 0;
    std::vector<long> icon_;
};

}  // namespace spanly

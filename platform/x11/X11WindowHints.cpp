/*
 * Writes the properties that window managers and taskbars read of a window and sends the requests
 * that change a mapped window's state. SetFramedProperties writes the whole set for a framed
 * window before it is mapped; the group leader and icon kept here are stamped on each window
 * written afterwards, and SetIconProperty and SetTaskbarProperties rewrite windows already made.
 * Requests go to the root window as client messages, and WindowManagerRuns checks whether any
 * manager is there to receive them.
 */
#include "platform/x11/X11WindowHints.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/LocaleText.h"
#include "platform/x11/X11Property.h"
#include "platform/x11/X11Text.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace spanly {
namespace {

// The window manager hints of the Motif convention, which every current window manager reads:
// which functions the frame offers and which decorations it draws.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr long kMotifFuncResize = 2, kMotifFuncMove = 4, kMotifFuncMinimize = 8,
               kMotifFuncMaximize = 16, kMotifFuncClose = 32;
constexpr long kMotifDecorBorder = 2, kMotifDecorResizeH = 4, kMotifDecorTitle = 8,
               kMotifDecorMenu = 16, kMotifDecorMinimize = 32, kMotifDecorMaximize = 64;

// The action word of a _NET_WM_STATE request, and the source indication that marks a request as
// coming from an application.
constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

std::vector<long> AtomList(std::initializer_list<XAtom> atoms) {
    return {atoms.begin(), atoms.end()};
}

}  // namespace

void X11WindowHints::SetName(XWindowId xid, XAtom legacy, XAtom net, const std::string& text) {
    // A title that fits Latin-1 exactly is written as STRING without loading Xlib's locale; any
    // other goes through compound text.
    if (const auto latin1 = ExactLatin1(text)) {
        WriteBytesProperty(x_.display, xid, legacy, XA_STRING, *latin1);
    } else {
        char* list[] = {const_cast<char*>(text.c_str())};
        XTextProperty property{};
        // Xlib picks STRING or COMPOUND_TEXT by the characters; a negative result is a failure,
        // which leaves the legacy property unwritten.
        if (Xutf8TextListToTextProperty(x_.display, list, 1, XStdICCTextStyle, &property) >= 0) {
            XSetTextProperty(x_.display, xid, &property, legacy);
            XFree(property.value);
        }
    }
    // The UTF-8 variant is always written, so window managers that read it see the text unchanged.
    WriteBytesProperty(x_.display, xid, net, x_.atoms[kUtf8String], text);
}

void X11WindowHints::SetTitle(XWindowId xid, const std::string& text) {
    SetName(xid, XA_WM_NAME, x_.atoms[kNetWmName], text);
}

void X11WindowHints::SetClass(XWindowId xid, const std::string& title) {
    // WM_CLASS holds an instance name and a class name: the title "Notes" gives "notes" and
    // "Notes". Both are copies because XClassHint takes writable strings.
    std::string name = LowerCaseUtf8(title);
    std::string className = title;
    XClassHint hint{name.data(), className.data()};
    XSetClassHint(x_.display, xid, &hint);
}

void X11WindowHints::SetTaskbarProperties(const X11Window& w, const std::string& applicationTitle) {
    SetName(w.Xid, XA_WM_ICON_NAME, x_.atoms[kNetWmIconName], applicationTitle);
    SetClass(w.Xid, applicationTitle);
    SetIconProperty(w.Xid);
}

void X11WindowHints::SetIconProperty(XWindowId xid) {
    if (icon_.empty()) {
        // With no icon the property is deleted rather than left holding a previous icon.
        XDeleteProperty(x_.display, xid, x_.atoms[kNetWmIcon]);
    } else {
        WriteLongsProperty(x_.display, xid, x_.atoms[kNetWmIcon], XA_CARDINAL, icon_);
    }
}

void X11WindowHints::SetSizeHints(const X11Window& w) {
    XSizeHints hints{};
    // The position is given as the user's, so window managers place the window where it was asked
    // for rather than where they would.
    hints.flags = USPosition | PPosition | PWinGravity;
    hints.x = w.Position.X;
    hints.y = w.Position.Y;
    hints.win_gravity = NorthWestGravity;  // the position is the frame's outer corner
    if (w.State != ShowState::Maximized) {
        hints.flags |= PMinSize | PMaxSize;
        // Minimum and maximum are equal, so the window cannot be resized; a zero side becomes 1,
        // so a client of 0 x 200 is hinted as 1 x 200.
        hints.min_width = hints.max_width = std::max(1, w.NormalClient.Width);
        hints.min_height = hints.max_height = std::max(1, w.NormalClient.Height);
    }
    XSetWMNormalHints(x_.display, w.Xid, &hints);
}

void X11WindowHints::SetMotifHints(const X11Window& w) {
    // Every framed window can be moved and has a border and a title; the other functions and
    // buttons follow its icons and state.
    long functions = kMotifFuncMove;
    long decorations = kMotifDecorBorder | kMotifDecorTitle;
    if (w.Icons.SystemMenu) {
        functions |= kMotifFuncClose;
        decorations |= kMotifDecorMenu;
    }
    // Only single frames get a minimise button; dialogs never do.
    if (w.Icons.Minimize && w.Frame == FrameStyle::Single) {
        functions |= kMotifFuncMinimize;
        decorations |= kMotifDecorMinimize;
    }
    // A maximised window keeps its maximise function even without the icon, since a window manager
    // restores only a window it may still maximise.
    if (w.Icons.Maximize || w.State == ShowState::Maximized) {
        functions |= kMotifFuncMaximize | kMotifFuncResize;
        decorations |= kMotifDecorMaximize | kMotifDecorResizeH;
    }
    // The Motif hints are five longs: which fields are set, functions, decorations, an input mode
    // and a status; only the first two fields are marked set.
    WriteLongsProperty(x_.display, w.Xid, x_.atoms[kMotifWmHints], x_.atoms[kMotifWmHints],
                       {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0});
}

void X11WindowHints::SetWmHints(const X11Window& w, int initialState) {
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // Input is 1 so that the window manager gives the window the keyboard focus.
    hints.input = 1;
    hints.initial_state = initialState;
    // The group hint is written only once an application window exists to lead the group.
    if (leader_ != 0) {
        hints.flags |= WindowGroupHint;
        hints.window_group = leader_;
    }
    XSetWMHints(x_.display, w.Xid, &hints);
}

void X11WindowHints::SetInitialNetState(const X11Window& w) {
    std::vector<long> state;
    if (w.Frame == FrameStyle::Dialog)
        state.push_back(static_cast<long>(x_.atoms[kNetWmStateModal]));
    if (w.State == ShowState::Maximized) {
        state.push_back(static_cast<long>(x_.atoms[kNetWmStateMaximizedVert]));
        state.push_back(static_cast<long>(x_.atoms[kNetWmStateMaximizedHorz]));
    }
    // An empty list is written when neither applies, so no state of an earlier mapping is carried
    // over.
    WriteLongsProperty(x_.display, w.Xid, x_.atoms[kNetWmState], XA_ATOM, state);
}

void X11WindowHints::SetProcessProperties(XWindowId xid) {
    // The process id and host let a window manager find the process behind the window.
    WriteLongsProperty(x_.display, xid, x_.atoms[kNetWmPid], XA_CARDINAL, {getpid()});
    char host[256] = {};
    // One byte short of the buffer, so the name stays terminated when gethostname cuts it off.
    if (gethostname(host, sizeof host - 1) == 0) {
        WriteBytesProperty(x_.display, xid, XA_WM_CLIENT_MACHINE, XA_STRING, host);
    }
    if (leader_ != 0) {
        // WM_CLIENT_LEADER names the application window, tying the window to the program's
        // session.
        WriteLongsProperty(x_.display, xid, x_.atoms[kWmClientLeader], XA_WINDOW,
                           {static_cast<long>(leader_)});
    }
}

void X11WindowHints::SetFramedProperties(const X11Window& w, const X11Window* transientFor,
                                         const std::string& applicationTitle) {
    SetTitle(w.Xid, w.Text);
    SetTaskbarProperties(w, applicationTitle);
    SetSizeHints(w);
    SetMotifHints(w);
    SetWmHints(w, NormalState);
    SetProcessProperties(w.Xid);
    // With WM_DELETE_WINDOW listed, the frame's close button sends the program a message instead
    // of ending its connection.
    Atom protocols[] = {x_.atoms[kWmDeleteWindow]};
    XSetWMProtocols(x_.display, w.Xid, protocols, 1);
    const bool dialog = w.Frame == FrameStyle::Dialog;
    // Dialogs are typed as dialogs, every other framed window as normal.
    WriteLongsProperty(
        x_.display, w.Xid, x_.atoms[kNetWmWindowType], XA_ATOM,
        AtomList({x_.atoms[dialog ? kNetWmWindowTypeDialog : kNetWmWindowTypeNormal]}));
    // A window stays above the one it is transient for. A dialog with none is transient for the
    // root window, which window managers take for the whole window group: it stays above all of
    // the program's windows and, modal, takes the focus when one of them is clicked.
    if (dialog || transientFor != nullptr) {
        XSetTransientForHint(x_.display, w.Xid,
                             transientFor != nullptr ? transientFor->Xid : x_.root);
    }
    SetInitialNetState(w);
}

void X11WindowHints::AskWindowManager(const X11Window& w, X11AtomIndex request,
                                      std::array<long, 4> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.Xid;
    e.xclient.message_type = x_.atoms[request];
    e.xclient.format = 32;
    std::copy(data.begin(), data.end(), e.xclient.data.l);
    // Window manager requests go to the root window with the substructure masks, which the manager
    // selects on the root.
    XSendEvent(x_.display, x_.root, 0, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11WindowHints::ChangeMaximized(const X11Window& w, bool add) {
    // Adds or removes both maximised states in one request, so the window is maximised or restored
    // in both directions together.
    AskWindowManager(w, kNetWmState,
                     {add ? kNetWmStateAdd : kNetWmStateRemove,
                      static_cast<long>(x_.atoms[kNetWmStateMaximizedVert]),
                      static_cast<long>(x_.atoms[kNetWmStateMaximizedHorz]), kSourceApplication});
}

void X11WindowHints::RequestActivation(const X11Window& w, XWindowId currentlyActive) {
    // The timestamp of the user's last event and the window now active let the window manager
    // judge whether to grant the activation.
    AskWindowManager(w, kNetActiveWindow,
                     {kSourceApplication, static_cast<long>(x_.lastEventTime),
                      static_cast<long>(currentlyActive), 0});
    // Raised directly as well, which takes effect even where no window manager answers the
    // request.
    XRaiseWindow(x_.display, w.Xid);
}

bool X11WindowHints::WindowManagerRuns() const {
    const auto checkWindow = [this](XWindowId window) -> XWindowId {
        // Exactly one item of type WINDOW is accepted, read from the root or from the window it
        // names.
        const auto value =
            ReadProperty(x_.display, window, x_.atoms[kNetSupportingWmCheck], XA_WINDOW, 32, 1, 1);
        return value ? static_cast<XWindowId>(value->Longs[0]) : 0;
    };
    const XWindowId check = checkWindow(x_.root);
    // A property left on the root by a manager that has gone names a window that no longer exists
    // or no longer names itself, so both reads must agree.
    return check != 0 && checkWindow(check) == check;
}

}  // namespace spanly

#include "platform/x11/X11Platform.h"

#include <cairo.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/Today.h"
#include "core/Utf8.h"
#include "platform/EmbeddedResources.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/common/ClassicColors.h"
#include "platform/common/LocaleText.h"
#include "platform/common/OwnMessageBox.h"
#include "platform/x11/SessionEndSignal.h"
#include "platform/x11/TimerList.h"
#include "platform/x11/X11Keys.h"

// Xlib comes last: its macros (None, Bool, Status, True, False) would break our own names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace spanly {
namespace {

constexpr unsigned long kDoubleClickMilliseconds = 500;
constexpr int kDoubleClickDistance = 4;
constexpr int kClipboardWaitMilliseconds = 1000;

enum AtomIndex {
    kWmProtocols,
    kWmDeleteWindow,
    kWmState,
    kWmClientLeader,
    kNetWmName,
    kNetWmIconName,
    kUtf8String,
    kNetWmIcon,
    kNetWmPid,
    kMotifWmHints,
    kNetWmWindowType,
    kNetWmWindowTypeNormal,
    kNetWmWindowTypeDialog,
    kNetWmState,
    kNetWmStateModal,
    kNetWmStateMaximizedVert,
    kNetWmStateMaximizedHorz,
    kNetActiveWindow,
    kNetSupportingWmCheck,
    kClipboard,
    kTargets,
    kSpanlySelection,
    kAtomCount
};

const char* const kAtomNames[kAtomCount] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "WM_CLIENT_LEADER",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "UTF8_STRING",
    "_NET_WM_ICON",
    "_NET_WM_PID",
    "_MOTIF_WM_HINTS",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MODAL",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_ACTIVE_WINDOW",
    "_NET_SUPPORTING_WM_CHECK",
    "CLIPBOARD",
    "TARGETS",
    "SPANLY_SELECTION",
};

// The window manager hints of the Motif convention, which every current window manager reads:
// which functions the frame offers and which decorations it draws.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr long kMotifFuncResize = 2, kMotifFuncMove = 4, kMotifFuncMinimize = 8,
               kMotifFuncMaximize = 16, kMotifFuncClose = 32;
constexpr long kMotifDecorBorder = 2, kMotifDecorResizeH = 4, kMotifDecorTitle = 8,
               kMotifDecorMenu = 16, kMotifDecorMinimize = 32, kMotifDecorMaximize = 64;

constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

std::int64_t NowMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

extern "C" int OnXIOError(Display*) {
    static const char kMessage[] = "spanly: lost the connection to the X display\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);  // Xlib requires this handler not to return
}

// Requests on a window that the window manager or the server already let go of (the focus for
// a window not yet viewable, a property of a destroyed window) fail harmlessly and are ignored;
// a server out of resources cannot show the program any more.
extern "C" int OnXError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAlloc || error->error_code == BadImplementation) {
        static const char kMessage[] = "spanly: the X display refused a request\n";
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        _exit(1);
    }
    return 0;
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// The text in Latin-1, if it holds nothing else (and no control character but tab and line feed,
// as the ICCCM's STRING allows).
std::optional<std::string> ExactLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, i);
        const char32_t c = unit.CodePoint;
        const bool control = c < 0x20 ? c != '\t' && c != '\n' : c >= 0x7F && c < 0xA0;
        if (!unit.Valid || c > 0xFF || control) return std::nullopt;
        out += static_cast<char>(c);
        i += unit.Length;
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, i);
        out += unit.CodePoint <= 0xFF ? static_cast<char>(unit.CodePoint) : '?';
        i += unit.Length;
    }
    return out;
}

// Text in the locale's character set as UTF-8.
std::string LocaleTextToUtf8(const char* text) {
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        return text;
    }
    iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in(text);
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const bool ok = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    if (!ok) return {};
    out.resize(out.size() - outLeft);
    return out;
}

// The screen's pixels per inch from the X resources ("Xft.dpi: 120"), or 96 without it.
int DpiFromResources(std::string_view resources) {
    constexpr std::string_view kKey = "Xft.dpi:";
    for (std::size_t start = 0; start < resources.size();) {
        std::size_t end = resources.find('\n', start);
        if (end == std::string_view::npos) end = resources.size();
        const std::string_view line = resources.substr(start, end - start);
        if (line.starts_with(kKey)) {
            const std::string value(line.substr(kKey.size()));
            const double dpi = std::strtod(value.c_str(), nullptr);
            if (dpi >= 1 && dpi <= 10000) return static_cast<int>(std::lround(dpi));
        }
        start = end + 1;
    }
    return 96;
}

// Opens the display. Xlib writes a server's reason for refusing the connection to standard error
// itself; it is caught on the way and handed back, so that the program says it in its own line.
Display* OpenDisplay(const char* name, std::string& refusal) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return XOpenDisplay(name);
    std::fflush(stderr);
    const int savedError = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    Display* display = XOpenDisplay(name);
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    close(fds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    for (std::size_t start = 0; start < said.size();) {
        std::size_t end = said.find('\n', start);
        if (end == std::string::npos) end = said.size();
        std::string line = said.substr(start, end - start);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
            line.pop_back();
        }
        if (line.starts_with("Xlib: ")) line.erase(0, 6);
        if (!line.empty()) refusal += (refusal.empty() ? "" : "; ") + line;
        start = end + 1;
    }
    return display;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

}  // namespace

struct X11Platform::State {
    struct Win {
        WindowKind Kind = WindowKind::TopLevel;
        FrameStyle Frame = FrameStyle::Single;
        BorderIcons Icons;
        WindowId Owner = kNoWindow;
        WindowHandler* Handler = nullptr;
        ::Window Xid = 0;
        std::string Text;
        Point Position;  // where it was created: the outer corner, for a popup its client's
        Size Client;
        Size NormalClient;  // the fixed size, which a maximised window comes back to
        bool Enabled = true;
        bool Visible = false;  // shown by the program; a minimised window stays visible
        bool Mapped = false;   // mapped by us, not withdrawn since
        bool Painted = false;  // the buffer holds a finished paint
        ShowState State = ShowState::Normal;
        ShowState StateBeforeMinimize = ShowState::Normal;
        Rect Pending;
        Rect PaintArea;
        SurfacePtr Surface;  // declared before the canvas, which draws on it
        std::unique_ptr<CairoCanvas> Canvas;
        XIC InputContext = nullptr;
    };

    struct Press {
        WindowId Window = kNoWindow;
        unsigned Button = 0;
        Time At = 0;
        int X = 0;
        int Y = 0;
        int Clicks = 0;
    };

    Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    GC gc = nullptr;
    Atom atoms[kAtomCount] = {};
    std::map<WindowId, std::unique_ptr<Win>> windows;  // by id, so oldest first
    std::map<::Window, WindowId> byXid;
    WindowId nextId = 1;
    WindowId application = kNoWindow;
    WindowId active = kNoWindow;
    // The window the program last asked to make active, until a window manager has done so.
    WindowId activationWanted = kNoWindow;
    WindowId capture = kNoWindow;
    std::deque<Message> queue;
    std::optional<int> quit;  // taken once the posted messages are
    TimerList timers;
    SessionEndSignal sessionEnd;
    Press lastPress;
    Time lastEventTime = CurrentTime;
    XIM inputMethod = nullptr;
    bool inputMethodTried = false;
    ::Window selectionWindow = 0;
    bool ownsClipboard = false;
    std::string clipboard;
    std::vector<long> icon;  // _NET_WM_ICON: width, height, then ARGB pixels
    int pixelsPerInch = 96;
    std::array<std::string, 7> weekdayNames;
    SurfacePtr measuringSurface;
    std::unique_ptr<CairoCanvas> measuringCanvas;
    int systemFontHeight = 0;

    Win* Find(WindowId id) const {
        const auto it = windows.find(id);
        return it == windows.end() ? nullptr : it->second.get();
    }
    WindowId IdOf(::Window xid) const {
        const auto it = byXid.find(xid);
        return it == byXid.end() ? kNoWindow : it->second;
    }
    bool IsFramed(const Win& w) const { return w.Kind == WindowKind::TopLevel; }
    // Whether the window has a paint to come: shown, on the screen, and partly invalid.
    bool Paints(const Win& w) const {
        return w.Visible && w.State != ShowState::Minimized && !w.Pending.IsEmpty();
    }

    void Post(MessageKind kind, WindowId window) {
        Message m;
        m.Kind = kind;
        m.Window = window;
        m.Time = static_cast<std::uint32_t>(NowMilliseconds());
        queue.push_back(m);
    }
    void PostInput(Message m) {
        m.Time = static_cast<std::uint32_t>(NowMilliseconds());
        m.Window = RouteMouse(m.Window, m.Kind, m.Pos);
        // Moves are merged: only the latest position of a run of moves matters.
        if (m.Kind == MessageKind::MouseMove && !queue.empty() &&
            queue.back().Kind == MessageKind::MouseMove && queue.back().Window == m.Window) {
            queue.back() = m;
            return;
        }
        queue.push_back(m);
    }

    // While a window holds the capture, the pointer grab sends it every mouse event; one that
    // was already on its way to another window is taken over in the capturing window's client
    // coordinates.
    WindowId RouteMouse(WindowId window, MessageKind kind, Point& pos) const {
        const bool mouse = kind == MessageKind::MouseDown || kind == MessageKind::MouseUp ||
                           kind == MessageKind::MouseMove || kind == MessageKind::MouseWheel;
        const Win* from = Find(window);
        const Win* to = Find(capture);
        if (!mouse || to == nullptr || window == capture || from == nullptr) return window;
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, from->Xid, to->Xid, pos.X, pos.Y, &x, &y, &child);
        pos = {x, y};
        return capture;
    }

    // Properties.
    void SetUtf8Property(::Window xid, Atom property, std::string_view text) {
        XChangeProperty(display, xid, property, atoms[kUtf8String], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    }
    void SetAtomsProperty(::Window xid, Atom property, const std::vector<Atom>& values) {
        XChangeProperty(display, xid, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
    }
    // WM_NAME or WM_ICON_NAME in the ICCCM encodings, beside the UTF-8 _NET_WM_ variant: a
    // Latin-1 text as a STRING, any other as compound text, whose conversion loads Xlib's
    // locale (a good part of the start when the program's own titles do not need it).
    void SetName(::Window xid, Atom legacy, Atom net, const std::string& text) {
        if (const auto latin1 = ExactLatin1(text)) {
            XChangeProperty(display, xid, legacy, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin1->data()),
                            static_cast<int>(latin1->size()));
        } else {
            char* list[] = {const_cast<char*>(text.c_str())};
            XTextProperty property{};
            if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) >= 0) {
                XSetTextProperty(display, xid, &property, legacy);
                XFree(property.value);
            }
        }
        SetUtf8Property(xid, net, text);
    }

    std::string ApplicationTitle() const {
        const Win* app = Find(application);
        return app != nullptr ? app->Text : std::string("spanly");
    }

    // The taskbar entry of a framed window: the application's title as its icon name and class,
    // and the application's icon.
    void SetTaskbarProperties(const Win& w) {
        const std::string title = ApplicationTitle();
        SetName(w.Xid, XA_WM_ICON_NAME, atoms[kNetWmIconName], title);
        SetClass(w.Xid, title);
        SetIconProperty(w.Xid);
    }
    void SetClass(::Window xid, const std::string& title) {
        std::string name = LowerCaseUtf8(title);
        std::string className = title;
        XClassHint hint{name.data(), className.data()};
        XSetClassHint(display, xid, &hint);
    }
    void SetIconProperty(::Window xid) {
        if (icon.empty()) {
            XDeleteProperty(display, xid, atoms[kNetWmIcon]);
        } else {
            XChangeProperty(display, xid, atoms[kNetWmIcon], XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(icon.data()),
                            static_cast<int>(icon.size()));
        }
    }

    // A fixed size, unless maximised, where the window manager decides the size.
    void SetSizeHints(const Win& w) {
        XSizeHints hints{};
        hints.flags = USPosition | PPosition | PWinGravity;
        hints.x = w.Position.X;
        hints.y = w.Position.Y;
        hints.win_gravity = NorthWestGravity;  // the position is the frame's outer corner
        if (w.State != ShowState::Maximized) {
            hints.flags |= PMinSize | PMaxSize;
            hints.min_width = hints.max_width = std::max(1, w.NormalClient.Width);
            hints.min_height = hints.max_height = std::max(1, w.NormalClient.Height);
        }
        XSetWMNormalHints(display, w.Xid, &hints);
    }
    void SetMotifHints(const Win& w) {
        long functions = kMotifFuncMove;
        long decorations = kMotifDecorBorder | kMotifDecorTitle;
        if (w.Icons.SystemMenu) {
            functions |= kMotifFuncClose;
            decorations |= kMotifDecorMenu;
        }
        if (w.Icons.Minimize && w.Frame == FrameStyle::Single) {
            functions |= kMotifFuncMinimize;
            decorations |= kMotifDecorMinimize;
        }
        if (w.Icons.Maximize || w.State == ShowState::Maximized) {
            functions |= kMotifFuncMaximize | kMotifFuncResize;
            decorations |= kMotifDecorMaximize | kMotifDecorResizeH;
        }
        const long hints[5] = {kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
        XChangeProperty(display, w.Xid, atoms[kMotifWmHints], atoms[kMotifWmHints], 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
    }
    void SetWmHints(const Win& w, int initialState) {
        XWMHints hints{};
        hints.flags = InputHint | StateHint;
        hints.input = 1;
        hints.initial_state = initialState;
        if (const Win* app = Find(application)) {
            hints.flags |= WindowGroupHint;
            hints.window_group = app->Xid;
        }
        XSetWMHints(display, w.Xid, &hints);
    }
    // The _NET_WM_STATE a window is mapped with; once mapped, the window manager owns it.
    void SetInitialNetState(const Win& w) {
        std::vector<Atom> state;
        if (w.Frame == FrameStyle::Dialog) state.push_back(atoms[kNetWmStateModal]);
        if (w.State == ShowState::Maximized) {
            state.push_back(atoms[kNetWmStateMaximizedVert]);
            state.push_back(atoms[kNetWmStateMaximizedHorz]);
        }
        SetAtomsProperty(w.Xid, atoms[kNetWmState], state);
    }
    void SetProcessProperties(::Window xid) {
        const long pid = getpid();
        XChangeProperty(display, xid, atoms[kNetWmPid], XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) {
            XChangeProperty(display, xid, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(host),
                            static_cast<int>(std::strlen(host)));
        }
        if (const Win* app = Find(application)) {
            XChangeProperty(display, xid, atoms[kWmClientLeader], XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&app->Xid), 1);
        }
    }
    void SetFramedProperties(const Win& w) {
        SetName(w.Xid, XA_WM_NAME, atoms[kNetWmName], w.Text);
        SetTaskbarProperties(w);
        SetSizeHints(w);
        SetMotifHints(w);
        SetWmHints(w, NormalState);
        SetProcessProperties(w.Xid);
        Atom protocols[] = {atoms[kWmDeleteWindow]};
        XSetWMProtocols(display, w.Xid, protocols, 1);
        const bool dialog = w.Frame == FrameStyle::Dialog;
        SetAtomsProperty(w.Xid, atoms[kNetWmWindowType],
                         {atoms[dialog ? kNetWmWindowTypeDialog : kNetWmWindowTypeNormal]});
        // A dialog stays above its owner. One owned by the application (or by nobody) is
        // transient for the root window, which window managers take for the whole window group:
        // it stays above all of the program's windows and, modal, takes the focus when one of
        // them is clicked.
        const Win* owner = Find(w.Owner);
        const bool ownedByWindow = owner != nullptr && owner->Kind == WindowKind::TopLevel;
        if (dialog || ownedByWindow) {
            XSetTransientForHint(display, w.Xid, ownedByWindow ? owner->Xid : root);
        }
        SetInitialNetState(w);
    }

    // The window manager's _NET_WM_STATE of a mapped window, by a request to it.
    void ChangeNetState(const Win& w, bool add, Atom first, Atom second) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.Xid;
        e.xclient.message_type = atoms[kNetWmState];
        e.xclient.format = 32;
        e.xclient.data.l[0] = add ? kNetWmStateAdd : kNetWmStateRemove;
        e.xclient.data.l[1] = static_cast<long>(first);
        e.xclient.data.l[2] = static_cast<long>(second);
        e.xclient.data.l[3] = kSourceApplication;
        XSendEvent(display, root, 0, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    void RequestActivation(const Win& w) {
        activationWanted = IdOf(w.Xid);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.Xid;
        e.xclient.message_type = atoms[kNetActiveWindow];
        e.xclient.format = 32;
        e.xclient.data.l[0] = kSourceApplication;
        e.xclient.data.l[1] = static_cast<long>(lastEventTime);
        const Win* current = Find(active);
        e.xclient.data.l[2] = current != nullptr ? static_cast<long>(current->Xid) : 0;
        XSendEvent(display, root, 0, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XRaiseWindow(display, w.Xid);
    }

    // Whether a window manager runs: the window that the root names as the manager's check
    // window names itself the same way.
    bool WindowManagerRuns() const {
        const auto checkWindow = [this](::Window window) -> ::Window {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            ::Window found = 0;
            if (XGetWindowProperty(display, window, atoms[kNetSupportingWmCheck], 0, 1, 0,
                                   XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                data != nullptr) {
                if (count == 1 && format == 32) found = *reinterpret_cast<::Window*>(data);
                XFree(data);
            }
            return found;
        };
        const ::Window check = checkWindow(root);
        return check != 0 && checkWindow(check) == check;
    }

    // The activation the program asked for, once the window is on the screen. With no window
    // manager to give the focus the program takes it itself; a window manager that starts
    // later and frames the window drops the focus at its start, so it is asked again.
    void OnMapped(Win& w, WindowId id) {
        if (id != activationWanted || active == id || WindowManagerRuns()) return;
        XSetInputFocus(display, w.Xid, RevertToParent, CurrentTime);
    }
    void OnReparented(const Win& w, WindowId id, ::Window parent) {
        if (id == activationWanted && parent != root) RequestActivation(w);
    }

    void Map(Win& w, int initialState) {
        if (!w.Mapped) {
            if (IsFramed(w)) {
                SetWmHints(w, initialState);
                SetInitialNetState(w);
            }
            w.Mapped = true;
        }
        XMapRaised(display, w.Xid);
    }

    void ShowFramed(Win& w, ShowState state) {
        const bool wasMaximized = w.State == ShowState::Maximized;
        const bool wasMapped = w.Mapped;
        w.Visible = true;
        if (state == ShowState::Minimized) {
            if (w.State != ShowState::Minimized) w.StateBeforeMinimize = w.State;
            w.State = ShowState::Minimized;
            if (w.Mapped) {
                XIconifyWindow(display, w.Xid, screen);
            } else {
                Map(w, IconicState);
            }
            return;
        }
        w.State = state;
        const bool maximize = state == ShowState::Maximized;
        if (wasMaximized != maximize) {
            // The window manager maximises only a window it may resize, and restores only one
            // it may still maximise: the size is freed before maximising and fixed after.
            if (wasMapped && !maximize) {
                ChangeNetState(w, false, atoms[kNetWmStateMaximizedVert],
                               atoms[kNetWmStateMaximizedHorz]);
            }
            SetSizeHints(w);
            SetMotifHints(w);
            if (wasMapped && maximize) {
                ChangeNetState(w, true, atoms[kNetWmStateMaximizedVert],
                               atoms[kNetWmStateMaximizedHorz]);
            }
        }
        Map(w, NormalState);
        RequestActivation(w);
    }

    // The application window shows nothing itself: minimising it leaves only the taskbar
    // buttons of its framed windows, restoring it brings them back.
    void ShowApplication(Win& app, WindowId appId, ShowState state) {
        app.Visible = true;
        app.State = state == ShowState::Minimized ? ShowState::Minimized : ShowState::Normal;
        for (auto& [id, w] : windows) {
            if (w->Owner != appId || w->Kind != WindowKind::TopLevel ||
                w->Frame != FrameStyle::Single) {
                continue;
            }
            if (state == ShowState::Minimized) {
                if (w->State != ShowState::Minimized || !w->Mapped) {
                    ShowFramed(*w, ShowState::Minimized);
                }
            } else if (w->Visible && w->State == ShowState::Minimized) {
                ShowFramed(*w, w->StateBeforeMinimize);
            }
        }
    }

    Point ClientOrigin(const Win& w) const {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, w.Xid, root, 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Drawing.
    void CreateBuffer(Win& w) {
        SurfacePtr surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, w.Client.Width, w.Client.Height));
        if (w.Surface) {
            cairo_t* cr = cairo_create(surface.get());
            cairo_set_source_surface(cr, w.Surface.get(), 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        w.Canvas.reset();
        w.Surface = std::move(surface);
        w.Canvas = std::make_unique<CairoCanvas>(w.Surface.get());
    }
    void CopyToScreen(Win& w, const Rect& area) {
        const Rect r = area.Intersect(Rect{0, 0, w.Client.Width, w.Client.Height});
        if (r.IsEmpty() || w.Xid == 0) return;
        cairo_surface_flush(w.Surface.get());
        XImage image{};
        image.width = w.Client.Width;
        image.height = w.Client.Height;
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(w.Surface.get()));
        image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = 32;
        image.depth = 24;
        image.bytes_per_line = cairo_image_surface_get_stride(w.Surface.get());
        image.bits_per_pixel = 32;
        image.red_mask = 0xFF0000;
        image.green_mask = 0x00FF00;
        image.blue_mask = 0x0000FF;
        if (XInitImage(&image) == 0) return;
        XPutImage(display, w.Xid, gc, &image, r.Left, r.Top, r.Left, r.Top,
                  static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    }
    void ResizeBuffer(Win& w, Size size) {
        if (size == w.Client) return;
        w.Client = size;
        CreateBuffer(w);
        w.Pending = Rect{0, 0, size.Width, size.Height};
    }

    // Input.
    XIC InputContext(Win& w, WindowId id) {
        if (!inputMethodTried) {
            // Xlib's locale, which the input method stands on, is loaded at the first key.
            inputMethodTried = true;
            if (XSupportsLocale()) XSetLocaleModifiers("");
            inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
        }
        if (inputMethod == nullptr) return nullptr;
        if (w.InputContext == nullptr) {
            w.InputContext =
                XCreateIC(inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                          XNClientWindow, w.Xid, XNFocusWindow, w.Xid, nullptr);
            if (w.InputContext != nullptr && active == id) XSetICFocus(w.InputContext);
        }
        return w.InputContext;
    }

    static unsigned ModifiersOf(unsigned state) {
        unsigned modifiers = kNoModifier;
        if (state & ShiftMask) modifiers |= kShift;
        if (state & ControlMask) modifiers |= kCtrl;
        if (state & Mod1Mask) modifiers |= kAlt;
        return modifiers;
    }

    // The click count of a press: a second press of the same button on the same window within
    // the double-click time and distance is a double click; a third starts over.
    int CountClicks(WindowId id, const XButtonEvent& e) {
        const bool repeat = lastPress.Window == id && lastPress.Button == e.button &&
                            lastPress.Clicks == 1 &&
                            e.time - lastPress.At <= kDoubleClickMilliseconds &&
                            std::abs(e.x_root - lastPress.X) <= kDoubleClickDistance &&
                            std::abs(e.y_root - lastPress.Y) <= kDoubleClickDistance;
        lastPress = {id, e.button, e.time, e.x_root, e.y_root, repeat ? 2 : 1};
        return lastPress.Clicks;
    }

    void OnButton(WindowId id, const XButtonEvent& e, bool press) {
        Message m;
        m.Window = id;
        m.Pos = {e.x, e.y};
        m.Modifiers = ModifiersOf(e.state);
        if (e.button == Button4 || e.button == Button5) {
            if (!press) return;
            m.Kind = MessageKind::MouseWheel;
            m.WheelDelta = e.button == Button4 ? kWheelNotch : -kWheelNotch;
            PostInput(m);
            return;
        }
        switch (e.button) {
            case Button1:
                m.Button = MouseButton::Left;
                break;
            case Button2:
                m.Button = MouseButton::Middle;
                break;
            case Button3:
                m.Button = MouseButton::Right;
                break;
            default:
                return;
        }
        m.Kind = press ? MessageKind::MouseDown : MessageKind::MouseUp;
        if (press) m.Clicks = CountClicks(id, e);
        PostInput(m);
    }

    void OnKey(Win& w, WindowId id, XKeyEvent& e, bool press) {
        Message m;
        m.Window = id;
        m.Modifiers = ModifiersOf(e.state);
        KeySym keysym = 0;
        std::string text;
        if (press) {
            XIC ic = InputContext(w, id);
            if (ic != nullptr && XFilterEvent(reinterpret_cast<XEvent*>(&e), 0)) return;
            char buffer[64];
            if (ic != nullptr) {
                Status status = 0;
                int length = Xutf8LookupString(ic, &e, buffer, static_cast<int>(sizeof buffer),
                                               &keysym, &status);
                if (status == XBufferOverflow) {
                    text.resize(static_cast<std::size_t>(length));
                    length = Xutf8LookupString(ic, &e, text.data(), length, &keysym, &status);
                } else if (status == XLookupChars || status == XLookupBoth) {
                    text.assign(buffer, static_cast<std::size_t>(length));
                }
                if (status != XLookupKeySym && status != XLookupBoth) keysym = 0;
                if (status != XLookupChars && status != XLookupBoth) text.clear();
            } else {
                const int length =
                    XLookupString(&e, buffer, static_cast<int>(sizeof buffer), &keysym, nullptr);
                text = Latin1ToUtf8(std::string_view(buffer, static_cast<std::size_t>(length)));
            }
        } else {
            keysym = XLookupKeysym(&e, 0);
        }
        // Shifted digits and other layouts' letters give the key's first keysym instead.
        m.KeyCode = KeyOfKeysym(keysym);
        if (m.KeyCode == Key{}) m.KeyCode = KeyOfKeysym(XLookupKeysym(&e, 0));
        if (keysym == XK_ISO_Left_Tab) m.Modifiers |= kShift;
        if (m.KeyCode != Key{}) {
            m.Kind = press ? MessageKind::KeyDown : MessageKind::KeyUp;
            PostInput(m);
        }
        // As on the desktop, Alt with a key is a command, not typing; Delete types nothing and
        // Shift+Tab a tab.
        if ((m.Modifiers & kAlt) != 0 || keysym == XK_Delete || keysym == XK_KP_Delete) return;
        if (keysym == XK_ISO_Left_Tab && text.empty()) text = "\t";
        for (std::size_t i = 0; i < text.size();) {
            const Utf8Unit unit = DecodeUtf8(text, i);
            Message c;
            c.Kind = MessageKind::Char;
            c.Window = id;
            c.Char = unit.CodePoint;
            c.Modifiers = m.Modifiers;
            PostInput(c);
            i += unit.Length;
        }
    }

    void OnFocus(Win& w, WindowId id, const XFocusChangeEvent& e) {
        // Focus passing inside the window, following the pointer, or a keyboard grab of the
        // window manager's key bindings does not change which window is active.
        if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
            e.detail == NotifyInferior) {
            return;
        }
        if (e.type == FocusIn && active != id) {
            active = id;
            if (id == activationWanted && WindowManagerRuns()) activationWanted = kNoWindow;
            if (w.InputContext != nullptr) XSetICFocus(w.InputContext);
            Post(MessageKind::Activate, id);
        } else if (e.type == FocusOut && active == id) {
            active = kNoWindow;
            if (w.InputContext != nullptr) XUnsetICFocus(w.InputContext);
            Post(MessageKind::Deactivate, id);
        }
    }

    // The window manager's WM_STATE tells when the user minimised a window or restored it.
    void OnWmState(Win& w, WindowId id) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w.Xid, atoms[kWmState], 0, 2, 0, atoms[kWmState], &type,
                               &format, &count, &after, &data) != Success ||
            data == nullptr) {
            return;
        }
        const long state = count > 0 ? reinterpret_cast<long*>(data)[0] : WithdrawnState;
        XFree(data);
        if (state == IconicState && w.State != ShowState::Minimized) {
            w.StateBeforeMinimize = w.State;
            w.State = ShowState::Minimized;
            Post(MessageKind::Minimize, id);
        } else if (state == NormalState && w.State == ShowState::Minimized) {
            w.State = w.StateBeforeMinimize;
            if (Win* app = Find(application)) app->State = ShowState::Normal;
            Post(MessageKind::Restore, application != kNoWindow ? application : id);
        }
    }

    void OnSettingsChange() {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string resources;
        if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, 1 << 20, 0, XA_STRING, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            resources.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        pixelsPerInch = DpiFromResources(resources);
        if (application != kNoWindow) Post(MessageKind::SettingsChanged, application);
    }

    // The clipboard: our text is served to whoever asks while we own the selection.
    void OnSelectionRequest(const XSelectionRequestEvent& r) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        const Atom property = r.property != 0 ? r.property : r.target;
        if (r.selection == atoms[kClipboard] && ownsClipboard) {
            if (r.target == atoms[kTargets]) {
                SetAtomsProperty(r.requestor, property,
                                 {atoms[kTargets], atoms[kUtf8String], XA_STRING});
                reply.xselection.property = property;
            } else if (r.target == atoms[kUtf8String] || r.target == XA_STRING) {
                const std::string data =
                    r.target == XA_STRING ? Utf8ToLatin1(clipboard) : clipboard;
                XChangeProperty(display, r.requestor, property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<int>(data.size()));
                reply.xselection.property = property;
            }
        }
        XSendEvent(display, r.requestor, 0, 0, &reply);
    }
    ::Window SelectionWindow() {
        if (selectionWindow == 0) {
            selectionWindow = XCreateWindow(display, root, 0, 0, 1, 1, 0, 0, InputOnly,
                                            CopyFromParent, 0, nullptr);
        }
        return selectionWindow;
    }
    // Waits a bounded time for the answer to a conversion; other events stay queued in Xlib.
    bool WaitForSelection(XEvent& event) {
        const std::int64_t deadline = NowMilliseconds() + kClipboardWaitMilliseconds;
        XFlush(display);
        while (!XCheckTypedWindowEvent(display, selectionWindow, SelectionNotify, &event)) {
            const std::int64_t left = deadline - NowMilliseconds();
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left));
            XEventsQueued(display, QueuedAfterReading);
        }
        return true;
    }
    std::optional<std::string> ConvertClipboard(Atom target) {
        XConvertSelection(display, atoms[kClipboard], target, atoms[kSpanlySelection],
                          SelectionWindow(), lastEventTime);
        XEvent event{};
        if (!WaitForSelection(event) || event.xselection.property == 0) return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> text;
        if (XGetWindowProperty(display, selectionWindow, atoms[kSpanlySelection], 0, 1 << 20, 1,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data != nullptr) {
            if (format == 8 && (type == atoms[kUtf8String] || type == XA_STRING)) {
                text.emplace(reinterpret_cast<char*>(data), count);
                if (type == XA_STRING) text = Latin1ToUtf8(*text);
            }
            XFree(data);
        }
        return text;
    }

    void HandleEvent(XEvent& e) {
        switch (e.type) {
            case KeyPress:
            case KeyRelease:
            case ButtonPress:
            case ButtonRelease:
            case MotionNotify:
                lastEventTime = e.xkey.time;
                break;
            case PropertyNotify:
                lastEventTime = e.xproperty.time;
                break;
            default:
                break;
        }
        if (e.type != KeyPress && inputMethod != nullptr && XFilterEvent(&e, 0)) return;
        switch (e.type) {
            case MappingNotify:
                XRefreshKeyboardMapping(&e.xmapping);
                return;
            case SelectionRequest:
                OnSelectionRequest(e.xselectionrequest);
                return;
            case SelectionClear:
                if (e.xselectionclear.selection == atoms[kClipboard]) {
                    ownsClipboard = false;
                    clipboard.clear();
                }
                return;
            case PropertyNotify:
                if (e.xproperty.window == root) {
                    if (e.xproperty.atom == XA_RESOURCE_MANAGER) OnSettingsChange();
                    return;
                }
                break;
            default:
                break;
        }
        const WindowId id = IdOf(e.xany.window);
        Win* w = Find(id);
        if (w == nullptr) return;
        switch (e.type) {
            case Expose:
                if (w->Painted) {
                    CopyToScreen(*w, Rect::FromBounds(e.xexpose.x, e.xexpose.y, e.xexpose.width,
                                                      e.xexpose.height));
                }
                break;
            case ButtonPress:
            case ButtonRelease:
                OnButton(id, e.xbutton, e.type == ButtonPress);
                break;
            case MotionNotify: {
                Message m;
                m.Kind = MessageKind::MouseMove;
                m.Window = id;
                m.Pos = {e.xmotion.x, e.xmotion.y};
                m.Modifiers = ModifiersOf(e.xmotion.state);
                PostInput(m);
                break;
            }
            case KeyPress:
            case KeyRelease:
                OnKey(*w, id, e.xkey, e.type == KeyPress);
                break;
            case FocusIn:
            case FocusOut:
                OnFocus(*w, id, e.xfocus);
                break;
            case ClientMessage:
                if (e.xclient.message_type == atoms[kWmProtocols] &&
                    static_cast<Atom>(e.xclient.data.l[0]) == atoms[kWmDeleteWindow] &&
                    w->Enabled) {
                    Post(MessageKind::Close, id);
                }
                break;
            case MapNotify:
                OnMapped(*w, id);
                break;
            case ReparentNotify:
                OnReparented(*w, id, e.xreparent.parent);
                break;
            case ConfigureNotify:
                if (!e.xconfigure.send_event) {
                    ResizeBuffer(*w, {e.xconfigure.width, e.xconfigure.height});
                }
                break;
            case PropertyNotify:
                if (e.xproperty.atom == atoms[kWmState]) OnWmState(*w, id);
                break;
            default:
                break;
        }
    }

    void ReadPendingEvents() {
        while (XPending(display) > 0) {
            XEvent e{};
            XNextEvent(display, &e);
            HandleEvent(e);
        }
    }

    // A signal from the session manager: ask the application whether it may end, then end it.
    // Like the desktop, the platform hands these to the window at once and takes the answer.
    void EndSessionOnSignal(X11Platform& platform) {
        if (!sessionEnd.Take()) return;
        if (application == kNoWindow) {
            platform.PostQuitMessage(0);
            return;
        }
        Message query;
        query.Kind = MessageKind::QueryEndSession;
        query.Window = application;
        if (!platform.DispatchMessage(query)) return;
        Message end;
        end.Kind = MessageKind::EndSession;
        end.Window = application;
        platform.DispatchMessage(end);
        // A handler that returns from the session's end has no session left to run in.
        platform.PostQuitMessage(0);
    }

    Canvas& Measuring() {
        if (!measuringCanvas) {
            measuringSurface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
            measuringCanvas = std::make_unique<CairoCanvas>(measuringSurface.get());
        }
        return *measuringCanvas;
    }

    void ReadLocale() {
        for (int i = 0; i < 7; ++i) {
            weekdayNames[static_cast<std::size_t>(i)] =
                LocaleTextToUtf8(nl_langinfo(static_cast<nl_item>(ABDAY_1 + i)));
        }
    }
};

X11Platform::X11Platform(const std::string& displayName) : state_(std::make_unique<State>()) {
    State& s = *state_;
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same way in every locale.
    std::setlocale(LC_NUMERIC, "C");
    XSetIOErrorHandler(OnXIOError);
    XSetErrorHandler(OnXError);
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    std::string refusal;
    s.display = OpenDisplay(name, refusal);
    if (s.display == nullptr) {
        const std::string shownName = XDisplayName(name);
        if (shownName.empty()) {
            throw std::runtime_error("spanly: cannot open a display: DISPLAY is not set");
        }
        throw std::runtime_error("spanly: cannot open display " + shownName +
                                 (refusal.empty() ? "" : " (" + refusal + ")"));
    }
    s.screen = DefaultScreen(s.display);
    s.root = RootWindow(s.display, s.screen);
    // The windows take the screen's default visual, whose pixels must be the buffer's.
    const Visual* visual = DefaultVisual(s.display, s.screen);
    if (DefaultDepth(s.display, s.screen) < 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) {
        XCloseDisplay(s.display);
        throw std::runtime_error("spanly: the X display has no 24-bit colour visual");
    }
    XInternAtoms(s.display, const_cast<char**>(kAtomNames), kAtomCount, 0, s.atoms);
    XkbSetDetectableAutoRepeat(s.display, 1, nullptr);
    XSelectInput(s.display, s.root, PropertyChangeMask);
    s.gc = XCreateGC(s.display, s.root, 0, nullptr);
    const char* resources = XResourceManagerString(s.display);
    s.pixelsPerInch = DpiFromResources(resources != nullptr ? resources : "");
    s.ReadLocale();
    Platform::Install(this);
}

X11Platform::~X11Platform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
    State& s = *state_;
    for (auto& [id, w] : s.windows) {
        if (w->InputContext != nullptr) XDestroyIC(w->InputContext);
    }
    if (s.inputMethod != nullptr) XCloseIM(s.inputMethod);
    XFreeGC(s.display, s.gc);
    XCloseDisplay(s.display);
}

WindowId X11Platform::CreateWindow(const WindowParams& params, WindowHandler* handler) {
    State& s = *state_;
    const WindowId id = s.nextId++;
    auto w = std::make_unique<State::Win>();
    w->Kind = params.Kind;
    w->Frame = params.Frame;
    w->Icons = params.Icons;
    w->Owner = params.Owner != kNoWindow ? params.Owner : s.application;
    w->Handler = handler;
    w->Text = params.Caption;
    if (params.Kind == WindowKind::Application) {
        w->Owner = kNoWindow;
        w->Xid = XCreateWindow(s.display, s.root, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                               nullptr);
        s.application = id;
        s.SetName(w->Xid, XA_WM_NAME, s.atoms[kNetWmName], w->Text);
        s.SetClass(w->Xid, w->Text);
        s.SetProcessProperties(w->Xid);
        XChangeProperty(s.display, w->Xid, s.atoms[kWmClientLeader], XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&w->Xid), 1);
    } else {
        const bool popup = params.Kind == WindowKind::Popup;
        w->Position = params.Position;
        w->Client = w->NormalClient = params.ClientSize;
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = 0;  // no background: the buffer is copied in
        attributes.bit_gravity = NorthWestGravity;
        attributes.override_redirect = popup ? 1 : 0;
        attributes.save_under = popup ? 1 : 0;
        attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                                StructureNotifyMask | (popup ? 0 : PropertyChangeMask);
        w->Xid = XCreateWindow(
            s.display, s.root, params.Position.X, params.Position.Y,
            static_cast<unsigned>(std::max(1, w->Client.Width)),
            static_cast<unsigned>(std::max(1, w->Client.Height)), 0, CopyFromParent, InputOutput,
            CopyFromParent,
            CWBackPixmap | CWBitGravity | CWOverrideRedirect | CWSaveUnder | CWEventMask,
            &attributes);
        s.CreateBuffer(*w);
        w->Pending = Rect{0, 0, w->Client.Width, w->Client.Height};
        if (!popup) s.SetFramedProperties(*w);
    }
    s.byXid[w->Xid] = id;
    s.windows[id] = std::move(w);
    return id;
}

void X11Platform::DestroyWindow(WindowId window) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr) return;
    if (s.capture == window) ReleaseCapture();
    if (s.active == window) s.active = kNoWindow;
    if (s.activationWanted == window) s.activationWanted = kNoWindow;
    if (s.application == window) s.application = kNoWindow;
    s.timers.KillAll(window);
    if (w->InputContext != nullptr) XDestroyIC(w->InputContext);
    XDestroyWindow(s.display, w->Xid);
    s.byXid.erase(w->Xid);
    s.windows.erase(window);
}

void X11Platform::ShowWindow(WindowId window, ShowState state) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr) return;
    switch (w->Kind) {
        case WindowKind::Application:
            s.ShowApplication(*w, window, state);
            break;
        case WindowKind::TopLevel:
            s.ShowFramed(*w, state);
            break;
        case WindowKind::Popup:
            w->Visible = true;
            s.Map(*w, NormalState);
            break;
    }
}

void X11Platform::HideWindow(WindowId window) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr) return;
    if (s.capture == window) ReleaseCapture();
    w->Visible = false;
    if (w->Mapped) {
        XWithdrawWindow(s.display, w->Xid, s.screen);
        w->Mapped = false;
    }
}

bool X11Platform::IsWindowVisible(WindowId window) const {
    const State::Win* w = state_->Find(window);
    return w != nullptr && w->Visible;
}

ShowState X11Platform::WindowState(WindowId window) const {
    const State::Win* w = state_->Find(window);
    return w != nullptr ? w->State : ShowState::Normal;
}

void X11Platform::ActivateWindow(WindowId window) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr || !w->Mapped) return;
    if (w->Kind == WindowKind::TopLevel) {
        s.RequestActivation(*w);
    } else {
        XRaiseWindow(s.display, w->Xid);
    }
}

WindowId X11Platform::ActiveWindow() const { return state_->active; }

void X11Platform::EnableWindow(WindowId window, bool enabled) {
    if (State::Win* w = state_->Find(window)) w->Enabled = enabled;
}

bool X11Platform::IsWindowEnabled(WindowId window) const {
    const State::Win* w = state_->Find(window);
    return w != nullptr && w->Enabled;
}

std::vector<WindowId> X11Platform::TopLevelWindows() const {
    std::vector<WindowId> result;
    for (const auto& [id, w] : state_->windows) {
        if (w->Kind != WindowKind::Application) result.push_back(id);
    }
    return result;
}

void X11Platform::SetWindowText(WindowId window, std::string_view text) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr) return;
    w->Text = text;
    if (w->Kind == WindowKind::Application) {
        s.SetName(w->Xid, XA_WM_NAME, s.atoms[kNetWmName], w->Text);
        s.SetClass(w->Xid, w->Text);
        for (const auto& [id, other] : s.windows) {
            if (s.IsFramed(*other)) s.SetTaskbarProperties(*other);
        }
    } else if (s.IsFramed(*w)) {
        s.SetName(w->Xid, XA_WM_NAME, s.atoms[kNetWmName], w->Text);
    }
}

std::string X11Platform::WindowText(WindowId window) const {
    const State::Win* w = state_->Find(window);
    return w != nullptr ? w->Text : std::string();
}

void X11Platform::SetApplicationIcon(WindowId, const Bitmap* icon) {
    State& s = *state_;
    s.icon.clear();
    if (icon != nullptr && icon->Width > 0 && icon->Height > 0) {
        s.icon.reserve(icon->Pixels.size() + 2);
        s.icon.push_back(icon->Width);
        s.icon.push_back(icon->Height);
        for (const std::uint32_t pixel : icon->Pixels) s.icon.push_back(static_cast<long>(pixel));
    }
    for (const auto& [id, w] : s.windows) {
        if (s.IsFramed(*w)) s.SetIconProperty(w->Xid);
    }
}

Point X11Platform::ClientToScreen(WindowId window, Point client) const {
    const State::Win* w = state_->Find(window);
    if (w == nullptr) return client;
    const Point origin = state_->ClientOrigin(*w);
    return {origin.X + client.X, origin.Y + client.Y};
}

Size X11Platform::ClientSize(WindowId window) const {
    const State::Win* w = state_->Find(window);
    return w != nullptr ? w->Client : Size{};
}

void X11Platform::SetClientSize(WindowId window, Size size) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr || w->Kind == WindowKind::Application || size == w->Client) return;
    w->NormalClient = size;
    s.ResizeBuffer(*w, size);
    if (s.IsFramed(*w)) s.SetSizeHints(*w);
    XResizeWindow(s.display, w->Xid, static_cast<unsigned>(std::max(1, size.Width)),
                  static_cast<unsigned>(std::max(1, size.Height)));
}

void X11Platform::InvalidateRect(WindowId window, const Rect& area) {
    State::Win* w = state_->Find(window);
    if (w == nullptr || !w->Canvas) return;
    w->Pending = w->Pending.Union(area.Intersect(Rect{0, 0, w->Client.Width, w->Client.Height}));
}

Canvas& X11Platform::BeginPaint(WindowId window, const Rect& area) {
    State::Win* w = state_->Find(window);
    if (w == nullptr || !w->Canvas) return MeasuringCanvas();
    w->Pending = {};
    w->PaintArea = area.Intersect(Rect{0, 0, w->Client.Width, w->Client.Height});
    w->Canvas->Save();
    w->Canvas->ClipTo(w->PaintArea);
    return *w->Canvas;
}

void X11Platform::EndPaint(WindowId window) {
    State& s = *state_;
    State::Win* w = s.Find(window);
    if (w == nullptr || !w->Canvas) return;
    w->Canvas->Restore();
    w->Painted = true;
    s.CopyToScreen(*w, w->PaintArea);
}

bool X11Platform::PeekMessage(Message& message) {
    State& s = *state_;
    s.ReadPendingEvents();
    s.EndSessionOnSignal(*this);
    while (!s.queue.empty()) {
        message = s.queue.front();
        s.queue.pop_front();
        if (IsInputMessage(message.Kind)) {
            const State::Win* w = s.Find(message.Window);
            if (w == nullptr || !w->Enabled) continue;
        }
        return true;
    }
    if (s.quit) {
        message = {};
        message.Kind = MessageKind::Quit;
        message.Code = *std::exchange(s.quit, std::nullopt);
        return true;
    }
    for (auto& [id, w] : s.windows) {
        if (s.Paints(*w)) {
            message = {};
            message.Kind = MessageKind::Paint;
            message.Window = id;
            message.Area = w->Pending;
            message.Time = static_cast<std::uint32_t>(NowMilliseconds());
            w->Pending = {};
            return true;
        }
    }
    const std::int64_t now = NowMilliseconds();
    if (const auto due = s.timers.TakeDue(now)) {
        message = {};
        message.Kind = MessageKind::Timer;
        message.Window = due->Window;
        message.TimerId = due->Id;
        message.Time = static_cast<std::uint32_t>(now);
        return true;
    }
    return false;
}

void X11Platform::WaitMessage() {
    State& s = *state_;
    if (!s.queue.empty() || s.quit || s.timers.AnyDue(NowMilliseconds())) return;
    for (const auto& [id, w] : s.windows) {
        if (s.Paints(*w)) return;
    }
    XFlush(s.display);
    if (XEventsQueued(s.display, QueuedAlready) > 0) return;
    pollfd fds[2] = {{ConnectionNumber(s.display), POLLIN, 0},
                     {s.sessionEnd.Descriptor(), POLLIN, 0}};
    poll(fds, 2, s.timers.MillisecondsToNext(NowMilliseconds()));
}

void X11Platform::PostMessage(const Message& message) {
    if (message.Kind == MessageKind::Quit) {
        PostQuitMessage(message.Code);
        return;
    }
    state_->queue.push_back(message);
}

void X11Platform::PostQuitMessage(int code) { state_->quit = code; }

bool X11Platform::DispatchMessage(const Message& message) {
    const State::Win* w = state_->Find(message.Window);
    if (w == nullptr || w->Handler == nullptr) return false;
    return w->Handler->HandleMessage(message);
}

bool X11Platform::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (state_->Find(window) == nullptr) return false;
    return state_->timers.Set(window, id, milliseconds, NowMilliseconds());
}

void X11Platform::KillTimer(WindowId window, std::uint32_t id) { state_->timers.Kill(window, id); }

void X11Platform::SetCapture(WindowId window) {
    State& s = *state_;
    const State::Win* w = s.Find(window);
    if (w == nullptr || s.capture == window) return;
    if (s.capture != kNoWindow) s.Post(MessageKind::CaptureLost, s.capture);
    s.capture = window;
    XGrabPointer(s.display, w->Xid, 0, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
}

void X11Platform::ReleaseCapture() {
    State& s = *state_;
    if (s.capture == kNoWindow) return;
    s.capture = kNoWindow;
    XUngrabPointer(s.display, CurrentTime);
}

WindowId X11Platform::Capture() const { return state_->capture; }

void X11Platform::Beep() { XBell(state_->display, 0); }

void X11Platform::SetClipboardText(std::string_view utf8) {
    State& s = *state_;
    s.clipboard = utf8;
    XSetSelectionOwner(s.display, s.atoms[kClipboard], s.SelectionWindow(), s.lastEventTime);
    s.ownsClipboard = XGetSelectionOwner(s.display, s.atoms[kClipboard]) == s.SelectionWindow();
}

std::string X11Platform::ClipboardText() {
    State& s = *state_;
    if (s.ownsClipboard) return s.clipboard;
    for (const Atom target : {s.atoms[kUtf8String], XA_STRING}) {
        if (auto text = s.ConvertClipboard(target)) return *text;
    }
    return {};
}

void X11Platform::ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) {
    OwnMessageBox::Run(*this, owner, caption, text);
}

Canvas& X11Platform::MeasuringCanvas() { return state_->Measuring(); }

Color X11Platform::SystemColor(SysColor color) const { return ClassicSystemColor(color); }

int X11Platform::SystemFontHeight() const {
    State& s = *state_;
    if (s.systemFontHeight == 0) s.systemFontHeight = s.Measuring().Metrics(Font{}).Height;
    return s.systemFontHeight;
}

int X11Platform::BorderHeight() const { return 1; }

std::string X11Platform::ProgramFileName() const {
    char* path = realpath("/proc/self/exe", nullptr);
    if (path == nullptr) return {};
    std::string result(path);
    std::free(path);
    return result;
}

int X11Platform::StartupShowState() const { return 10; }

int X11Platform::PixelsPerInch() const { return state_->pixelsPerInch; }

Size X11Platform::ScreenSize() const {
    return {DisplayWidth(state_->display, state_->screen),
            DisplayHeight(state_->display, state_->screen)};
}

YearMonthDay X11Platform::LocalDate() const { return SystemLocalDate(); }

std::array<std::string, 7> X11Platform::ShortWeekdayNames() const { return state_->weekdayNames; }

void X11Platform::ReloadLocaleSettings() { state_->ReadLocale(); }

std::string X11Platform::LowerCase(std::string_view utf8) const { return LowerCaseUtf8(utf8); }

std::optional<std::string_view> X11Platform::FindResource(std::string_view name) const {
    return FindEmbeddedResource(name);
}

unsigned long X11Platform::NativeWindow(WindowId window) const {
    const State::Win* w = state_->Find(window);
    return w != nullptr ? w->Xid : 0;
}

}  // namespace spanly

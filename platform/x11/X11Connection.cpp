#include "platform/x11/X11Connection.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/posix/ProcessEnd.h"
#include "platform/x11/X11Property.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace spanly {
namespace {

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

extern "C" int OnXIOError(Display*) {
    EndProcess("spanly: lost the connection to the X display");  // Xlib wants no return
}

// Requests on a window that the window manager or the server already let go of (the focus for
// a window not yet viewable, a property of a destroyed window) fail harmlessly and are ignored;
// a server out of resources cannot show the program any more.
extern "C" int OnXError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAlloc || error->error_code == BadImplementation) {
        EndProcess("spanly: the X display refused a request");
    }
    return 0;
}

// The screen's pixels per inch from the X resources ("Xft.dpi: 120"), or 96 without a
// positive number there. Kept within 48 to 480: beyond them the window and its text would not fit
// any screen, nor its buffer the memory.
int DpiFromResources(std::string_view resources) {
    constexpr std::string_view kKey = "Xft.dpi:";
    constexpr double kFewest = 48;
    constexpr double kMost = 480;
    for (std::size_t start = 0; start < resources.size();) {
        std::size_t end = resources.find('\n', start);
        if (end == std::string_view::npos) end = resources.size();
        const std::string_view line = resources.substr(start, end - start);
        if (line.starts_with(kKey)) {
            const std::string value(line.substr(kKey.size()));
            const double dpi = std::strtod(value.c_str(), nullptr);
            if (dpi > 0) return static_cast<int>(std::lround(std::clamp(dpi, kFewest, kMost)));
        }
        start = end + 1;
    }
    return 96;
}

// Opens the display. Xlib writes a server's reason for refusing the connection to standard error
// itself; it is caught on the way and handed back, so that the program says it in its own line.
// Without the descriptors to catch it, Xlib's own line stands.
Display* OpenDisplay(const char* name, std::string& refusal) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return XOpenDisplay(name);
    std::fflush(stderr);
    const int savedError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedError < 0) {
        close(fds[0]);
        close(fds[1]);
        return XOpenDisplay(name);
    }
    dup2(fds[1], STDERR_FILENO);
    Display* display = XOpenDisplay(name);
    const int openError = errno;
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
    errno = openError;
    return display;
}

// The bits that a pixel of the depth takes in an image on the server, 0 for a depth it has no
// image format for.
int ImageBitsPerPixel(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    }
    if (formats != nullptr) XFree(formats);
    return bits;
}

// Whether the windows can draw through the visual of the depth: TrueColor, whose pixels are the
// channels themselves, of 16 bits to a pixel of 16 or of 24 or 30 bits to a pixel of 32.
bool CanDrawThrough(Display* display, const Visual* visual, int depth) {
    const int bits = ImageBitsPerPixel(display, depth);
    return visual->c_class == TrueColor && (depth == 16 || depth == 24 || depth == 30) &&
           bits == (depth == 16 ? 16 : 32);
}

}  // namespace

X11Connection::X11Connection(const std::string& displayName) {
    // A write to a closed pipe or socket fails with EPIPE, for the writer to see, instead of
    // ending the process silently.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    XSetIOErrorHandler(OnXIOError);
    XSetErrorHandler(OnXError);
    const char* name = displayName.empty() ? nullptr : displayName.c_str();
    std::string refusal;
    display = OpenDisplay(name, refusal);
    if (display == nullptr) {
        if (refusal.empty() && (errno == EMFILE || errno == ENFILE)) refusal = std::strerror(errno);
        const std::string shownName = XDisplayName(name);
        if (shownName.empty()) {
            throw std::runtime_error("spanly: cannot open a display: DISPLAY is not set");
        }
        throw std::runtime_error("spanly: cannot open display " + shownName +
                                 (refusal.empty() ? "" : " (" + refusal + ")"));
    }
    screen = DefaultScreen(display);
    root = RootWindow(display, screen);
    // The windows take the screen's default visual when they can draw through it, else the
    // first TrueColor one of 24, 30 or 16 bits, whichever the screen offers; the buffer's pixels
    // are converted to its pixels of 16 or 32 bits.
    Visual* chosen = DefaultVisual(display, screen);
    depth = DefaultDepth(display, screen);
    if (CanDrawThrough(display, chosen, depth)) {
        colormap = DefaultColormap(display, screen);
    } else {
        chosen = nullptr;
        for (const int candidate : {24, 30, 16}) {
            XVisualInfo info{};
            if (XMatchVisualInfo(display, screen, candidate, TrueColor, &info) != 0 &&
                CanDrawThrough(display, info.visual, candidate)) {
                chosen = info.visual;
                depth = candidate;
                break;
            }
        }
        if (chosen == nullptr) {
            XCloseDisplay(display);
            throw std::runtime_error(
                "spanly: the X display has no 16-, 24- or 30-bit colour visual");
        }
        colormap = XCreateColormap(display, root, chosen, AllocNone);
    }
    visual = chosen;
    bitsPerPixel = ImageBitsPerPixel(display, depth);
    channelMasks[0] = chosen->red_mask;
    channelMasks[1] = chosen->green_mask;
    channelMasks[2] = chosen->blue_mask;
    XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, 0, atoms);
    XkbSetDetectableAutoRepeat(display, 1, nullptr);
    XSelectInput(display, root, PropertyChangeMask);
    // The images go to windows of the chosen depth, which the root may not have: the context is
    // made on a drawable of that depth.
    const Pixmap ofTheDepth = XCreatePixmap(display, root, 1, 1, static_cast<unsigned>(depth));
    gc = XCreateGC(display, ofTheDepth, 0, nullptr);
    XFreePixmap(display, ofTheDepth);
    const char* resources = XResourceManagerString(display);
    initialPixelsPerInch = DpiFromResources(resources != nullptr ? resources : "");
}

X11Connection::~X11Connection() {
    XFreeGC(display, gc);
    if (colormap != DefaultColormap(display, screen)) XFreeColormap(display, colormap);
    XCloseDisplay(display);
}

int X11Connection::ReadPixelsPerInch() const {
    const auto resources =
        ReadProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, 0, 1UL << 22);
    return DpiFromResources(resources ? resources->Bytes : std::string());
}

void X11Connection::NoteEventTime(const XEvent& e) {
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
}

}  // namespace spanly

/*
 * Inspects an X display from outside the program under test: it finds a program's viewable window
 * by title and _NET_WM_PID, reads its properties, geometry, stacking and pixels, and asks for it
 * to be closed or killed. All requests go through the one connection the constructor opens, with
 * an error handler that ignores X errors, so calls on vanished windows give empty values or zero.
 * WaitUntil polls a condition every 10 ms and backs WaitForWindow.
 */
#include "tests/x11e2e/DisplayProbe.h"

#include <bit>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace spanly::test {
namespace {

// Windows go away while the tests look at them; the requests on them simply fail.
extern "C" int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Format is 8, 16 or 32 bits per item, or 0 when the property could not be read; Count is the
// number of items; Bytes holds them at Xlib's in-memory item size.
struct Property {
    std::vector<unsigned char> Bytes;
    int Format = 0;
    unsigned long Count = 0;
};

Property Read(Display* display, Window window, const char* name) {
    Atom type = 0;
    Property property;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1 << 20 32-bit units from offset 0 without deleting the property; a failed read
    // or missing property gives an empty Property.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False,
                           AnyPropertyType, &type, &property.Format, &property.Count, &after,
                           &data) != Success ||
        data == nullptr) {
        return {};
    }
    // Xlib hands out 32-bit items as longs.
    const std::size_t size = property.Format == 32   ? sizeof(long)
                             : property.Format == 16 ? sizeof(short)
                                                     : 1;
    // Count items times the in-memory size, so on a 64-bit platform each 32-bit item takes 8
    // bytes.
    property.Bytes.assign(data, data + property.Count * size);
    XFree(data);
    return property;
}

// The channel of the mask in a pixel as 8 bits: its high 8 bits where it has more, its bits
// repeated where it has fewer (5 bits 0b10110 give 0b10110101), as a screenshot tool shows it.
std::uint32_t Channel8(unsigned long pixel, unsigned long mask) {
    const int bits = std::popcount(mask);
    if (bits == 0) return 0;
    const auto value = static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask));
    if (bits >= 8) return value >> (bits - 8);
    // Mask 0xF800 on pixel 0xB000 gives value 0b10110; the loop shifts it in twice to 10 bits, and
    // dropping the low 2 gives 0b10110101.
    std::uint32_t wide = 0;
    int filled = 0;
    for (; filled < 8; filled += bits) wide = wide << bits | value;
    return wide >> (filled - 8);
}

}  // namespace

// The condition runs before each deadline check, so it is evaluated at least once, even with a
// zero timeout.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

DisplayProbe::DisplayProbe(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot connect to " + displayName);
    // XSetErrorHandler sets the handler for the whole process, not just this connection.
    XSetErrorHandler(IgnoreXError);
}

DisplayProbe::~DisplayProbe() { XCloseDisplay(display_); }

XWindow DisplayProbe::FindWindow(pid_t pid, const std::string& title) {
    // The program's windows are children of the root, or of a window manager's frame.
    std::vector<Window> candidates;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Only two levels are searched: the root's children and their children, which covers windows
    // reparented one level down into a frame.
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            candidates.push_back(children[i]);
            Window* inner = nullptr;
            unsigned innerCount = 0;
            if (XQueryTree(display_, children[i], &root, &parent, &inner, &innerCount)) {
                candidates.insert(candidates.end(), inner, inner + innerCount);
                if (inner != nullptr) XFree(inner);
            }
        }
        if (children != nullptr) XFree(children);
    }
    for (const Window window : candidates) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes) ||
            attributes.map_state != IsViewable || Text(window, "WM_NAME") != title) {
            continue;
        }
        const std::vector<long> owner = Cardinals(window, "_NET_WM_PID");
        if (owner.size() == 1 && owner[0] == pid) return window;
    }
    return 0;
}

XWindow DisplayProbe::WaitForWindow(pid_t pid, const std::string& title) {
    XWindow found = 0;
    // 0 when WaitUntil times out before a window appears.
    WaitUntil([&] { return (found = FindWindow(pid, title)) != 0; });
    return found;
}

std::string DisplayProbe::Text(XWindow window, const char* property) {
    const Property p = Read(display_, window, property);
    // Only 8-bit properties give text; the bytes are taken as they are, without any encoding
    // conversion.
    return p.Format == 8 ? std::string(p.Bytes.begin(), p.Bytes.end()) : std::string();
}

std::vector<long> DisplayProbe::Cardinals(XWindow window, const char* property) {
    const Property p = Read(display_, window, property);
    if (p.Format != 32) return {};
    // One value per item, read out of Bytes at a stride of one long.
    std::vector<long> values(p.Count);
    for (std::size_t i = 0; i < values.size(); ++i) {
        long value = 0;
        std::copy_n(p.Bytes.data() + i * sizeof(long), sizeof(long),
                    reinterpret_cast<unsigned char*>(&value));
        values[i] = value & 0xFFFFFFFFL;  // 32-bit items, sign-extended by Xlib
    }
    return values;
}

std::vector<std::string> DisplayProbe::AtomNames(XWindow window, const char* property) {
    std::vector<std::string> names;
    for (const long atom : Cardinals(window, property)) {
        char* name = XGetAtomName(display_, static_cast<Atom>(atom));
        // Atoms the server does not know are skipped, so the result can be shorter than the
        // property.
        if (name == nullptr) continue;
        names.emplace_back(name);
        XFree(name);
    }
    return names;
}

std::pair<std::string, std::string> DisplayProbe::Class(XWindow window) {
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return {};
    std::pair<std::string, std::string> names{hint.res_name, hint.res_class};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

XWindow DisplayProbe::TransientFor(XWindow window) {
    Window owner = 0;
    return XGetTransientForHint(display_, window, &owner) ? owner : 0;
}

Size DisplayProbe::ClientSize(XWindow window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

std::array<int, 3> DisplayProbe::ChannelBits(XWindow window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return {};
    const Visual* visual = attributes.visual;
    // Bits per channel of the window's visual, such as 8 8 8 for a 24-bit TrueColor visual.
    return {std::popcount(visual->red_mask), std::popcount(visual->green_mask),
            std::popcount(visual->blue_mask)};
}

Point DisplayProbe::ClientOrigin(XWindow window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    // The root position of the window's own corner, inside any frame; a vanished window leaves 0
    // 0.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

XWindow DisplayProbe::ActiveWindow() {
    const std::vector<long> active = Cardinals(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
    // 0 when the property is unset or does not hold exactly one item.
    return active.size() == 1 ? static_cast<XWindow>(active[0]) : 0;
}

XWindow DisplayProbe::KeyboardFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

bool DisplayProbe::IsAbove(XWindow upper, XWindow lower) {
    const Window root = DefaultRootWindow(display_);
    // A window's place among the root's children, bottom first: its own, or its frame's.
    const auto place = [&](Window window) -> long {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        while (XQueryTree(display_, window, &rootReturn, &parent, &children, &count) != 0) {
            if (children != nullptr) XFree(children);
            if (parent == root) break;
            window = parent;
        }
        if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) == 0) return -1;
        long index = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == window) index = i;
        }
        if (children != nullptr) XFree(children);
        return index;
    };
    const long upperPlace = place(upper);
    // Upper must be found; a lower that is not found ranks -1, so any found upper counts as above
    // it.
    return upperPlace >= 0 && upperPlace > place(lower);
}

bool DisplayProbe::CanGrabPointer() {
    // The grab succeeds only while no other client holds the pointer; XSync sends the ungrab
    // before returning.
    const int result = XGrabPointer(display_, DefaultRootWindow(display_), False, ButtonPressMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return result == GrabSuccess;
}

Pixels DisplayProbe::Picture(XWindow window) {
    const Size size = ClientSize(window);
    Pixels picture;
    // A window that is not viewable gives no image, so it comes back as an empty Pixels.
    if (size.Width <= 0 || size.Height <= 0) return picture;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(size.Width),
                              static_cast<unsigned>(size.Height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.Width = size.Width;
    picture.Height = size.Height;
    picture.Values.reserve(static_cast<std::size_t>(size.Width) * size.Height);
    for (int y = 0; y < size.Height; ++y) {
        for (int x = 0; x < size.Width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Each pixel packed as 0xRRGGBB with 8 bits per channel, whatever the visual's depth.
            picture.Values.push_back(Channel8(pixel, image->red_mask) << 16 |
                                     Channel8(pixel, image->green_mask) << 8 |
                                     Channel8(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

void DisplayProbe::AskToClose(XWindow window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // from a pager or taskbar, on the user's behalf
    // Sent to the root with the redirect masks, so the window manager receives the request and
    // decides how to close the window.
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(display_, False);
}

void DisplayProbe::KillClient(XWindow window) {
    // The server drops the connection of the client that created the window, ending all of that
    // client's windows.
    XKillClient(display_, window);
    XSync(display_, False);
}

}  // namespace spanly::test

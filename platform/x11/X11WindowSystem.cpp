/*
 * Keeps the program's windows in records found by the program's id or by their X window, and
 * carries out opening, showing, sizing, activation, capture and painting on the X server. The
 * application window is an unmapped InputOnly window that leads the group; the others are real
 * windows drawing into an off-screen cairo buffer that CopyToScreen puts on the screen, converting
 * pixels where the visual's layout differs. State the window manager owns comes back through the
 * On methods, which update the records and post messages to the queue. The window wanted active,
 * the active window and the capturing window are ids shared across these paths and are cleared
 * when their window goes.
 */
#include "platform/x11/X11WindowSystem.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/EOutOfResources.h"

#include "platform/x11/X11Property.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace spanly {
namespace {

// The largest client side a window may ask for: its buffer takes 4 bytes a pixel, and the X
// protocol's sizes end at 32767.
constexpr int kLargestSide = 16384;

// A size the program asks for, refused with a clear error before anything is made.
Size CheckedSize(Size size) {
    // Sizes beyond the largest side throw before any buffer or window exists: 20000 x 10 is
    // refused.
    if (size.Width > kLargestSide || size.Height > kLargestSide) {
        throw EOutOfResources("Window too large: " + std::to_string(size.Width) + " x " +
                              std::to_string(size.Height) + " pixels (at most " +
                              std::to_string(kLargestSide) + " a side)");
    }
    // Negative sides become 0: -5 x 300 gives 0 x 300.
    return {std::max(size.Width, 0), std::max(size.Height, 0)};
}

// One channel of a buffer's pixel, 8 bits, in a visual's channel of the mask: cut to its high
// bits where the visual has fewer, widened by repeating them where it has more, so that full
// stays full.
unsigned long VisualChannel(std::uint32_t value, unsigned long mask) {
    // The mask's lowest set bit gives the shift, and its set bit count the channel's width.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long widened =
        bits <= 8 ? value >> (8 - bits) : (value << (bits - 8)) | (value >> (16 - bits));
    return (widened << shift) & mask;
}

// The area of a buffer of 0xRRGGBB pixels (cairo's RGB24 or ARGB32) in the image's pixel
// layout, 16 or 32 bits a pixel, from its top left corner on.
std::vector<char> ConvertedPixels(const unsigned char* pixels, int stride, const Rect& area,
                                  const XImage& image) {
    // One row of the image's padded width for each row of the area; the output starts at the
    // area's corner, not the buffer's.
    std::vector<char> converted(static_cast<std::size_t>(image.bytes_per_line) * area.Height());
    for (int y = 0; y < area.Height(); ++y) {
        const auto* row = pixels + static_cast<std::ptrdiff_t>(area.Top + y) * stride;
        char* out = converted.data() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        for (int x = 0; x < area.Width(); ++x) {
            std::uint32_t value = 0;
            // Cairo stores each pixel as a native-endian 32-bit word, so it is read whole rather
            // than byte by byte.
            std::memcpy(&value, row + static_cast<std::ptrdiff_t>(area.Left + x) * 4, 4);
            const unsigned long pixel = VisualChannel((value >> 16) & 0xFF, image.red_mask) |
                                        VisualChannel((value >> 8) & 0xFF, image.green_mask) |
                                        VisualChannel(value & 0xFF, image.blue_mask);
            // 16-bit visuals take two bytes a pixel; every other layout is written as four.
            if (image.bits_per_pixel == 16) {
                const auto narrow = static_cast<std::uint16_t>(pixel);
                std::memcpy(out + x * 2, &narrow, 2);
            } else {
                const auto wide = static_cast<std::uint32_t>(pixel);
                std::memcpy(out + x * 4, &wide, 4);
            }
        }
    }
    return converted;
}

}  // namespace

X11WindowSystem::X11WindowSystem(X11Connection& connection, MessageQueue& queue, X11Input& input,
                                 CairoFonts& fonts, const Graphics& colors)
    : x_(connection),
      queue_(queue),
      input_(input),
      fonts_(fonts),
      colors_(colors),
      hints_(connection) {}

X11WindowSystem::~X11WindowSystem() = default;

X11WindowRecord* X11WindowSystem::Find(WindowId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

WindowId X11WindowSystem::IdOf(XWindowId xid) const {
    const auto it = byXid_.find(xid);
    return it == byXid_.end() ? kNoWindow : it->second;
}

std::string X11WindowSystem::ApplicationTitle() const {
    const X11WindowRecord* app = Find(application_);
    return app != nullptr ? app->Text : std::string("spanly");
}

WindowId X11WindowSystem::OpenWindow(const WindowParams& params, WindowHandler* handler) {
    // Ids count up from nextId_ and are not reused, so a higher id is a later window.
    const WindowId id = nextId_++;
    auto w = std::make_unique<X11WindowRecord>();
    w->Kind = params.Kind;
    w->Frame = params.Frame;
    w->Icons = params.Icons;
    // A window that names no owner belongs to the application window, if there is one.
    w->Owner = params.Owner != kNoWindow ? params.Owner : application_;
    w->Handler = handler;
    w->Text = params.Caption;
    if (params.Kind == WindowKind::Application) {
        // The application window has no owner and no buffer: it is never mapped, but carries the
        // group's title, class and process for the window manager.
        w->Owner = kNoWindow;
        w->Xid = XCreateWindow(x_.display, x_.root, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                               nullptr);
        application_ = id;
        hints_.SetGroupLeader(w->Xid);
        hints_.SetTitle(w->Xid, w->Text);
        hints_.SetClass(w->Xid, w->Text);
        hints_.SetProcessProperties(w->Xid);
    } else {
        const bool popup = params.Kind == WindowKind::Popup;
        w->Position = params.Position;
        // The buffer is made before the X window, so a refused size leaves nothing behind on the
        // server.
        w->Client = w->NormalClient = CheckedSize(params.ClientSize);
        CreateBuffer(*w, w->Client);
        XSetWindowAttributes attributes{};
        // No background means the server leaves exposed areas alone instead of clearing them
        // before the buffer is copied in.
        attributes.background_pixmap = 0;  // no background: the buffer is copied in
        // A window of another visual than the root's takes a colormap and a border of its own.
        attributes.colormap = x_.colormap;
        attributes.border_pixel = 0;
        // North-west bit gravity keeps the shown pixels in place when the window is resized.
        attributes.bit_gravity = NorthWestGravity;
        // Popups bypass the window manager and ask the server to save what they cover.
        attributes.override_redirect = popup ? 1 : 0;
        attributes.save_under = popup ? 1 : 0;
        attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                                StructureNotifyMask | (popup ? 0 : PropertyChangeMask);
        // X refuses a zero side, so each side is at least 1.
        w->Xid = XCreateWindow(x_.display, x_.root, params.Position.X, params.Position.Y,
                               static_cast<unsigned>(std::max(1, w->Client.Width)),
                               static_cast<unsigned>(std::max(1, w->Client.Height)), 0, x_.depth,
                               InputOutput, static_cast<Visual*>(x_.visual),
                               CWBackPixmap | CWBorderPixel | CWBitGravity | CWOverrideRedirect |
                                   CWSaveUnder | CWEventMask | CWColormap,
                               &attributes);
        // The whole client is pending, so the first paint draws all of it.
        w->Pending = Rect{0, 0, w->Client.Width, w->Client.Height};
        if (!popup) {
            // The transient parent is found before the hints are written, since they name it.
            w->TransientFor = TransientParent(*w);
            hints_.SetFramedProperties(*w, Find(w->TransientFor), ApplicationTitle());
        }
    }
    // The record is entered in both maps and the roster only once its X window exists.
    byXid_[w->Xid] = id;
    windows_[id] = std::move(w);
    roster_.Add(id, params.Kind);
    return id;
}

void X11WindowSystem::DestroyWindow(WindowId id) {
    X11WindowRecord* w = Find(id);
    if (w == nullptr) return;
    // Everything that refers to the window by id is cleared first, so no timer, grab or activation
    // outlives it.
    queue_.Timers().KillAll(id);
    input_.Forget(w->Xid);
    if (capture_ == id) ReleaseCapture();
    if (active_ == id) active_ = kNoWindow;
    if (activationWanted_ == id) activationWanted_ = kNoWindow;
    if (application_ == id) {
        application_ = kNoWindow;
        hints_.SetGroupLeader(0);
    }
    // The keyboard goes to the window it stood above before it is destroyed, instead of wherever
    // the server would send it.
    if (const X11WindowRecord* under = Find(w->TransientFor)) PassKeyboard(*w, *under);
    XDestroyWindow(x_.display, w->Xid);
    // The X id is erased before the record itself, which w points into.
    byXid_.erase(w->Xid);
    windows_.erase(id);
    roster_.Remove(id);
}

void X11WindowSystem::ShowWindow(WindowId id, ShowState state) {
    X11WindowRecord* w = Find(id);
    if (w == nullptr) return;
    switch (w->Kind) {
        case WindowKind::Application:
            ShowApplication(*w, id, state);
            break;
        case WindowKind::TopLevel:
            ShowFramed(*w, state);
            break;
        case WindowKind::Popup:
            w->Visible = true;
            // For a popup Map writes no hints, so the state given to it does not matter.
            Map(*w, NormalState);
            break;
    }
}

void X11WindowSystem::HideWindow(WindowId id) {
    X11WindowRecord* w = Find(id);
    if (w == nullptr) return;
    if (capture_ == id) ReleaseCapture();
    w->Visible = false;
    if (w->Mapped) {
        // Withdrawing tells the window manager to forget the window as well as unmapping it;
        // Mapped is cleared so the next Map writes the hints again.
        XWithdrawWindow(x_.display, w->Xid, x_.screen);
        w->Mapped = false;
    }
}

bool X11WindowSystem::IsWindowVisible(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    return w != nullptr && w->Visible;
}

ShowState X11WindowSystem::WindowState(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    return w != nullptr ? w->State : ShowState::Normal;
}

void X11WindowSystem::ActivateWindow(WindowId id) {
    X11WindowRecord* w = Find(id);
    // An unmapped window is not activated; a framed one goes through the window manager, a popup
    // is only raised.
    if (w == nullptr || !w->Mapped) return;
    if (w->IsFramed()) {
        RequestActivation(*w);
    } else {
        XRaiseWindow(x_.display, w->Xid);
    }
}

void X11WindowSystem::EnableWindow(WindowId id, bool enabled) {
    // Only the flag changes; TakesInput reads it.
    if (X11WindowRecord* w = Find(id)) w->Enabled = enabled;
}

bool X11WindowSystem::IsWindowEnabled(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    return w != nullptr && w->Enabled;
}

std::string X11WindowSystem::WindowText(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    return w != nullptr ? w->Text : std::string();
}

void X11WindowSystem::SetWindowCaption(WindowId id, std::string_view text) {
    X11WindowRecord* w = Find(id);
    if (w == nullptr) return;
    w->Text = text;
    // The application's caption is every framed window's taskbar name and class, so all of them
    // are rewritten.
    if (w->Kind == WindowKind::Application) {
        hints_.SetTitle(w->Xid, w->Text);
        hints_.SetClass(w->Xid, w->Text);
        for (const auto& [otherId, other] : windows_) {
            if (other->IsFramed()) hints_.SetTaskbarProperties(*other, w->Text);
        }
    } else if (w->IsFramed()) {
        hints_.SetTitle(w->Xid, w->Text);
    }
}

void X11WindowSystem::SetApplicationIcon(WindowId, const Bitmap* icon) {
    std::vector<long> items;
    // The window passed is not used: the icon is the application's. A 16 x 16 icon gives 258
    // items, width, height and 256 pixels; a null or empty icon gives none, which deletes the
    // property.
    if (icon != nullptr && icon->Width > 0 && icon->Height > 0) {
        items.reserve(icon->Pixels.size() + 2);
        items.push_back(icon->Width);
        items.push_back(icon->Height);
        for (const std::uint32_t pixel : icon->Pixels) items.push_back(static_cast<long>(pixel));
    }
    hints_.SetIcon(std::move(items));
    // Every framed window already made takes the new icon; later ones take it as they are opened.
    for (const auto& [id, w] : windows_) {
        if (w->IsFramed()) hints_.SetIconProperty(w->Xid);
    }
}

Point X11WindowSystem::ClientOrigin(const X11WindowRecord& w) const {
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // Translating the client's corner to the root gives its place on the screen, whatever frame
    // the window manager has put around it.
    XTranslateCoordinates(x_.display, w.Xid, x_.root, 0, 0, &x, &y, &child);
    return {x, y};
}

Point X11WindowSystem::ClientToScreen(WindowId id, Point client) const {
    const X11WindowRecord* w = Find(id);
    // An unknown window's point comes back unchanged.
    if (w == nullptr) return client;
    const Point origin = ClientOrigin(*w);
    return {origin.X + client.X, origin.Y + client.Y};
}

Size X11WindowSystem::ClientSize(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    return w != nullptr ? w->Client : Size{};
}

void X11WindowSystem::SetClientSize(WindowId id, Size size) {
    X11WindowRecord* w = Find(id);
    // The application window has no size, and an unchanged size does nothing.
    if (w == nullptr || w->Kind == WindowKind::Application || size == w->Client) return;
    size = CheckedSize(size);
    ResizeBuffer(*w, size);
    // NormalClient is set before the hints, so the hints fix the new size rather than the old one,
    // which would hold the window back.
    w->NormalClient = size;
    if (w->IsFramed()) hints_.SetSizeHints(*w);
    XResizeWindow(x_.display, w->Xid, static_cast<unsigned>(std::max(1, size.Width)),
                  static_cast<unsigned>(std::max(1, size.Height)));
}

void X11WindowSystem::Map(X11WindowRecord& w, int initialState) {
    // Hints are written only on the first mapping: while mapped, the window manager owns the
    // window's state.
    if (!w.Mapped) {
        if (w.IsFramed()) {
            hints_.SetWmHints(w, initialState);
            hints_.SetInitialNetState(w);
        }
        w.Mapped = true;
    }
    // Also raises a window that is already mapped.
    XMapRaised(x_.display, w.Xid);
}

void X11WindowSystem::ShowFramed(X11WindowRecord& w, ShowState state) {
    const bool wasMaximized = w.State == ShowState::Maximized;
    const bool wasMapped = w.Mapped;
    w.Visible = true;
    if (state == ShowState::Minimized) {
        // The state before minimising is kept only on the first minimise, so minimising twice does
        // not lose a maximised state.
        if (w.State != ShowState::Minimized) w.StateBeforeMinimize = w.State;
        w.State = ShowState::Minimized;
        if (w.Mapped) {
            XIconifyWindow(x_.display, w.Xid, x_.screen);
        } else {
            // A window not yet mapped is mapped minimised, so it never shows in its normal state.
            Map(w, IconicState);
        }
        return;
    }
    w.State = state;
    const bool maximize = state == ShowState::Maximized;
    if (wasMaximized != maximize) {
        // The window manager maximises only a window it may resize, and restores only one it
        // may still maximise: the size is freed before maximising and fixed after.
        if (wasMapped && !maximize) hints_.ChangeMaximized(w, false);
        hints_.SetSizeHints(w);
        hints_.SetMotifHints(w);
        if (wasMapped && maximize) hints_.ChangeMaximized(w, true);
    }
    Map(w, NormalState);
    RequestActivation(w);
}

void X11WindowSystem::ShowApplication(X11WindowRecord& app, WindowId appId, ShowState state) {
    app.Visible = true;
    // The application window is only ever minimised or normal; asking it to maximise makes it
    // normal.
    app.State = state == ShowState::Minimized ? ShowState::Minimized : ShowState::Normal;
    for (auto& [id, w] : windows_) {
        // Only single-framed top-level windows the application owns follow it; dialogs and popups
        // are left as they are.
        if (w->Owner != appId || w->Kind != WindowKind::TopLevel ||
            w->Frame != FrameStyle::Single) {
            continue;
        }
        if (state == ShowState::Minimized) {
            // Windows already minimised and mapped are skipped; an unmapped one is still shown
            // minimised.
            if (w->State != ShowState::Minimized || !w->Mapped) {
                ShowFramed(*w, ShowState::Minimized);
            }
        } else if (w->Visible && w->State == ShowState::Minimized) {
            ShowFramed(*w, w->StateBeforeMinimize);
        }
    }
}

void X11WindowSystem::RequestActivation(const X11WindowRecord& w) {
    // The wanted window is remembered, so that mapping, reparenting and focus can finish the
    // activation later.
    activationWanted_ = IdOf(w.Xid);
    const X11WindowRecord* current = Find(active_);
    hints_.RequestActivation(w, current != nullptr ? current->Xid : 0);
}

WindowId X11WindowSystem::StandingBox() const {
    // From the highest id down, so the latest dialog that is shown, mapped and enabled is the one
    // found.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const X11WindowRecord& w = *it->second;
        if (w.IsFramed() && w.Frame == FrameStyle::Dialog && w.Visible && w.Mapped && w.Enabled) {
            return it->first;
        }
    }
    return kNoWindow;
}

void X11WindowSystem::BringBoxForward(WindowId id) {
    const X11WindowRecord* w = Find(id);
    const X11WindowRecord* box = Find(StandingBox());
    // Only a disabled framed window that takes the focus sends it on, to the standing dialog, and
    // only when there is one.
    if (w == nullptr || w->Enabled || !w->IsFramed() || box == nullptr) return;
    RequestActivation(*box);
    PassKeyboard(*w, *box);
}

void X11WindowSystem::PassKeyboard(const X11WindowRecord& from, const X11WindowRecord& to) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_.display, &focus, &revert);
    // The keyboard is moved only if the leaving window holds it, so focus held by another client
    // is left alone.
    if (focus == from.Xid) XSetInputFocus(x_.display, to.Xid, RevertToParent, CurrentTime);
}

WindowId X11WindowSystem::TransientParent(const X11WindowRecord& w) const {
    const X11WindowRecord* owner = Find(w.Owner);
    // A framed owner is always the transient parent; otherwise only a dialog looks further.
    if (owner != nullptr && owner->IsFramed()) return w.Owner;
    if (w.Frame != FrameStyle::Dialog) return kNoWindow;
    const auto disabled = [this](WindowId id) {
        const X11WindowRecord* other = Find(id);
        return other != nullptr && other->IsFramed() && other->Visible && !other->Enabled;
    };
    // The active window comes first if it is a shown, framed and disabled window; then the latest
    // such window. With none, the hints make a dialog transient for the root.
    if (disabled(active_)) return active_;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (disabled(it->first)) return it->first;
    }
    return kNoWindow;
}

// Drawing.

void X11WindowSystem::CreateBuffer(X11WindowRecord& w, Size size) {
    CairoSurface surface = CreateImageSurface(size);
    // The old contents are copied to the new buffer's top left, so they stay until the next paint.
    if (w.Surface) {
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_surface(cr, w.Surface.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // The canvas goes before the surface it draws on is replaced.
    w.Canvas.reset();
    w.Surface = std::move(surface);
    w.Canvas = std::make_unique<CairoCanvas>(w.Surface.get(), fonts_, &colors_);
    w.Client = size;
}

void X11WindowSystem::CopyToScreen(X11WindowRecord& w, const Rect& area) {
    // The area is clipped to the client; nothing is sent for an empty area or a window with no X
    // window.
    const Rect r = area.Intersect(Rect{0, 0, w.Client.Width, w.Client.Height});
    if (r.IsEmpty() || w.Xid == 0) return;
    // Cairo's pending drawing must reach the buffer's memory before the server reads it.
    cairo_surface_flush(w.Surface.get());
    unsigned char* pixels = cairo_image_surface_get_data(w.Surface.get());
    const int stride = cairo_image_surface_get_stride(w.Surface.get());
    XImage image{};
    image.format = ZPixmap;
    // The image describes the buffer's memory in the host's byte order, in which cairo stores its
    // words.
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = x_.depth;
    image.bits_per_pixel = x_.bitsPerPixel;
    image.red_mask = x_.channelMasks[0];
    image.green_mask = x_.channelMasks[1];
    image.blue_mask = x_.channelMasks[2];
    // The buffer goes as it is to a visual of its own layout; to any other, the area goes
    // converted.
    std::vector<char> converted;
    Point from{r.Left, r.Top};
    // A 32-bit visual with red, green and blue masks at cairo's places takes the whole buffer as
    // it is, read from the area's corner.
    if (x_.bitsPerPixel == 32 && x_.channelMasks[0] == 0xFF0000 && x_.channelMasks[1] == 0x00FF00 &&
        x_.channelMasks[2] == 0x0000FF) {
        image.width = w.Client.Width;
        image.height = w.Client.Height;
        image.data = reinterpret_cast<char*>(pixels);
        image.bytes_per_line = stride;
    } else {
        image.width = r.Width();
        image.height = r.Height();
        // Rows are padded to 32 bits: 10 pixels at 16 bits take (160 + 31) / 32 * 4 = 20 bytes.
        image.bytes_per_line = (r.Width() * x_.bitsPerPixel + 31) / 32 * 4;
        converted = ConvertedPixels(pixels, stride, r, image);
        image.data = converted.data();
        from = {0, 0};
    }
    // XInitImage fills in the image's functions; if it refuses the layout, nothing is drawn.
    if (XInitImage(&image) == 0) return;
    XPutImage(x_.display, w.Xid, x_.gc, &image, from.X, from.Y, r.Left, r.Top,
              static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
}

void X11WindowSystem::ResizeBuffer(X11WindowRecord& w, Size size) {
    if (size == w.Client) return;
    CreateBuffer(w, size);
    // After a resize the whole client is pending, so it is all painted again.
    w.Pending = Rect{0, 0, size.Width, size.Height};
}

// The capture.

bool X11WindowSystem::Grab(const X11WindowRecord& w, XTime time) {
    // Owner events off sends every pointer event to the grabbing window; nothing confines the
    // pointer and the cursor is not changed.
    return XGrabPointer(x_.display, w.Xid, 0,
                        ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                        GrabModeAsync, 0, 0, time) == GrabSuccess;
}

void X11WindowSystem::SetCapture(WindowId id) {
    const X11WindowRecord* w = Find(id);
    if (w == nullptr || capture_ == id) return;
    // The window that held the capture hears it has lost it before the new one takes it.
    if (capture_ != kNoWindow) Post(MessageKind::CaptureLost, capture_);
    capture_ = id;
    // Stamped with the user's event that asked for it, so that it cannot take the pointer
    // from a grab the user started later elsewhere.
    grabbed_ = Grab(*w, x_.lastEventTime);
}

void X11WindowSystem::RetryGrab() {
    if (!GrabPending()) return;
    // No event of the user's stands behind a retry: it is stamped with the server's time.
    if (const X11WindowRecord* w = Find(capture_)) grabbed_ = Grab(*w, CurrentTime);
}

void X11WindowSystem::ReleaseCapture() {
    if (capture_ == kNoWindow) return;
    capture_ = kNoWindow;
    grabbed_ = false;
    // Released whatever the last grab's answer: a capture moved to a window whose grab was
    // refused leaves the grab of the window before it. Stamped with the server's time, never
    // earlier than the grab, which it would then not end; another client's grab stays theirs.
    XUngrabPointer(x_.display, CurrentTime);
}

WindowId X11WindowSystem::RouteMouse(WindowId window, MessageKind kind, Point& pos) const {
    const bool mouse = IsMouseMessage(kind);
    const X11WindowRecord* from = Find(window);
    const X11WindowRecord* to = Find(capture_);
    // Non-mouse messages, no capture, a message already for the capturing window or an unknown
    // source keep their window and point.
    if (!mouse || to == nullptr || window == capture_ || from == nullptr) return window;
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // The point is moved into the capturing window's coordinates: with the source at screen x 300
    // and the capture at 100, x 10 becomes 210.
    XTranslateCoordinates(x_.display, from->Xid, to->Xid, pos.X, pos.Y, &x, &y, &child);
    pos = {x, y};
    return capture_;
}

WindowHandler* X11WindowSystem::HandlerOf(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    return w != nullptr ? w->Handler : nullptr;
}

bool X11WindowSystem::TakesInput(WindowId id) const {
    const X11WindowRecord* w = Find(id);
    // A disabled or unknown window takes no input.
    return w != nullptr && w->Enabled;
}

bool X11WindowSystem::HasPaint() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& entry) { return entry.second->Paints(); });
}

bool X11WindowSystem::TakePaint(Message& paint) {
    for (const auto& [id, w] : windows_) {
        if (!w->Paints()) continue;
        paint.Window = id;
        // The whole pending area of the first window with a paint to come is taken and cleared, so
        // each call hands out one window's paint.
        paint.Area = std::exchange(w->Pending, Rect{});
        return true;
    }
    return false;
}

// Events.

void X11WindowSystem::OnExpose(X11WindowRecord& w, const Rect& area) {
    // Only a finished paint is copied; before one, the buffer holds nothing to show.
    if (w.Painted) CopyToScreen(w, area);
}

bool X11WindowSystem::OnFocus(WindowId id, int type, int mode, int detail) {
    // Focus passing inside the window, following the pointer, or a keyboard grab of the window
    // manager's key bindings does not change which window is active.
    if (mode == NotifyGrab || mode == NotifyUngrab || detail == NotifyPointer ||
        detail == NotifyInferior) {
        return false;
    }
    if (type == FocusIn && active_ != id) {
        active_ = id;
        // Without a window manager the wanted window is kept, so a manager that starts later and
        // frames it asks for its activation again.
        if (id == activationWanted_ && hints_.WindowManagerRuns()) activationWanted_ = kNoWindow;
        Post(MessageKind::Activate, id);
        // A disabled window that gains the focus passes it on to the dialog standing over it.
        BringBoxForward(id);
        return true;
    }
    if (type == FocusOut && active_ == id) {
        active_ = kNoWindow;
        Post(MessageKind::Deactivate, id);
        return true;
    }
    return false;
}

void X11WindowSystem::OnWmState(X11WindowRecord& w, WindowId id) {
    // The window manager's WM_STATE tells when the user minimised a window or restored it.
    const auto value =
        ReadProperty(x_.display, w.Xid, x_.atoms[kWmState], x_.atoms[kWmState], 32, 0, 2);
    if (!value) return;
    const long state = value->Longs.empty() ? WithdrawnState : value->Longs[0];
    // Only changes the program has not already made post a message, so the program's own minimise
    // and restore do not come back to it.
    if (state == IconicState && w.State != ShowState::Minimized) {
        w.StateBeforeMinimize = w.State;
        w.State = ShowState::Minimized;
        Post(MessageKind::Minimize, id);
    } else if (state == NormalState && w.State == ShowState::Minimized) {
        w.State = w.StateBeforeMinimize;
        if (X11WindowRecord* app = Find(application_)) app->State = ShowState::Normal;
        // Restoring a window restores the application as well, so the Restore goes to the
        // application window when there is one.
        Post(MessageKind::Restore, application_ != kNoWindow ? application_ : id);
    }
}

void X11WindowSystem::OnMapped(X11WindowRecord& w, WindowId id) {
    // The activation the program asked for, once the window is on the screen. With no window
    // manager to give the focus the program takes it itself; a window manager that starts
    // later and frames the window drops the focus at its start, so it is asked again.
    if (id != activationWanted_ || active_ == id || hints_.WindowManagerRuns()) return;
    XSetInputFocus(x_.display, w.Xid, RevertToParent, x_.lastEventTime);
}

void X11WindowSystem::OnReparented(const X11WindowRecord& w, WindowId id, XWindowId parent) {
    // A reparent to any window other than the root means a window manager has framed the window,
    // so its activation is asked for again.
    if (id == activationWanted_ && parent != x_.root) RequestActivation(w);
}

void X11WindowSystem::OnConfigured(X11WindowRecord& w, Size size) {
    // A window manager may make a window larger than the program would: the buffer, and so
    // what is drawn, stops at the largest side.
    ResizeBuffer(w, {std::min(size.Width, kLargestSide), std::min(size.Height, kLargestSide)});
}

}  // namespace spanly

#include "platform/x11/X11Platform.h"

#include <langinfo.h>
#include <poll.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/appearance/ColorScheme.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/common/OwnMessageBox.h"
#include "platform/common/SessionEnd.h"
#include "platform/x11/DesktopAppearance.h"
#include "platform/x11/LocalDate.h"
#include "platform/x11/SessionEndSignal.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Input.h"
#include "platform/x11/X11Selection.h"
#include "platform/x11/X11Text.h"
#include "platform/x11/X11Windows.h"
#include "platform/x11/atspi/AtspiBridge.h"
#include "platform/x11/dbus/SessionBusAddress.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace spanly {
namespace {

// How often a refused pointer grab is asked for again.
constexpr int kGrabRetryMilliseconds = 50;

}  // namespace

// The parts of the backend, and the event loop that hands the server's events to them.
struct X11Platform::State final : AtspiTree::Host {
    State(const std::string& displayName, Platform& platform)
        : connection(displayName),
          fonts(CairoFonts::WindowFontFamilies()),
          windows(connection, fonts, platform),
          input(connection),
          selection(connection),
          accessibility(connection, *this),
          nowhere(platform),
          appearance(SessionBusAddress()) {}

    X11Connection connection;
    CairoFonts fonts;
    X11Windows windows;
    X11Input input;
    X11Selection selection;
    SessionEndSignal sessionEnd;
    AtspiBridge accessibility;
    bool bridgeStarted = false;
    int pixelsPerInch = 96;
    std::array<std::string, 7> weekdayNames;
    CairoSurface measuringSurface;
    std::unique_ptr<CairoCanvas> measuringCanvas;
    int systemFontHeight = 0;
    NowhereCanvas nowhere;  // for the paints of windows that are gone
    DesktopAppearance appearance;

    void PostInput(Message m) {
        m.Window = windows.RouteMouse(m.Window, m.Kind, m.Pos);
        connection.PostInput(m);
    }

    void HandleEvent(XEvent& e) {
        connection.NoteEventTime(e);
        if (input.Filters(e)) return;
        if (selection.HandleEvent(e)) return;
        switch (e.type) {
            case MappingNotify:
                XRefreshKeyboardMapping(&e.xmapping);
                return;
            case PropertyNotify:
                if (e.xproperty.window == connection.root) {
                    if (e.xproperty.atom == XA_RESOURCE_MANAGER) OnSettingsChange();
                    return;
                }
                break;
            default:
                break;
        }
        const WindowId id = windows.IdOf(e.xany.window);
        X11Window* w = windows.Find(id);
        if (w == nullptr) return;
        switch (e.type) {
            case Expose:
                windows.OnExpose(*w, Rect::FromBounds(e.xexpose.x, e.xexpose.y, e.xexpose.width,
                                                      e.xexpose.height));
                break;
            case ButtonPress:
            case ButtonRelease:
                if (e.type == ButtonPress) windows.BringBoxForward(id);
                if (auto m = input.OnButton(id, e)) PostInput(*m);
                break;
            case MotionNotify:
                PostInput(input.OnMotion(id, e));
                break;
            case KeyPress:
            case KeyRelease: {
                std::vector<Message> messages = input.OnKey(id, w->Xid, windows.Active() == id, e);
                if (accessibility.Active()) {
                    accessibility.OnKey(AtspiKeyEvent::Of(e), std::move(messages));
                } else {
                    for (const Message& m : messages) PostInput(m);
                }
                break;
            }
            case FocusIn:
            case FocusOut:
                if (windows.OnFocus(id, e.type, e.xfocus.mode, e.xfocus.detail)) {
                    input.SetFocus(w->Xid, windows.Active() == id);
                }
                break;
            case ClientMessage:
                if (e.xclient.message_type == connection.atoms[kWmProtocols] &&
                    static_cast<Atom>(e.xclient.data.l[0]) == connection.atoms[kWmDeleteWindow] &&
                    w->Enabled) {
                    connection.Post(MessageKind::Close, id);
                }
                break;
            case MapNotify:
                windows.OnMapped(*w, id);
                break;
            case ReparentNotify:
                windows.OnReparented(*w, id, e.xreparent.parent);
                break;
            case ConfigureNotify:
                if (!e.xconfigure.send_event) {
                    windows.OnConfigured(*w, {e.xconfigure.width, e.xconfigure.height});
                }
                break;
            case PropertyNotify:
                if (e.xproperty.atom == connection.atoms[kWmState]) windows.OnWmState(*w, id);
                break;
            case DestroyNotify:
                // The program forgets a window before it destroys it: this one another client
                // destroyed, and the program cannot go on without it.
                EndProcess("spanly: another X client destroyed the program's window");
            default:
                break;
        }
    }

    void ReadPendingEvents() {
        while (XPending(connection.display) > 0) {
            XEvent e{};
            XNextEvent(connection.display, &e);
            HandleEvent(e);
        }
    }

    void OnSettingsChange() {
        pixelsPerInch = connection.ReadPixelsPerInch();
        if (windows.Application() != kNoWindow) {
            connection.Post(MessageKind::SettingsChanged, windows.Application());
        }
    }

    // A new colour scheme shows at once in every window, repainted whole in the new colours; the
    // layout and the sizes stay as they are.
    void FollowAppearance() {
        if (!appearance.Process()) return;
        for (const auto& [id, w] : windows.All()) {
            windows.Invalidate(id, Rect{0, 0, w->Client.Width, w->Client.Height});
        }
    }

    // A signal from the session manager: like the desktop, the platform hands the question
    // and the end to the application window at once.
    void EndSessionOnSignal(X11Platform& platform) {
        if (sessionEnd.Take()) EndSessionOf(platform, windows.Application());
    }

    Canvas& Measuring() {
        if (!measuringCanvas) {
            measuringSurface = CreateImageSurface({1, 1});
            measuringCanvas = std::make_unique<CairoCanvas>(measuringSurface.get(), fonts);
        }
        return *measuringCanvas;
    }

    std::string ApplicationName() const override {
        const X11Window* application = windows.Find(windows.Application());
        return application != nullptr ? application->Text : std::string();
    }

    Point ClientToScreen(WindowId window, Point client) const override {
        const X11Window* w = windows.Find(window);
        if (w == nullptr) return client;
        const Point origin = windows.ClientOrigin(*w);
        return {origin.X + client.X, origin.Y + client.Y};
    }

    void PostRequest(const Message& request) override { connection.queue.Post(request); }

    void ReadLocale() {
        for (int i = 0; i < 7; ++i) {
            weekdayNames[static_cast<std::size_t>(i)] =
                LocaleTextToUtf8(nl_langinfo(static_cast<nl_item>(ABDAY_1 + i)));
        }
    }
};

X11Platform::X11Platform(const std::string& displayName) {
    std::setlocale(LC_ALL, "");
    // Numbers are written and read the same way in every locale.
    std::setlocale(LC_NUMERIC, "C");
    state_ = std::make_unique<State>(displayName, *this);
    state_->pixelsPerInch = state_->connection.initialPixelsPerInch;
    state_->ReadLocale();
    Platform::Install(this);
}

X11Platform::~X11Platform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
}

WindowId X11Platform::OpenWindow(const WindowParams& params, WindowHandler* handler) {
    return state_->windows.Create(params, handler);
}

void X11Platform::DestroyWindow(WindowId window) {
    State& s = *state_;
    const X11Window* w = s.windows.Find(window);
    if (w == nullptr) return;
    s.connection.queue.Timers().KillAll(window);
    s.input.Forget(w->Xid);
    s.windows.Destroy(window);
}

void X11Platform::ShowWindow(WindowId window, ShowState state) {
    state_->windows.Show(window, state);
}

void X11Platform::HideWindow(WindowId window) { state_->windows.Hide(window); }

bool X11Platform::IsWindowVisible(WindowId window) const {
    const X11Window* w = state_->windows.Find(window);
    return w != nullptr && w->Visible;
}

ShowState X11Platform::WindowState(WindowId window) const {
    const X11Window* w = state_->windows.Find(window);
    return w != nullptr ? w->State : ShowState::Normal;
}

void X11Platform::ActivateWindow(WindowId window) { state_->windows.Activate(window); }

WindowId X11Platform::ActiveWindow() const { return state_->windows.Active(); }

void X11Platform::EnableWindow(WindowId window, bool enabled) {
    if (X11Window* w = state_->windows.Find(window)) w->Enabled = enabled;
}

bool X11Platform::IsWindowEnabled(WindowId window) const {
    const X11Window* w = state_->windows.Find(window);
    return w != nullptr && w->Enabled;
}

std::vector<WindowId> X11Platform::TopLevelWindows() const { return state_->windows.TopLevel(); }

void X11Platform::SetWindowCaption(WindowId window, std::string_view text) {
    state_->windows.SetText(window, text);
}

std::string X11Platform::WindowText(WindowId window) const {
    const X11Window* w = state_->windows.Find(window);
    return w != nullptr ? w->Text : std::string();
}

void X11Platform::SetApplicationIcon(WindowId, const Bitmap* icon) {
    state_->windows.SetApplicationIcon(icon);
}

Point X11Platform::ClientToScreen(WindowId window, Point client) const {
    return state_->ClientToScreen(window, client);
}

Size X11Platform::ClientSize(WindowId window) const {
    const X11Window* w = state_->windows.Find(window);
    return w != nullptr ? w->Client : Size{};
}

void X11Platform::SetClientSize(WindowId window, Size size) {
    state_->windows.SetClientSize(window, size);
}

void X11Platform::InvalidateRect(WindowId window, const Rect& area) {
    state_->windows.Invalidate(window, area);
}

Canvas& X11Platform::BeginPaint(WindowId window, const Rect& area) {
    Canvas* canvas = state_->windows.BeginPaint(window, area);
    return canvas != nullptr ? *canvas : state_->nowhere;
}

void X11Platform::EndPaint(WindowId window) { state_->windows.EndPaint(window); }

bool X11Platform::PeekNextMessage(Message& message) {
    State& s = *state_;
    s.ReadPendingEvents();
    s.FollowAppearance();
    s.accessibility.Process();
    s.windows.RetryGrab();
    s.EndSessionOnSignal(*this);
    return s.connection.queue.Take(message, s.windows);
}

void X11Platform::WaitMessage() {
    State& s = *state_;
    if (s.connection.queue.HasPending(s.windows)) return;
    if (!std::exchange(s.bridgeStarted, true)) {
        s.accessibility.Start();
        return;
    }
    Display* display = s.connection.display;
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0) return;
    pollfd fds[3 + AtspiBridge::kMaxPollEntries] = {{ConnectionNumber(display), POLLIN, 0},
                                                    {s.sessionEnd.Descriptor(), POLLIN, 0}};
    int count = 2;
    if (s.appearance.Listening()) fds[count++] = s.appearance.PollEntry();
    count += s.accessibility.PollEntries(fds + count);
    int timeout = s.connection.queue.Timers().MillisecondsToNext(NowMilliseconds());
    const auto sooner = [&timeout](int ms) {
        if (ms >= 0 && (timeout < 0 || timeout > ms)) timeout = ms;
    };
    if (s.windows.GrabPending()) sooner(kGrabRetryMilliseconds);
    sooner(s.accessibility.MillisecondsToDeadline());
    poll(fds, static_cast<nfds_t>(count), timeout);
}

void X11Platform::Enqueue(const Message& message) { state_->connection.queue.Post(message); }

void X11Platform::PostQuitMessage(int code) { state_->connection.queue.PostQuit(code); }

bool X11Platform::DispatchToWindow(const Message& message) {
    const X11Window* w = state_->windows.Find(message.Window);
    if (w == nullptr || w->Handler == nullptr) return false;
    return w->Handler->HandleMessage(message);
}

bool X11Platform::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (state_->windows.Find(window) == nullptr) return false;
    return state_->connection.queue.Timers().Set(window, id, milliseconds, NowMilliseconds());
}

void X11Platform::KillTimer(WindowId window, std::uint32_t id) {
    state_->connection.queue.Timers().Kill(window, id);
}

void X11Platform::SetCapture(WindowId window) { state_->windows.SetCapture(window); }

void X11Platform::ReleaseCapture() { state_->windows.ReleaseCapture(); }

WindowId X11Platform::Capture() const { return state_->windows.Capture(); }

void X11Platform::Beep() { XBell(state_->connection.display, 0); }

void X11Platform::SetClipboardText(std::string_view utf8) { state_->selection.SetText(utf8); }

std::string X11Platform::ClipboardText() { return state_->selection.Text(); }

void X11Platform::ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) {
    OwnMessageBox::Run(*this, owner, caption, text);
}

Canvas& X11Platform::MeasuringCanvas() { return state_->Measuring(); }

Color X11Platform::SystemColor(SysColor color) const {
    return SchemeColor(state_->appearance.Scheme(), color);
}

bool X11Platform::HighContrast() const {
    return state_->appearance.Scheme() == ColorScheme::HighContrast;
}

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

ShowState X11Platform::StartupShowState() const { return ShowState::Normal; }

int X11Platform::PixelsPerInch() const { return state_->pixelsPerInch; }

Size X11Platform::ScreenSize() const {
    const X11Connection& x = state_->connection;
    return {DisplayWidth(x.display, x.screen), DisplayHeight(x.display, x.screen)};
}

YearMonthDay X11Platform::LocalDate() const { return SystemLocalDate(); }

std::array<std::string, 7> X11Platform::ShortWeekdayNames() const { return state_->weekdayNames; }

void X11Platform::ReloadLocaleSettings() { state_->ReadLocale(); }

void X11Platform::ExposeAccessibility(WindowId window, AccessibleNode* root) {
    state_->accessibility.ExposeTree(window, root);
}

void X11Platform::RaiseAccessibilityEvent(const AccessibilityEvent& event) {
    state_->accessibility.RaiseEvent(event);
}

bool X11Platform::AccessibilityInUse() const { return state_->accessibility.InUse(); }

unsigned long X11Platform::NativeWindow(WindowId window) const {
    const X11Window* w = state_->windows.Find(window);
    return w != nullptr ? w->Xid : 0;
}

}  // namespace spanly

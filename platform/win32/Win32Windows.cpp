#include "platform/win32/Win32Windows.h"

#include <stdexcept>
#include <utility>

#include "platform/win32/Win32WindowStyle.h"
#include "platform/winapi/WideText.h"

namespace spanly {
namespace {

constexpr wchar_t kWindowClass[] = L"SpanlyWindow";

WindowId IdFromHwnd(HWND hwnd) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(hwnd));
}

}  // namespace

Win32Windows::Win32Windows(HINSTANCE instance, GdiFonts& fonts, const Graphics& colors,
                           PendingException& pending)
    : instance_(instance),
      fonts_(fonts),
      colors_(colors),
      pending_(pending),
      windowClass_(instance, kWindowClass, WindowProcedure, CS_DBLCLKS,
                   LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))),
      accessibility_(instance, *this) {}

Win32Windows::~Win32Windows() {
    while (!windows_.empty()) DestroyRecord(*windows_.back());
}

Win32Windows::Record* Win32Windows::Find(WindowId window) const {
    for (const auto& record : windows_) {
        if (record->Id == window) return record.get();
    }
    return nullptr;
}

HWND Win32Windows::HwndOf(WindowId window) const {
    const Record* record = Find(window);
    return record == nullptr ? nullptr : record->Hwnd;
}

WindowId Win32Windows::IdOf(HWND hwnd) const {
    for (const auto& record : windows_) {
        if (record->Hwnd == hwnd) return record->Id;
    }
    return kNoWindow;
}

bool Win32Windows::Deliver(const Message& message) {
    const Record* record = Find(message.Window);
    if (record == nullptr || record->Handler == nullptr) return false;
    return record->Handler->HandleMessage(message);
}

WindowId Win32Windows::Create(const WindowParams& params, WindowHandler* handler) {
    if (!windowClass_.Registered()) return kNoWindow;
    const Win32WindowStyle style = Win32WindowStyle::Of(params);
    Point position = params.Position;
    Size size = params.ClientSize;
    if (params.Kind == WindowKind::Application) {
        // Never shows an area: it is empty, in the middle of the screen, where it carries the
        // taskbar button.
        position = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
        size = {};
    } else if (params.Kind == WindowKind::TopLevel) {
        size = style.OuterSize(size);
    }
    auto record = std::make_unique<Record>();
    record->Windows = this;
    record->Kind = params.Kind;
    record->Handler = handler;
    Record* raw = record.get();
    windows_.push_back(std::move(record));
    const HWND hwnd = CreateWindowExW(
        style.ExStyle, windowClass_.Name(), Widen(params.Caption).c_str(), style.Style, position.X,
        position.Y, size.Width, size.Height, HwndOf(params.Owner), nullptr, instance_, raw);
    if (hwnd == nullptr) {
        windows_.pop_back();
        pending_.Rethrow();
        return kNoWindow;
    }
    raw->Hwnd = hwnd;
    raw->Id = IdFromHwnd(hwnd);
    roster_.Add(raw->Id, params.Kind);
    if (params.Kind != WindowKind::Popup) ApplyIcon(hwnd);
    pending_.Rethrow();
    return raw->Id;
}

void Win32Windows::DestroyRecord(Record& record) {
    const HWND hwnd = record.Hwnd;
    record.Paint.reset();
    record.Handler = nullptr;
    ::DestroyWindow(hwnd);
    roster_.Remove(record.Id);
    std::erase_if(windows_, [hwnd](const auto& r) { return r->Hwnd == hwnd; });
}

void Win32Windows::Destroy(WindowId window) {
    Record* record = Find(window);
    if (record == nullptr) return;
    DestroyRecord(*record);
    pending_.Rethrow();
}

void Win32Windows::Show(WindowId window, ShowState state) {
    Record* record = Find(window);
    if (record == nullptr) return;
    if (record->Kind == WindowKind::Popup) {
        SetWindowPos(record->Hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        pending_.Rethrow();
        return;
    }
    int command = SW_SHOWNORMAL;
    if (state == ShowState::Minimized) command = SW_MINIMIZE;
    if (state == ShowState::Maximized) command = SW_SHOWMAXIMIZED;
    if (record->Kind == WindowKind::Application && state == ShowState::Minimized) {
        // The program's windows leave the screen with the application window; the system hides
        // an owner's pop-ups when it is minimised, but not always its other windows.
        for (const auto& owned : windows_) {
            if (owned->Kind == WindowKind::TopLevel && ::IsWindowVisible(owned->Hwnd) &&
                GetWindow(owned->Hwnd, GW_OWNER) == record->Hwnd) {
                ::ShowWindow(owned->Hwnd, SW_HIDE);
            }
        }
    } else if (record->Kind == WindowKind::TopLevel && state != ShowState::Minimized) {
        // The taskbar button belongs to the application window: it is there while a window of
        // the program is.
        const HWND owner = GetWindow(record->Hwnd, GW_OWNER);
        if (owner != nullptr && IdOf(owner) != kNoWindow && !::IsWindowVisible(owner)) {
            ::ShowWindow(owner, SW_SHOWNA);
        }
    }
    ::ShowWindow(record->Hwnd, command);
    pending_.Rethrow();
}

void Win32Windows::Hide(WindowId window) {
    if (const HWND hwnd = HwndOf(window)) {
        ::ShowWindow(hwnd, SW_HIDE);
        pending_.Rethrow();
    }
}

bool Win32Windows::IsVisible(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    return hwnd != nullptr && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

ShowState Win32Windows::State(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    if (hwnd == nullptr) return ShowState::Normal;
    if (IsIconic(hwnd)) return ShowState::Minimized;
    if (IsZoomed(hwnd)) return ShowState::Maximized;
    return ShowState::Normal;
}

void Win32Windows::Activate(WindowId window) {
    const Record* record = Find(window);
    if (record == nullptr || record->Kind == WindowKind::Application) return;
    // Active and with the keyboard: the program's windows are in the foreground.
    SetForegroundWindow(record->Hwnd);
    SetActiveWindow(record->Hwnd);
    pending_.Rethrow();
}

WindowId Win32Windows::Active() const { return IdOf(GetActiveWindow()); }

void Win32Windows::Enable(WindowId window, bool enabled) {
    if (const HWND hwnd = HwndOf(window)) {
        ::EnableWindow(hwnd, enabled ? TRUE : FALSE);
        pending_.Rethrow();
    }
}

bool Win32Windows::IsEnabled(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    return hwnd != nullptr && ::IsWindowEnabled(hwnd);
}

std::vector<WindowId> Win32Windows::TopLevel() const { return roster_.TopLevel(); }

void Win32Windows::SetText(WindowId window, std::string_view text) {
    if (const HWND hwnd = HwndOf(window)) SetWindowTextW(hwnd, Widen(text).c_str());
}

std::string Win32Windows::Text(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    if (hwnd == nullptr) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void Win32Windows::ApplyIcon(HWND hwnd) const {
    if (icon_.Handle() == nullptr) return;
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Handle()));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.Handle()));
}

void Win32Windows::SetIcon(const Bitmap* icon) {
    // The previous icon goes once no window shows it.
    Win32Icon previous = std::exchange(icon_, Win32Icon(icon));
    for (const auto& record : windows_) {
        if (record->Kind != WindowKind::Popup) ApplyIcon(record->Hwnd);
    }
    pending_.Rethrow();
}

Point Win32Windows::ClientToScreen(WindowId window, Point client) const {
    POINT point{client.X, client.Y};
    if (const HWND hwnd = HwndOf(window)) ::ClientToScreen(hwnd, &point);
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

Size Win32Windows::ClientSize(WindowId window) const {
    RECT client{};
    if (const HWND hwnd = HwndOf(window)) GetClientRect(hwnd, &client);
    return {static_cast<int>(client.right), static_cast<int>(client.bottom)};
}

void Win32Windows::SetClientSize(WindowId window, Size size) {
    const Record* record = Find(window);
    if (record == nullptr || record->Kind == WindowKind::Application) return;
    const Size outer = Win32WindowStyle::Of(record->Hwnd).OuterSize(size);
    SetWindowPos(record->Hwnd, nullptr, 0, 0, outer.Width, outer.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pending_.Rethrow();
}

void Win32Windows::Invalidate(WindowId window, const Rect& area) {
    if (area.IsEmpty()) return;
    if (const HWND hwnd = HwndOf(window)) {
        const RECT rect{area.Left, area.Top, area.Right, area.Bottom};
        ::InvalidateRect(hwnd, &rect, FALSE);
    }
}

Canvas* Win32Windows::BeginPaint(WindowId window, const Rect& area) {
    Record* record = Find(window);
    if (record == nullptr) return nullptr;
    if (record->Paint) throw std::logic_error("BeginPaint while the window is painting");
    record->Paint = std::make_unique<Win32PaintBuffer>(record->Hwnd, record->InPaintMessage, area,
                                                       fonts_, colors_);
    return &record->Paint->DrawingCanvas();
}

void Win32Windows::EndPaint(WindowId window) {
    if (Record* record = Find(window)) record->Paint.reset();
}

void Win32Windows::SetCapture(WindowId window) {
    if (const HWND hwnd = HwndOf(window)) {
        ::SetCapture(hwnd);
        pending_.Rethrow();
    }
}

void Win32Windows::ReleaseCapture() {
    ::ReleaseCapture();
    pending_.Rethrow();
}

WindowId Win32Windows::Capture() const { return IdOf(GetCapture()); }

LRESULT CALLBACK Win32Windows::WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* record = reinterpret_cast<Record*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Once the platform is gone, the system's last messages are the system's.
    if (record == nullptr || !Platform::IsInstalled()) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    if (record->Hwnd == nullptr) {
        record->Hwnd = hwnd;
        record->Id = IdFromHwnd(hwnd);
    }
    Win32Windows& self = *record->Windows;
    try {
        return self.Handle(*record, msg, wParam, lParam);
    } catch (...) {
        self.pending_.KeepCurrent();
        return 0;
    }
}

LRESULT Win32Windows::Handle(Record& record, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = record.Hwnd;
    Message message = Message::For(record.Id, MessageKind::None);
    message.Time = static_cast<std::uint32_t>(GetMessageTime());
    if (const auto input = input_.Translate(hwnd, msg, wParam, lParam, message)) {
        if (input->Kind != MessageKind::None) Deliver(*input);
        // The system's own keys (Alt+F4, Alt+Space) still work.
        if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) {
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        return 0;
    }
    const auto post = [&record](MessageKind kind) {
        Platform::Current().PostToQueue(Message::For(record.Id, kind));
    };
    switch (msg) {
        case WM_PAINT: {
            RECT update{};
            GetUpdateRect(hwnd, &update, FALSE);
            message.Kind = MessageKind::Paint;
            message.Area = {update.left, update.top, update.right, update.bottom};
            record.InPaintMessage = true;
            struct Done {
                Record& record;
                ~Done() { record.InPaintMessage = false; }
            } done{record};
            Deliver(message);
            ValidateRect(hwnd, nullptr);  // a window that drew nothing asks for no more paints
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint draws the whole area, background included
        case WM_TIMER:
            message.Kind = MessageKind::Timer;
            message.TimerId = static_cast<std::uint32_t>(wParam);
            Deliver(message);
            return 0;
        case WM_CLOSE:
            message.Kind = MessageKind::Close;
            Deliver(message);
            return 0;
        case WM_ACTIVATE:
            if (record.Kind == WindowKind::TopLevel) {
                post(LOWORD(wParam) == WA_INACTIVE ? MessageKind::Deactivate
                                                   : MessageKind::Activate);
            }
            break;
        case WM_MOUSEACTIVATE:
            if (record.Kind == WindowKind::Popup) return MA_NOACTIVATE;
            break;
        case WM_CANCELMODE:
            post(MessageKind::CancelMode);
            break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) post(MessageKind::CaptureLost);
            return 0;
        case WM_SYSCOMMAND: {
            // The main window's minimise and the taskbar button's restore are the program's.
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_MINIMIZE && record.Kind == WindowKind::TopLevel) {
                message.Kind = MessageKind::Minimize;
            } else if (command == SC_RESTORE && record.Kind == WindowKind::Application) {
                message.Kind = MessageKind::Restore;
            } else {
                break;
            }
            Deliver(message);
            return 0;
        }
        case WM_SYSCOLORCHANGE:
            // Every window is drawn again in the colours now in use; the system sends both
            // messages to each top-level window, the pop-ups among them.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETTINGCHANGE:
            // High contrast turned on or off comes as a change of settings.
            InvalidateRect(hwnd, nullptr, FALSE);
            if (record.Kind == WindowKind::Application) {
                message.Kind = MessageKind::SettingsChanged;
                Deliver(message);
            }
            return 0;
        case WM_QUERYENDSESSION:
            if (record.Kind != WindowKind::Application) return TRUE;
            message.Kind = MessageKind::QueryEndSession;
            return Deliver(message) ? TRUE : FALSE;
        case WM_GETOBJECT:
            if (const auto answer = accessibility_.Answer(record.Id, hwnd, wParam, lParam)) {
                return *answer;
            }
            break;
        case WM_DESTROY:
            accessibility_.WindowDestroyed(record.Id, hwnd);
            break;
        case WM_ENDSESSION:
            if (record.Kind == WindowKind::Application && wParam != FALSE) {
                message.Kind = MessageKind::EndSession;
                Deliver(message);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace spanly

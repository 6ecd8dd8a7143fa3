#include "platform/win32/Win32Platform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/EmbeddedResources.h"
#include "platform/common/LocaleText.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Icon.h"
#include "platform/win32/Win32SystemFacts.h"
#include "platform/win32/Win32WindowStyle.h"

namespace spanly {
namespace {

constexpr wchar_t kWindowClass[] = L"SpanlyWindow";
constexpr wchar_t kQueueClass[] = L"SpanlyQueue";
// Tells the queue window that PostToQueue put a message in the backend's own queue.
constexpr UINT kQueuedMessage = WM_APP + 1;

WindowId IdFromHwnd(HWND hwnd) {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(hwnd));
}

RECT ToRect(const Rect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance_;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClass;
    windowClass_ = RegisterClassExW(&windowClass);

    WNDCLASSEXW queueClass{};
    queueClass.cbSize = sizeof queueClass;
    queueClass.lpfnWndProc = QueueProcedure;
    queueClass.hInstance = instance_;
    queueClass.lpszClassName = kQueueClass;
    queueClass_ = RegisterClassExW(&queueClass);
    if (queueClass_ != 0) {
        queueWindow_ = CreateWindowExW(0, kQueueClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       instance_, nullptr);
        SetWindowLongPtrW(queueWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    measureDc_ = CreateCompatibleDC(nullptr);
    measureCanvas_ = std::make_unique<GdiCanvas>(measureDc_, fonts_, Point{}, Rect{0, 0, 1, 1});
    ReloadLocaleSettings();
    Platform::Install(this);
}

Win32Platform::~Win32Platform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
    while (!windows_.empty()) DestroyWindow(windows_.back()->Id);
    measureCanvas_.reset();
    DeleteDC(measureDc_);
    if (queueWindow_ != nullptr) ::DestroyWindow(queueWindow_);
    if (windowClass_ != 0) UnregisterClassW(kWindowClass, instance_);
    if (queueClass_ != 0) UnregisterClassW(kQueueClass, instance_);
}

// --- Windows ---

Win32Platform::WindowRecord* Win32Platform::Find(WindowId window) const {
    for (const auto& record : windows_) {
        if (record->Id == window) return record.get();
    }
    return nullptr;
}

HWND Win32Platform::HwndOf(WindowId window) const {
    const WindowRecord* record = Find(window);
    return record == nullptr ? nullptr : record->Hwnd;
}

WindowId Win32Platform::IdOf(HWND hwnd) const {
    for (const auto& record : windows_) {
        if (record->Hwnd == hwnd) return record->Id;
    }
    return kNoWindow;
}

WindowId Win32Platform::OpenWindow(const WindowParams& params, WindowHandler* handler) {
    if (windowClass_ == 0) return kNoWindow;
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
    auto record = std::make_unique<WindowRecord>();
    record->Kind = params.Kind;
    record->Handler = handler;
    WindowRecord* raw = record.get();
    windows_.push_back(std::move(record));
    const HWND hwnd = CreateWindowExW(style.ExStyle, kWindowClass, Widen(params.Caption).c_str(),
                                      style.Style, position.X, position.Y, size.Width, size.Height,
                                      HwndOf(params.Owner), nullptr, instance_, raw);
    if (hwnd == nullptr) {
        windows_.pop_back();
        pending_.Rethrow();
        return kNoWindow;
    }
    raw->Hwnd = hwnd;
    raw->Id = IdFromHwnd(hwnd);
    if (params.Kind != WindowKind::Popup) ApplyIcon(hwnd);
    pending_.Rethrow();
    return raw->Id;
}

void Win32Platform::DestroyWindow(WindowId window) {
    WindowRecord* record = Find(window);
    if (record == nullptr) return;
    const HWND hwnd = record->Hwnd;
    record->Handler = nullptr;  // the system's last messages go nowhere
    ::DestroyWindow(hwnd);
    std::erase_if(windows_, [hwnd](const auto& r) { return r->Hwnd == hwnd; });
    pending_.Rethrow();
}

void Win32Platform::ShowWindow(WindowId window, ShowState state) {
    WindowRecord* record = Find(window);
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
    if (record->Kind == WindowKind::TopLevel && state != ShowState::Minimized) {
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

void Win32Platform::HideWindow(WindowId window) {
    if (const HWND hwnd = HwndOf(window)) {
        ::ShowWindow(hwnd, SW_HIDE);
        pending_.Rethrow();
    }
}

bool Win32Platform::IsWindowVisible(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    return hwnd != nullptr && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

ShowState Win32Platform::WindowState(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    if (hwnd == nullptr) return ShowState::Normal;
    if (IsIconic(hwnd)) return ShowState::Minimized;
    if (IsZoomed(hwnd)) return ShowState::Maximized;
    return ShowState::Normal;
}

void Win32Platform::ActivateWindow(WindowId window) {
    const WindowRecord* record = Find(window);
    if (record == nullptr || record->Kind == WindowKind::Application) return;
    // Active and with the keyboard: the program's windows are in the foreground.
    SetForegroundWindow(record->Hwnd);
    SetActiveWindow(record->Hwnd);
    pending_.Rethrow();
}

WindowId Win32Platform::ActiveWindow() const { return IdOf(GetActiveWindow()); }

void Win32Platform::EnableWindow(WindowId window, bool enabled) {
    if (const HWND hwnd = HwndOf(window)) {
        ::EnableWindow(hwnd, enabled ? TRUE : FALSE);
        pending_.Rethrow();
    }
}

bool Win32Platform::IsWindowEnabled(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    return hwnd != nullptr && ::IsWindowEnabled(hwnd);
}

std::vector<WindowId> Win32Platform::TopLevelWindows() const {
    std::vector<WindowId> windows;
    for (const auto& record : windows_) {
        if (record->Kind != WindowKind::Application) windows.push_back(record->Id);
    }
    return windows;
}

void Win32Platform::SetWindowCaption(WindowId window, std::string_view text) {
    if (const HWND hwnd = HwndOf(window)) SetWindowTextW(hwnd, Widen(text).c_str());
}

std::string Win32Platform::WindowText(WindowId window) const {
    const HWND hwnd = HwndOf(window);
    if (hwnd == nullptr) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void Win32Platform::ApplyIcon(HWND hwnd) const {
    if (icon_.Handle() == nullptr) return;
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Handle()));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.Handle()));
}

void Win32Platform::SetApplicationIcon(WindowId, const Bitmap* icon) {
    // The previous icon goes once no window shows it.
    Win32Icon previous = std::exchange(icon_, Win32Icon(icon));
    for (const auto& record : windows_) {
        if (record->Kind != WindowKind::Popup) ApplyIcon(record->Hwnd);
    }
    pending_.Rethrow();
}

Point Win32Platform::ClientToScreen(WindowId window, Point client) const {
    POINT point{client.X, client.Y};
    if (const HWND hwnd = HwndOf(window)) ::ClientToScreen(hwnd, &point);
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

Size Win32Platform::ClientSize(WindowId window) const {
    RECT client{};
    if (const HWND hwnd = HwndOf(window)) GetClientRect(hwnd, &client);
    return {static_cast<int>(client.right), static_cast<int>(client.bottom)};
}

void Win32Platform::SetClientSize(WindowId window, Size size) {
    const WindowRecord* record = Find(window);
    if (record == nullptr || record->Kind == WindowKind::Application) return;
    const Size outer = Win32WindowStyle::Of(record->Hwnd).OuterSize(size);
    SetWindowPos(record->Hwnd, nullptr, 0, 0, outer.Width, outer.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pending_.Rethrow();
}

void Win32Platform::InvalidateRect(WindowId window, const Rect& area) {
    if (area.IsEmpty()) return;
    if (const HWND hwnd = HwndOf(window)) {
        const RECT rect = ToRect(area);
        ::InvalidateRect(hwnd, &rect, FALSE);
    }
}

Canvas& Win32Platform::BeginPaint(WindowId window, const Rect& area) {
    WindowRecord* record = Find(window);
    if (record == nullptr) throw std::invalid_argument("BeginPaint on no window");
    if (record->Paint) throw std::logic_error("BeginPaint while the window is painting");
    record->Paint =
        std::make_unique<Win32PaintBuffer>(record->Hwnd, record->InPaintMessage, area, fonts_);
    return record->Paint->DrawingCanvas();
}

void Win32Platform::EndPaint(WindowId window) {
    if (WindowRecord* record = Find(window)) record->Paint.reset();
}

// --- The queue ---

bool Win32Platform::PeekNextMessage(Message& message) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    message = {};
    message.Time = static_cast<std::uint32_t>(msg.time);
    peeked_.reset();
    if (msg.message == WM_QUIT) {
        message.Kind = MessageKind::Quit;
        message.Code = static_cast<int>(msg.wParam);
    } else if (msg.hwnd == queueWindow_ && msg.message == kQueuedMessage && !queued_.empty()) {
        message = queued_.front();
        queued_.pop_front();
    } else {
        // Handed to the window procedure by DispatchToWindow; the kind tells the loop only
        // what the toolkit's handler will see.
        peeked_ = msg;
        message.Window = IdOf(msg.hwnd);
        switch (msg.message) {
            case WM_PAINT:
                message.Kind = MessageKind::Paint;
                break;
            case WM_TIMER:
                message.Kind = MessageKind::Timer;
                message.TimerId = static_cast<std::uint32_t>(msg.wParam);
                break;
            default:
                message.Kind = MessageKind::None;
                break;
        }
    }
    return true;
}

void Win32Platform::WaitMessage() { ::WaitMessage(); }

void Win32Platform::PostToQueue(const Message& message) {
    if (message.Kind == MessageKind::Quit) {
        PostQuitMessage(message.Code);
        return;
    }
    queued_.push_back(message);
    PostMessageW(queueWindow_, kQueuedMessage, 0, 0);
}

void Win32Platform::Queue(WindowId window, MessageKind kind) {
    PostToQueue(Message::For(window, kind));
}

void Win32Platform::PostQuitMessage(int code) { ::PostQuitMessage(code); }

bool Win32Platform::Deliver(const Message& message) {
    const WindowRecord* record = Find(message.Window);
    if (record == nullptr || record->Handler == nullptr) return false;
    return record->Handler->HandleMessage(message);
}

bool Win32Platform::DispatchToWindow(const Message& message) {
    if (peeked_ && IdOf(peeked_->hwnd) == message.Window &&
        static_cast<std::uint32_t>(peeked_->time) == message.Time) {
        // A message of the system: its window procedure gives the answers the system asks for.
        const MSG msg = *std::exchange(peeked_, std::nullopt);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        pending_.Rethrow();
        return true;
    }
    return Deliver(message);
}

void Win32Platform::DeliverQueued() {
    if (queued_.empty()) return;
    const Message message = queued_.front();
    queued_.pop_front();
    Deliver(message);
}

LRESULT CALLBACK Win32Platform::QueueProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A modal loop of the system (a message box) dispatches the queue's messages here.
    auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || msg != kQueuedMessage) return DefWindowProcW(hwnd, msg, wParam, lParam);
    try {
        self->DeliverQueued();
    } catch (...) {
        self->pending_.KeepCurrent();
    }
    return 0;
}

LRESULT CALLBACK Win32Platform::WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* record = reinterpret_cast<WindowRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (record == nullptr || !Platform::IsInstalled()) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    auto& self = static_cast<Win32Platform&>(Platform::Current());
    if (record->Hwnd == nullptr) {
        record->Hwnd = hwnd;
        record->Id = IdFromHwnd(hwnd);
    }
    try {
        return self.Handle(*record, msg, wParam, lParam);
    } catch (...) {
        self.pending_.KeepCurrent();
        return 0;
    }
}

LRESULT Win32Platform::Handle(WindowRecord& record, UINT msg, WPARAM wParam, LPARAM lParam) {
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
    switch (msg) {
        case WM_PAINT: {
            RECT update{};
            GetUpdateRect(hwnd, &update, FALSE);
            message.Kind = MessageKind::Paint;
            message.Area = {update.left, update.top, update.right, update.bottom};
            record.InPaintMessage = true;
            struct Done {
                WindowRecord& record;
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
                Queue(record.Id, LOWORD(wParam) == WA_INACTIVE ? MessageKind::Deactivate
                                                               : MessageKind::Activate);
            }
            break;
        case WM_MOUSEACTIVATE:
            if (record.Kind == WindowKind::Popup) return MA_NOACTIVATE;
            break;
        case WM_CANCELMODE:
            Queue(record.Id, MessageKind::CancelMode);
            break;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) Queue(record.Id, MessageKind::CaptureLost);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    if (record.Kind == WindowKind::TopLevel) {
                        message.Kind = MessageKind::Minimize;
                        Deliver(message);
                        return 0;
                    }
                    break;
                case SC_RESTORE:
                    if (record.Kind == WindowKind::Application) {
                        message.Kind = MessageKind::Restore;
                        Deliver(message);
                        return 0;
                    }
                    break;
                default:
                    break;
            }
            break;
        case WM_SETTINGCHANGE:
            if (record.Kind == WindowKind::Application) {
                message.Kind = MessageKind::SettingsChanged;
                Deliver(message);
            }
            return 0;
        case WM_QUERYENDSESSION:
            if (record.Kind != WindowKind::Application) return TRUE;
            message.Kind = MessageKind::QueryEndSession;
            return Deliver(message) ? TRUE : FALSE;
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

// --- Timers, capture, beep, clipboard ---

bool Win32Platform::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    const HWND hwnd = HwndOf(window);
    return hwnd != nullptr && ::SetTimer(hwnd, id, milliseconds, nullptr) != 0;
}

void Win32Platform::KillTimer(WindowId window, std::uint32_t id) {
    if (const HWND hwnd = HwndOf(window)) ::KillTimer(hwnd, id);
}

void Win32Platform::SetCapture(WindowId window) {
    if (const HWND hwnd = HwndOf(window)) {
        ::SetCapture(hwnd);
        pending_.Rethrow();
    }
}

void Win32Platform::ReleaseCapture() {
    ::ReleaseCapture();
    pending_.Rethrow();
}

WindowId Win32Platform::Capture() const { return IdOf(GetCapture()); }

void Win32Platform::Beep() { MessageBeep(0); }

void Win32Platform::SetClipboardText(std::string_view utf8) {
    const std::wstring text = Widen(utf8);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return;
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    if (!OpenClipboard(queueWindow_)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
}

std::string Win32Platform::ClipboardText() {
    if (!OpenClipboard(queueWindow_)) return {};
    std::string text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = Narrow(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// --- Message boxes ---

void Win32Platform::ShowMessageBox(WindowId owner, std::string_view caption,
                                   std::string_view text) {
    UINT style = MB_OK | MB_ICONERROR;
    if (owner == kNoWindow) style |= MB_TASKMODAL;
    MessageBoxW(HwndOf(owner), Widen(text).c_str(), Widen(caption).c_str(), style);
    pending_.Rethrow();
}

// --- Drawing facts ---

Canvas& Win32Platform::MeasuringCanvas() { return *measureCanvas_; }

Color Win32Platform::SystemColor(SysColor color) const { return SystemColorOf(color); }

int Win32Platform::SystemFontHeight() const { return measureCanvas_->Metrics(Font{}).Height; }

int Win32Platform::BorderHeight() const { return GetSystemMetrics(SM_CYBORDER); }

// --- Facts of the process ---

std::string Win32Platform::ProgramFileName() const { return ModuleFilePath(); }

int Win32Platform::StartupShowState() const { return StartupShowCommand(); }

int Win32Platform::PixelsPerInch() const { return ScreenPixelsPerInch(); }

Size Win32Platform::ScreenSize() const { return ScreenExtent(); }

YearMonthDay Win32Platform::LocalDate() const { return LocalToday(); }

std::array<std::string, 7> Win32Platform::ShortWeekdayNames() const { return weekdayNames_; }

void Win32Platform::ReloadLocaleSettings() { weekdayNames_ = LocaleShortWeekdayNames(); }

std::string Win32Platform::LowerCase(std::string_view utf8) const { return LowerCaseUtf8(utf8); }

std::optional<std::string_view> Win32Platform::FindNamedResource(std::string_view name) const {
    return FindEmbeddedResource(name);
}

}  // namespace spanly

#include "platform/win32/Win32Platform.h"

#include "platform/win32/Win32SystemFacts.h"
#include "platform/winapi/WideText.h"

namespace spanly {

Win32Platform::Win32Platform(HINSTANCE instance)
    : windows_(instance, fonts_, *this, pending_),
      queue_(instance, windows_, pending_),
      clipboard_(queue_.Hwnd()),
      measureDc_(CreateCompatibleDC(nullptr)),
      measureCanvas_(
          std::make_unique<GdiCanvas>(measureDc_, fonts_, *this, Point{}, Rect{0, 0, 1, 1})) {
    ReloadLocaleSettings();
    Platform::Install(this);
}

Win32Platform::~Win32Platform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
    measureCanvas_.reset();
    DeleteDC(measureDc_);
}

WindowId Win32Platform::OpenWindow(const WindowParams& params, WindowHandler* handler) {
    return windows_.Create(params, handler);
}

void Win32Platform::DestroyWindow(WindowId window) { windows_.Destroy(window); }

void Win32Platform::ShowWindow(WindowId window, ShowState state) { windows_.Show(window, state); }

void Win32Platform::HideWindow(WindowId window) { windows_.Hide(window); }

bool Win32Platform::IsWindowVisible(WindowId window) const { return windows_.IsVisible(window); }

ShowState Win32Platform::WindowState(WindowId window) const { return windows_.State(window); }

void Win32Platform::ActivateWindow(WindowId window) { windows_.Activate(window); }

WindowId Win32Platform::ActiveWindow() const { return windows_.Active(); }

void Win32Platform::EnableWindow(WindowId window, bool enabled) {
    windows_.Enable(window, enabled);
}

bool Win32Platform::IsWindowEnabled(WindowId window) const { return windows_.IsEnabled(window); }

std::vector<WindowId> Win32Platform::TopLevelWindows() const { return windows_.TopLevel(); }

void Win32Platform::SetWindowCaption(WindowId window, std::string_view text) {
    windows_.SetText(window, text);
}

std::string Win32Platform::WindowText(WindowId window) const { return windows_.Text(window); }

void Win32Platform::SetApplicationIcon(WindowId, const Bitmap* icon) { windows_.SetIcon(icon); }

Point Win32Platform::ClientToScreen(WindowId window, Point client) const {
    return windows_.ClientToScreen(window, client);
}

Size Win32Platform::ClientSize(WindowId window) const { return windows_.ClientSize(window); }

void Win32Platform::SetClientSize(WindowId window, Size size) {
    windows_.SetClientSize(window, size);
}

void Win32Platform::InvalidateRect(WindowId window, const Rect& area) {
    windows_.Invalidate(window, area);
}

Canvas& Win32Platform::BeginPaint(WindowId window, const Rect& area) {
    Canvas* canvas = windows_.BeginPaint(window, area);
    return canvas != nullptr ? *canvas : nowhere_;
}

void Win32Platform::EndPaint(WindowId window) { windows_.EndPaint(window); }

bool Win32Platform::PeekNextMessage(Message& message) { return queue_.Peek(message); }

void Win32Platform::WaitMessage() { ::WaitMessage(); }

void Win32Platform::Enqueue(const Message& message) { queue_.Post(message); }

void Win32Platform::PostQuitMessage(int code) { ::PostQuitMessage(code); }

bool Win32Platform::DispatchToWindow(const Message& message) { return queue_.Dispatch(message); }

bool Win32Platform::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    const HWND hwnd = windows_.HwndOf(window);
    return hwnd != nullptr && ::SetTimer(hwnd, id, milliseconds, nullptr) != 0;
}

void Win32Platform::KillTimer(WindowId window, std::uint32_t id) {
    if (const HWND hwnd = windows_.HwndOf(window)) ::KillTimer(hwnd, id);
}

void Win32Platform::SetCapture(WindowId window) { windows_.SetCapture(window); }

void Win32Platform::ReleaseCapture() { windows_.ReleaseCapture(); }

WindowId Win32Platform::Capture() const { return windows_.Capture(); }

void Win32Platform::Beep() { MessageBeep(0); }

void Win32Platform::SetClipboardText(std::string_view utf8) { clipboard_.SetText(utf8); }

std::string Win32Platform::ClipboardText() { return clipboard_.Text(); }

void Win32Platform::ShowMessageBox(WindowId owner, std::string_view caption,
                                   std::string_view text) {
    UINT style = MB_OK | MB_ICONERROR;
    if (owner == kNoWindow) style |= MB_TASKMODAL;
    MessageBoxW(windows_.HwndOf(owner), Widen(text).c_str(), Widen(caption).c_str(), style);
    pending_.Rethrow();
}

Canvas& Win32Platform::MeasuringCanvas() { return *measureCanvas_; }

Color Win32Platform::SystemColor(SysColor color) const { return colors_->SystemColor(color); }

bool Win32Platform::HighContrast() const { return colors_->HighContrast(); }

int Win32Platform::SystemFontHeight() const { return measureCanvas_->Metrics(Font{}).Height; }

int Win32Platform::BorderHeight() const { return GetSystemMetrics(SM_CYBORDER); }

std::string Win32Platform::ProgramFileName() const { return ModuleFilePath(); }

ShowState Win32Platform::StartupShowState() const { return spanly::StartupShowState(); }

int Win32Platform::PixelsPerInch() const { return ScreenPixelsPerInch(); }

Size Win32Platform::ScreenSize() const { return ScreenExtent(); }

YearMonthDay Win32Platform::LocalDate() const { return LocalToday(); }

std::array<std::string, 7> Win32Platform::ShortWeekdayNames() const { return weekdayNames_; }

void Win32Platform::ReloadLocaleSettings() { weekdayNames_ = LocaleShortWeekdayNames(); }

void Win32Platform::ExposeAccessibility(WindowId window, AccessibleNode* root) {
    windows_.Accessibility().Expose(window, root);
}

void Win32Platform::RaiseAccessibilityEvent(const AccessibilityEvent& event) {
    windows_.Accessibility().Raise(event);
}

bool Win32Platform::AccessibilityInUse() const { return windows_.Accessibility().InUse(); }

}  // namespace spanly

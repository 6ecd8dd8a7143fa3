// The Windows desktop backend: real windows of the W API, the thread's message queue, system
// timers, capture, the clipboard as UTF-16 text, MessageBoxW boxes, a GDI canvas drawn double
// buffered, the facts of the process from the system, and the accessibility model shown through
// MSAA and UI Automation. Its parts are in the classes it
// holds; it hands each call of the seam to one of them.
//
// A window procedure never lets a C++ exception unwind through the system: it keeps the first
// one and the backend rethrows it once the system call that sent the message has returned.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/Platform.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdi/GdiFonts.h"
#include "platform/win32/PendingException.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32ColorSource.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32SystemColors.h"
#include "platform/win32/Win32Windows.h"

namespace spanly {

class Win32Platform final : public Platform {
  public:
    // Registers the window classes (OpenWindow gives no window when that failed) and installs
    // itself as the process's platform.
    explicit Win32Platform(HINSTANCE instance);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    // WindowSystem.
    WindowId OpenWindow(const WindowParams& params, WindowHandler* handler) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, ShowState state) override;
    void HideWindow(WindowId window) override;
    bool IsWindowVisible(WindowId window) const override;
    ShowState WindowState(WindowId window) const override;
    void ActivateWindow(WindowId window) override;
    WindowId ActiveWindow() const override;
    void EnableWindow(WindowId window, bool enabled) override;
    bool IsWindowEnabled(WindowId window) const override;
    std::vector<WindowId> TopLevelWindows() const override;
    void SetWindowCaption(WindowId window, std::string_view text) override;
    std::string WindowText(WindowId window) const override;
    void SetApplicationIcon(WindowId application, const Bitmap* icon) override;
    Point ClientToScreen(WindowId window, Point client) const override;
    Size ClientSize(WindowId window) const override;
    void SetClientSize(WindowId window, Size size) override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override;
    WindowId Capture() const override;

    // EventLoop.
    bool PeekNextMessage(Message& message) override;
    void WaitMessage() override;
    void PostQuitMessage(int code) override;
    bool DispatchToWindow(const Message& message) override;
    bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowId window, std::uint32_t id) override;

    // Graphics.
    void InvalidateRect(WindowId window, const Rect& area) override;
    Canvas& BeginPaint(WindowId window, const Rect& area) override;
    void EndPaint(WindowId window) override;
    Canvas& MeasuringCanvas() override;
    Color SystemColor(SysColor color) const override;
    bool HighContrast() const override;
    int SystemFontHeight() const override;
    int BorderHeight() const override;

    // DesktopServices.
    void Beep() override;
    void SetClipboardText(std::string_view utf8) override;
    std::string ClipboardText() override;
    void ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) override;

    // SystemFacts.
    std::string ProgramFileName() const override;
    ShowState StartupShowState() const override;
    int PixelsPerInch() const override;
    Size ScreenSize() const override;
    YearMonthDay LocalDate() const override;
    std::array<std::string, 7> ShortWeekdayNames() const override;
    void ReloadLocaleSettings() override;

    // AccessibilityService.
    void ExposeAccessibility(WindowId window, AccessibleNode* root) override;
    void RaiseAccessibilityEvent(const AccessibilityEvent& event) override;
    bool AccessibilityInUse() const override;

    // Draws in the colours, and marks the focus as high contrast asks, of this source from now
    // on (the system's until then); it must last as long as the platform draws with it.
    void UseColors(const Win32ColorSource& colors) { colors_ = &colors; }

    // The objects that the system's assistive clients get, for tests that call them directly.
    Win32Accessibility& Accessibility() { return windows_.Accessibility(); }

  private:
    void Enqueue(const Message& message) override;

    PendingException pending_;
    GdiFonts fonts_;
    Win32Windows windows_;
    Win32MessageQueue queue_;
    Win32Clipboard clipboard_;
    HDC measureDc_ = nullptr;
    std::unique_ptr<GdiCanvas> measureCanvas_;
    NowhereCanvas nowhere_{*this};  // for the paints of windows that are gone
    std::array<std::string, 7> weekdayNames_;
    Win32SystemColors systemColors_;
    const Win32ColorSource* colors_ = &systemColors_;
};

}  // namespace spanly

// The Linux backend: windows, input, the queue and timers over one Xlib connection. Every window
// draws into an off-screen cairo image of its client size, which is copied to the screen after
// each paint and on exposure.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace spanly {

class X11Platform final : public Platform {
  public:
    // Connects to the display (the one DISPLAY names when the name is empty), takes the user's
    // locale and installs itself as the process's platform; the destructor uninstalls it. Throws
    // std::runtime_error with a one-line message such as "spanly: cannot open display :99" when the
    // display cannot be used. A connection lost later ends the process with exit code 1 after
    // "spanly: lost the connection to the X display" on standard error.
    explicit X11Platform(const std::string& displayName = {});
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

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

    // The X window that shows one of ours (0 for none), for tests that look at it from outside.
    unsigned long NativeWindow(WindowId window) const;

  private:
    void Enqueue(const Message& message) override;

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace spanly

// The program's windows as real windows of the system: the window class, making, showing and
// activating them, their text, icon and size, the mouse capture, the state of their paints (which
// the graphics draw), and the window procedure that hands the system's messages for them to their
// handlers and answers the assistive clients' requests for a window's accessible objects.
//
// Windows sends activation, deactivation, capture-changed and cancel-mode messages inside the
// calls that cause them (ShowWindow, SetCapture, ReleaseCapture, DestroyWindow); the window
// procedure posts them to the program's queue instead, so the toolkit sees them in the order of
// the queue, as on every backend.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/common/WindowRoster.h"
#include "platform/win32/PendingException.h"
#include "platform/win32/Win32Icon.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32PaintBuffer.h"
#include "platform/win32/Win32WindowClass.h"

namespace spanly {

class Win32Accessibility;

class Win32Windows final : public WindowSystem {
  public:
    // The paint of one window as the graphics keep it. It lives with the window, so that a
    // window destroyed in the middle of a paint ends the paint first.
    struct PaintState {
        bool InPaintMessage = false;  // a Paint message from the system is being handled
        std::unique_ptr<Win32PaintBuffer> Buffer;  // the paint under way; none between paints
    };

    // Registers the window class; OpenWindow gives no window when that failed. The windows
    // answer the assistive clients' requests for their objects through `accessibility`.
    Win32Windows(HINSTANCE instance, PendingException& pending, Win32Accessibility& accessibility);
    ~Win32Windows() override;
    Win32Windows(const Win32Windows&) = delete;
    Win32Windows& operator=(const Win32Windows&) = delete;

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
    // The icon of every window but the popups, those to come included.
    void SetApplicationIcon(WindowId application, const Bitmap* icon) override;
    Point ClientToScreen(WindowId window, Point client) const override;
    Size ClientSize(WindowId window) const override;
    void SetClientSize(WindowId window, Size size) override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override;
    WindowId Capture() const override;

    // The system's window of one of ours (null for none), and ours of a system window.
    HWND HwndOf(WindowId window) const;
    WindowId IdOf(HWND hwnd) const;
    // The window's paint; none for a window that is gone.
    PaintState* PaintOf(WindowId window);
    // Hands the message to its window's handler; false when the window has none.
    bool Deliver(const Message& message);

  private:
    struct Record {
        Win32Windows* Windows = nullptr;  // whose window procedure takes its messages
        WindowId Id = kNoWindow;
        WindowKind Kind = WindowKind::TopLevel;
        HWND Hwnd = nullptr;
        WindowHandler* Handler = nullptr;
        PaintState Paint;
    };

    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(Record& record, UINT msg, WPARAM wParam, LPARAM lParam);
    Record* Find(WindowId window) const;
    void ApplyIcon(HWND hwnd) const;
    // Ends a paint still open and destroys the system's window; its last messages go nowhere.
    void DestroyRecord(Record& record);

    HINSTANCE instance_;
    PendingException& pending_;
    Win32Accessibility& accessibility_;
    Win32WindowClass windowClass_;
    std::vector<std::unique_ptr<Record>> windows_;  // oldest first
    WindowRoster roster_;
    Win32Icon icon_;
    Win32Input input_;
};

}  // namespace spanly

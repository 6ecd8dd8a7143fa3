// The program's windows as real windows of the system: the window class, making, showing and
// activating them, their text, icon and size, their paints, the mouse capture, and the window
// procedure that hands the system's messages for them to their handlers and answers the
// assistive clients' requests for a window's accessible objects.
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

#include "platform/Platform.h"
#include "platform/common/WindowRoster.h"
#include "platform/gdi/GdiFonts.h"
#include "platform/win32/PendingException.h"
#include "platform/win32/Win32Icon.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32PaintBuffer.h"
#include "platform/win32/Win32WindowClass.h"
#include "platform/win32/accessibility/Win32Accessibility.h"

namespace spanly {

class Win32Windows {
  public:
    // Registers the window class; Create gives no window when that failed. The windows' paints
    // draw their edges in the system colours of the graphics, which must outlive them.
    Win32Windows(HINSTANCE instance, GdiFonts& fonts, const Graphics& colors,
                 PendingException& pending);
    ~Win32Windows();
    Win32Windows(const Win32Windows&) = delete;
    Win32Windows& operator=(const Win32Windows&) = delete;

    WindowId Create(const WindowParams& params, WindowHandler* handler);
    void Destroy(WindowId window);
    void Show(WindowId window, ShowState state);
    void Hide(WindowId window);
    bool IsVisible(WindowId window) const;
    ShowState State(WindowId window) const;
    void Activate(WindowId window);
    WindowId Active() const;
    void Enable(WindowId window, bool enabled);
    bool IsEnabled(WindowId window) const;
    // All but the application window, oldest first.
    std::vector<WindowId> TopLevel() const;
    void SetText(WindowId window, std::string_view text);
    std::string Text(WindowId window) const;
    // The icon of every window but the popups, those to come included.
    void SetIcon(const Bitmap* icon);
    Point ClientToScreen(WindowId window, Point client) const;
    Size ClientSize(WindowId window) const;
    void SetClientSize(WindowId window, Size size);

    void Invalidate(WindowId window, const Rect& area);
    // The window's canvas with the clip set to the area, or none for a window that is gone.
    // Throws std::logic_error while the window is painting.
    Canvas* BeginPaint(WindowId window, const Rect& area);
    void EndPaint(WindowId window);

    void SetCapture(WindowId window);
    void ReleaseCapture();
    WindowId Capture() const;

    // The system's window of one of ours (null for none), and ours of a system window.
    HWND HwndOf(WindowId window) const;
    WindowId IdOf(HWND hwnd) const;
    // Hands the message to its window's handler; false when the window has none.
    bool Deliver(const Message& message);

    // What the windows show to the system's assistive clients.
    Win32Accessibility& Accessibility() { return accessibility_; }
    const Win32Accessibility& Accessibility() const { return accessibility_; }

  private:
    struct Record {
        Win32Windows* Windows = nullptr;  // whose window procedure takes its messages
        WindowId Id = kNoWindow;
        WindowKind Kind = WindowKind::TopLevel;
        HWND Hwnd = nullptr;
        WindowHandler* Handler = nullptr;
        bool InPaintMessage = false;  // a Paint message from the system is being handled
        std::unique_ptr<Win32PaintBuffer> Paint;
    };

    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(Record& record, UINT msg, WPARAM wParam, LPARAM lParam);
    Record* Find(WindowId window) const;
    void ApplyIcon(HWND hwnd) const;
    // Ends a paint still open and destroys the system's window; its last messages go nowhere.
    void DestroyRecord(Record& record);

    HINSTANCE instance_;
    GdiFonts& fonts_;
    const Graphics& colors_;
    PendingException& pending_;
    Win32WindowClass windowClass_;
    std::vector<std::unique_ptr<Record>> windows_;  // oldest first
    WindowRoster roster_;
    Win32Icon icon_;
    Win32Input input_;
    Win32Accessibility accessibility_;
};

}  // namespace spanly

// The seam to the operating system: windows, the one message queue, timers, capture, the
// canvas, the modal message box and the facts of the process. It is the only part of the
// program that knows which system it runs on; one backend implements it for each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/YearMonthDay.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Message.h"

namespace spanly {

class AccessibleNode;
struct AccessibilityEvent;

enum class WindowKind : std::uint8_t {
    Application,  // never shows an area; carries the taskbar title and icon
    TopLevel,     // a framed window owned by the application window (or by another window)
    Popup,        // a frameless window above its owner, as an open drop-down list
};

enum class FrameStyle : std::uint8_t {
    Single,  // caption bar and a thin fixed frame: not resizable
    Dialog,  // caption bar and a dialog frame, as a message box
};

enum class ShowState : std::uint8_t { Normal, Minimized, Maximized };

struct BorderIcons {
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = false;
};

struct WindowParams {
    WindowKind Kind = WindowKind::TopLevel;
    WindowId Owner = kNoWindow;
    std::string Caption;
    Point Position;   // screen position: the outer top-left corner; for a popup its client's
    Size ClientSize;  // size of the client area
    FrameStyle Frame = FrameStyle::Single;
    BorderIcons Icons;
};

// Receives the messages of one window; the platform calls it from DispatchToWindow.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    // The result is the answer where a message asks one (QueryEndSession: may it end?).
    virtual bool HandleMessage(const Message& message) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // The one platform of the process, installed by the program's entry or a test.
    static Platform& Current();
    static bool IsInstalled();
    static void Install(Platform* platform);

    // Windows. A window draws only through BeginPaint and EndPaint, on a Paint message or when
    // the toolkit paints at once; the platform keeps what was drawn until the next paint.
    //
    // Where a system sends a message inside the call that causes it (Windows sends activation,
    // deactivation, capture-changed and cancel-mode messages inside ShowWindow, SetCapture,
    // ReleaseCapture and DestroyWindow), the backend queues it instead: Activate, Deactivate,
    // CaptureLost and CancelMode reach the toolkit from the queue, after the call has returned,
    // on every backend. The toolkit need not be re-entrant there.
    virtual WindowId OpenWindow(const WindowParams& params, WindowHandler* handler) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    // Shows the window in the given state and, for a top-level window, activates it.
    virtual void ShowWindow(WindowId window, ShowState state) = 0;
    virtual void HideWindow(WindowId window) = 0;
    virtual bool IsWindowVisible(WindowId window) const = 0;
    virtual ShowState WindowState(WindowId window) const = 0;
    virtual void ActivateWindow(WindowId window) = 0;
    virtual WindowId ActiveWindow() const = 0;
    // A disabled window receives no input messages.
    virtual void EnableWindow(WindowId window, bool enabled) = 0;
    virtual bool IsWindowEnabled(WindowId window) const = 0;
    // The top-level and popup windows of the process (not the application window), oldest first.
    virtual std::vector<WindowId> TopLevelWindows() const = 0;
    virtual void SetWindowCaption(WindowId window, std::string_view text) = 0;
    virtual std::string WindowText(WindowId window) const = 0;
    // The icon of the application window, its taskbar entry and its windows' title bars; none
    // gives the system's default application icon.
    virtual void SetApplicationIcon(WindowId application, const Bitmap* icon) = 0;
    virtual Point ClientToScreen(WindowId window, Point client) const = 0;
    virtual Size ClientSize(WindowId window) const = 0;
    virtual void SetClientSize(WindowId window, Size size) = 0;
    // Marks part of the client area for a later Paint message.
    virtual void InvalidateRect(WindowId window, const Rect& area) = 0;
    // Validates the window: clears its whole pending paint area (no Paint message follows for
    // it) and gives a canvas on its client, with the clip already set to the area asked for.
    // A window that is gone gets a canvas that draws nothing (its clip is empty) and an EndPaint
    // that does nothing, not an error: a late paint of a destroyed window is harmless, and the
    // systems draw nothing there. A second BeginPaint before the window's EndPaint is a
    // programming error and throws std::logic_error.
    virtual Canvas& BeginPaint(WindowId window, const Rect& area) = 0;
    virtual void EndPaint(WindowId window) = 0;

    // The queue. PeekNextMessage takes the next message without waiting: posted messages and input
    // first, then the quit request, then paints, then due timers; input for a disabled window is
    // dropped. WaitMessage sleeps until a message is there, never polling.
    virtual bool PeekNextMessage(Message& message) = 0;
    virtual void WaitMessage() = 0;
    // Posts the message at the end of the queue; a Quit message is the quit request.
    void PostToQueue(const Message& message);
    virtual void PostQuitMessage(int code) = 0;
    // Hands the message to its window's handler and gives the handler's answer (false when the
    // window is gone).
    virtual bool DispatchToWindow(const Message& message) = 0;

    // Timers come as Timer messages to their window; false when the system has none left.
    virtual bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) = 0;
    virtual void KillTimer(WindowId window, std::uint32_t id) = 0;

    // While a window holds the capture, every mouse message goes to it, in its client
    // coordinates, wherever the pointer is.
    virtual void SetCapture(WindowId window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual WindowId Capture() const = 0;

    virtual void Beep() = 0;
    virtual void SetClipboardText(std::string_view utf8) = 0;
    virtual std::string ClipboardText() = 0;

    // The modal box with the error icon and one OK button; returns when it is closed. While it
    // is open, paint and timer messages are still dispatched; input reaches only the box. With
    // no owner it is task-modal.
    virtual void ShowMessageBox(WindowId owner, std::string_view caption,
                                std::string_view text) = 0;

    // A canvas for measuring text outside of painting.
    virtual Canvas& MeasuringCanvas() = 0;
    virtual Color SystemColor(SysColor color) const = 0;
    // The system font's line height and the height of a thin border, in pixels.
    virtual int SystemFontHeight() const = 0;
    virtual int BorderHeight() const = 0;

    // Facts of the process.
    virtual std::string ProgramFileName() const = 0;  // full path of the running program file
    // The state the starter of the process asked the main window to start in; Normal unless it
    // asked for a maximised one or a minimised one that is not activated.
    virtual ShowState StartupShowState() const = 0;
    virtual int PixelsPerInch() const = 0;
    // The size of the screen in pixels, for placing a window that has no owner to centre on.
    virtual Size ScreenSize() const = 0;
    virtual YearMonthDay LocalDate() const = 0;
    // Abbreviated weekday names of the user's locale, Sunday first; empty where it gives none.
    virtual std::array<std::string, 7> ShortWeekdayNames() const = 0;
    // Re-reads the user's locale settings after a settings change.
    virtual void ReloadLocaleSettings() = 0;

    // The program's named resources. The program hands them over before it asks for any, so no
    // backend carries data of the program's.
    using ResourceFinder = std::optional<std::string_view> (*)(std::string_view name);
    void UseResources(ResourceFinder finder) { findResource_ = finder; }
    // A resource of the program, by name; none when it is missing or none were handed over.
    virtual std::optional<std::string_view> FindNamedResource(std::string_view name) const;

    // Accessibility, for backends that speak to the system's assistive clients; the others keep
    // these defaults and change nothing. The model exposes a window's tree once the window
    // exists (null withdraws it, before the tree goes) and raises its events as its facts
    // change, on the one thread, while the program handles a message; reading the model raises
    // nothing. A backend posts a client's requests as AccessibilityRequest messages to the
    // node's window.
    virtual void ExposeAccessibility(WindowId /*window*/, AccessibleNode* /*root*/) {}
    virtual void RaiseAccessibilityEvent(const AccessibilityEvent& /*event*/) {}
    // Whether an assistive client may read the trees. While none can, the model leaves out what
    // costs most to keep (a table's cells); once one can, this turns true for good and the
    // backend posts AccessibilityStarted to each window with a tree.
    virtual bool AccessibilityInUse() const { return true; }

  protected:
    // Puts a message other than Quit at the end of the queue.
    virtual void Enqueue(const Message& message) = 0;

  private:
    ResourceFinder findResource_ = nullptr;
};

}  // namespace spanly

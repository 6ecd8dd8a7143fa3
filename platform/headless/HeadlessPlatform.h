// The platform without a display, for the tests and for whole-program runs: windows are records
// with their pixels in memory, input is what the test posts, and time is a virtual clock that
// moves only when the test advances it or the program waits for a timer. It also records what a
// user would see or hear: beeps, the clipboard, message boxes.
//
// Screen geometry: a top-level window's client area starts kFrameOffset (a 3-pixel frame and a
// 19-pixel caption) inside its outer corner; a popup's and the application window's client area
// start at their position.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/common/WindowRoster.h"
#include "platform/headless/HeadlessAccessibility.h"
#include "platform/headless/WindowPixels.h"

namespace spanly {

// The program waits for a message that nothing will ever send.
class HeadlessStall : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

enum class MessageBoxPolicy : std::uint8_t {
    AutoOk,     // a box is closed with Enter as soon as it waits with nothing to do
    AutoClick,  // likewise, with a click of the left button on its OK button
    Manual,     // a box stays open until the test's input closes it
};

struct RecordedBox {
    WindowId Owner = kNoWindow;
    std::string Caption;
    std::string Text;
    bool TaskModal = false;
    // The top-level windows that were disabled while the box was open, taken when it was first
    // open and idle.
    std::vector<WindowId> DisabledWindows;
    WindowId Window = kNoWindow;  // the box's own window, gone once the box is closed
};

struct WindowInfo {
    WindowId Id = kNoWindow;
    WindowKind Kind = WindowKind::TopLevel;
    WindowId Owner = kNoWindow;
    std::string Caption;
    Point Position;      // outer top-left corner on the screen
    Point ClientOrigin;  // the client area's top-left corner on the screen
    Size ClientSize;
    FrameStyle Frame = FrameStyle::Single;
    BorderIcons Icons;
    bool Visible = false;
    bool Enabled = true;
    ShowState State = ShowState::Normal;
};

class HeadlessPlatform final : public Platform, private MessageQueue::Windows {
  public:
    static constexpr Point kFrameOffset{3, 22};

    // Installs itself as the process's platform, with the resources of the program under test
    // if it hands any; the destructor undoes it.
    explicit HeadlessPlatform(ResourceFinder resources = nullptr);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Platform.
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
    void InvalidateRect(WindowId window, const Rect& area) override;
    Canvas& BeginPaint(WindowId window, const Rect& area) override;
    void EndPaint(WindowId window) override;
    bool PeekNextMessage(Message& message) override;
    void WaitMessage() override;
    void PostQuitMessage(int code) override;
    bool DispatchToWindow(const Message& message) override;
    bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowId window, std::uint32_t id) override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override;
    WindowId Capture() const override;
    void Beep() override;
    void SetClipboardText(std::string_view utf8) override;
    std::string ClipboardText() override;
    void ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) override;
    Canvas& MeasuringCanvas() override;
    Color SystemColor(SysColor color) const override;
    int SystemFontHeight() const override;
    int BorderHeight() const override;
    std::string ProgramFileName() const override;
    ShowState StartupShowState() const override;
    int PixelsPerInch() const override;
    Size ScreenSize() const override;
    YearMonthDay LocalDate() const override;
    std::array<std::string, 7> ShortWeekdayNames() const override;
    void ReloadLocaleSettings() override;
    std::optional<std::string_view> FindNamedResource(std::string_view name) const override;
    void ExposeAccessibility(WindowId window, AccessibleNode* root) override;
    void RaiseAccessibilityEvent(const AccessibilityEvent& event) override;
    bool AccessibilityInUse() const override { return accessibility_.InUse(); }

    // Input, posted to the queue as a user would give it. Mouse positions are in the window's
    // client coordinates; keys go to the active window.
    void MouseDown(WindowId window, Point pos, MouseButton button = MouseButton::Left,
                   bool doubleClick = false, unsigned modifiers = kNoModifier);
    void MouseUp(WindowId window, Point pos, MouseButton button = MouseButton::Left,
                 unsigned modifiers = kNoModifier);
    void MouseMove(WindowId window, Point pos, unsigned modifiers = kNoModifier);
    // A press and release at one place; with doubleClick the press is the second of a double click.
    void Click(WindowId window, Point pos, MouseButton button = MouseButton::Left,
               bool doubleClick = false, unsigned modifiers = kNoModifier);
    void Wheel(WindowId window, Point pos, int delta);
    void KeyDown(Key key, unsigned modifiers = kNoModifier);
    void KeyUp(Key key, unsigned modifiers = kNoModifier);
    void TypeChar(char32_t c);
    // KeyDown, the character a real keyboard gives for the key (if any), KeyUp.
    void Press(Key key, unsigned modifiers = kNoModifier);

    // What the system tells a program: its settings changed (a SettingsChanged message to the
    // application window, queued); the session ends (the application window is asked at once
    // and, when it agrees, told that the session ends, then the program is asked to quit).
    void ChangeSettings();
    void EndSession();

    // The virtual clock, in milliseconds from the start.
    std::uint64_t Now() const;
    // Moves the clock forward, stopping at every timer deadline on the way to fire the timers
    // due and handle every message that follows, so handlers see the clock step by step.
    void AdvanceTime(std::uint32_t milliseconds);
    // Takes and dispatches messages until none is left; does not wait and leaves a quit message
    // for the program's own loop.
    void ProcessPending();
    // SetTimer fails while this many timers run.
    void SetTimerLimit(std::size_t limit);
    std::size_t ActiveTimerCount() const;

    // Waiting: the handler runs when the program waits with nothing to do; it may post input or
    // advance the clock. If it leaves nothing to do, the clock jumps to the next timer (a
    // wake-up); with no timer either, WaitMessage throws HeadlessStall.
    void SetWaitHandler(std::function<void()> handler);
    int WaitCount() const;
    int WakeUpCount() const;

    // Message boxes: every box shown, in order; the policy that closes them; a handler called
    // once for each box when it is open, painted and idle, before the policy acts (it may
    // change the policy for that box).
    void SetMessageBoxPolicy(MessageBoxPolicy policy);
    MessageBoxPolicy BoxPolicy() const { return boxPolicy_; }
    void SetMessageBoxHandler(std::function<void(WindowId box)> handler);
    const std::vector<RecordedBox>& Boxes() const;
    // The window of the innermost open box; none when no box is open.
    WindowId OpenBox() const;

    int BeepCount() const;
    // The accessibility trees and events, as an assistive client learns them.
    HeadlessAccessibility& Accessibility() { return accessibility_; }
    int ReloadCount() const;

    // Facts of the process.
    void SetProgramFileName(std::string path);
    void SetStartupShowState(ShowState state);
    void SetPixelsPerInch(int ppi);
    void SetScreenSize(Size size);
    void SetToday(YearMonthDay date);
    void SetShortWeekdayNames(std::array<std::string, 7> names);
    // Draws and measures text with these fonts from now on (the platform's own ones until
    // then), e.g. to choose which face stands in for the window's font; they must stay alive
    // while the platform draws or measures with them.
    void UseFonts(HeadlessFonts& fonts);
    // Puts a resource in place of the built-in one, or in addition to them.
    void SetResource(std::string name, std::string data);
    // Makes the resource missing, even a built-in one.
    void RemoveResource(std::string name);

    // The windows, for assertions; the application window among them.
    std::vector<WindowInfo> Windows() const;
    WindowInfo Info(WindowId window) const;
    // The application icon set last; null for the system's default.
    const Bitmap* ApplicationIcon() const;
    // The window's pixels.
    Color PixelAt(WindowId window, Point client) const;
#ifndef _WIN32
    cairo_surface_t* Surface(WindowId window) const;
    void SavePng(WindowId window, const std::string& path) const;
#endif

  private:
    struct WindowRecord {
        WindowParams Params;
        WindowHandler* Handler = nullptr;
        bool Visible = false;
        bool Enabled = true;
        ShowState State = ShowState::Normal;
        Point NormalPosition;  // where a maximised window goes back to
        Size NormalSize;
        Rect Invalid;
        WindowPixels Pixels{Size{}};
    };

    struct OpenBoxState {
        std::size_t Record = 0;  // index into boxes_
        bool Announced = false;
        int Closings = 0;  // the policy's attempts to close it
    };

    WindowRecord* Find(WindowId window);
    const WindowRecord* Find(WindowId window) const;
    const WindowRecord& Get(WindowId window) const;
    static Point ClientOrigin(const WindowRecord& record);
    void Resize(WindowRecord& record, Size size);
    bool Paints(const WindowRecord& record) const;
    void Enqueue(const Message& message) override;
    // MessageQueue::Windows: input goes to the capture when it is taken.
    void RouteInput(Message& input) const override;
    bool TakesInput(WindowId window) const override;
    bool HasPaint() const override;
    bool TakePaint(Message& paint) override;
    void Activate(WindowId window);
    void PassActivation(WindowId from);
    void PostTo(WindowId window, MessageKind kind);
    void PostKey(MessageKind kind, Key key, unsigned modifiers);
    void PostMouse(MessageKind kind, WindowId window, Point pos, MouseButton button, int clicks,
                   unsigned modifiers);

    // Declared first: the windows' pixels and the measuring canvas draw with them to the end.
    WindowPixels::OwnedFonts ownFonts_;
    std::map<WindowId, WindowRecord> windows_;
    WindowRoster roster_;
    WindowId nextWindow_ = 1;
    WindowId active_ = kNoWindow;
    WindowId capture_ = kNoWindow;
    std::optional<Bitmap> applicationIcon_;

    std::uint64_t now_ = 0;
    MessageQueue queue_;

    std::function<void()> waitHandler_;
    int waits_ = 0;
    int wakeUps_ = 0;

    MessageBoxPolicy boxPolicy_ = MessageBoxPolicy::AutoOk;
    std::function<void(WindowId)> boxHandler_;
    std::vector<RecordedBox> boxes_;
    std::vector<OpenBoxState> openBoxes_;

    int beeps_ = 0;
    HeadlessAccessibility accessibility_{*this};
    int reloads_ = 0;
    std::string clipboard_;

    std::string programFileName_ = "/usr/bin/spanly";
    ShowState startupShowState_ = ShowState::Normal;
    int pixelsPerInch_ = 96;
    Size screenSize_{1024, 768};
    YearMonthDay today_{2000, 1, 25};
    std::array<std::string, 7> weekdayNames_{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::map<std::string, std::optional<std::string>, std::less<>> resources_;

    HeadlessFonts* fonts_;
    // Measures on a pixel that is never painted: its canvas lasts as long as the fonts do.
    WindowPixels measurePixels_;
    Canvas* measureCanvas_;
    NowhereCanvas nowhere_{*this};  // for the paints of windows that are gone
};

}  // namespace spanly

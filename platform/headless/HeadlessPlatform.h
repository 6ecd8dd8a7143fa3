// The platform without a display, for the tests and for whole-program runs: windows are records
// with their pixels in memory, and the queue holds what was posted. What a user and the passing
// of time would bring (input, the clock, an answer to a message box) comes from whoever drives
// it, through its hooks: the tests' HeadlessDriver.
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
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/appearance/ColorScheme.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/common/WindowRoster.h"
#include "platform/headless/HeadlessAccessibility.h"
#include "platform/headless/WindowPixels.h"

namespace spanly {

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

    // What the backend leaves to whoever drives it.
    class Hooks {
      public:
        // The virtual clock, in milliseconds from the start.
        virtual std::uint64_t Now() const = 0;
        // The program waits with nothing to take: the driver gives it something or moves the
        // clock on, or throws when nothing ever will come.
        virtual void Idle() = 0;
        // A message box opens; from when it makes its window to the matching BoxClosed, that
        // window is OpenBox().
        virtual void BoxOpened(WindowId owner, std::string_view caption, std::string_view text) = 0;
        virtual void BoxClosed() = 0;
        virtual void Beeped() = 0;

      protected:
        ~Hooks() = default;
    };

    // Installs itself as the process's platform, with the resources of the program under test
    // if it hands any; the destructor undoes it.
    explicit HeadlessPlatform(ResourceFinder resources = nullptr);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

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
    std::optional<std::string_view> FindNamedResource(std::string_view name) const override;

    // AccessibilityService.
    void ExposeAccessibility(WindowId window, AccessibleNode* root) override;
    void RaiseAccessibilityEvent(const AccessibilityEvent& event) override;
    bool AccessibilityInUse() const override { return accessibility_.InUse(); }

    // The driver of the platform from now on; with none, the clock reads 0 and a wait with
    // nothing to take throws.
    void SetHooks(Hooks* hooks);
    // Whether PeekNextMessage would give a message now.
    bool HasPending() const;
    // The nearest timer deadline on the clock; none with no timers.
    std::optional<std::int64_t> NextTimerDeadline() const;
    // SetTimer fails while this many timers run.
    void SetTimerLimit(std::size_t limit);
    std::size_t ActiveTimerCount() const;
    // The window of the innermost open message box; none when no box is open.
    WindowId OpenBox() const;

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
    // The desktop's colours and its high-contrast setting, changed as a user's settings would
    // change them: every window is painted again, as the systems ask on such a change. The
    // colours are the classic set's until a test sets one or another set, and high contrast is
    // off. A set replaces every colour, those set one by one before too.
    void SetSystemColor(SysColor color, Color value);
    void SetColorScheme(ColorScheme scheme);
    void SetHighContrast(bool on);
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
    void RepaintAll();

    // Declared first: the windows' pixels and the measuring canvas draw with them to the end.
    WindowPixels::OwnedFonts ownFonts_;
    std::map<WindowId, WindowRecord> windows_;
    WindowRoster roster_;
    WindowId nextWindow_ = 1;
    WindowId active_ = kNoWindow;
    WindowId capture_ = kNoWindow;
    std::optional<Bitmap> applicationIcon_;

    Hooks* hooks_ = nullptr;
    MessageQueue queue_;
    // The windows of the open message boxes, innermost last; none until the box has opened it.
    std::vector<WindowId> openBoxes_;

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
    ColorScheme scheme_ = ColorScheme::Classic;
    std::map<SysColor, Color> systemColors_;  // those set apart from the scheme's
    bool highContrast_ = false;

    HeadlessFonts* fonts_;
    // Measures on a pixel that is never painted: its canvas lasts as long as the fonts do.
    WindowPixels measurePixels_;
    Canvas* measureCanvas_;
    NowhereCanvas nowhere_{*this};  // for the paints of windows that are gone
};

}  // namespace spanly

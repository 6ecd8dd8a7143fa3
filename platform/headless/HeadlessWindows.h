// The headless backend's windows: records with their pixels in memory, kept in the order they
// were made, with the active window and the capture. They are what the queue asks about: which
// window takes input, where the capture sends the mouse, and which windows wait for a paint.
//
// Screen geometry: a top-level window's client area starts kFrameOffset (a 3-pixel frame and a
// 19-pixel caption) inside its outer corner; a popup's and the application window's client area
// start at their position.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SystemFacts.h"
#include "platform/WindowSystem.h"
#include "platform/common/MessageQueue.h"
#include "platform/common/MessageQueueLoop.h"
#include "platform/common/WindowRoster.h"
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

class HeadlessWindows final : public WindowSystem, public MessageQueueLoop::Windows {
  public:
    static constexpr Point kFrameOffset{3, 22};

    // One window: what it was made with (its caption, place and size kept up to date), its
    // state, and its pixels with the area that waits for a paint.
    struct Record {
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

    // Activation and the capture are told through the queue, and the timers of a window that
    // goes are stopped there; a maximised window fills the screen of the facts.
    HeadlessWindows(MessageQueue& queue, const SystemFacts& facts) : queue_(queue), facts_(facts) {}

    // WindowSystem.
    WindowId OpenWindow(const WindowParams& params, WindowHandler* handler) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, ShowState state) override;
    void HideWindow(WindowId window) override;
    bool IsWindowVisible(WindowId window) const override;
    ShowState WindowState(WindowId window) const override;
    void ActivateWindow(WindowId window) override;
    WindowId ActiveWindow() const override { return active_; }
    void EnableWindow(WindowId window, bool enabled) override;
    bool IsWindowEnabled(WindowId window) const override;
    std::vector<WindowId> TopLevelWindows() const override { return roster_.TopLevel(); }
    void SetWindowCaption(WindowId window, std::string_view text) override;
    std::string WindowText(WindowId window) const override;
    void SetApplicationIcon(WindowId application, const Bitmap* icon) override;
    Point ClientToScreen(WindowId window, Point client) const override;
    Size ClientSize(WindowId window) const override;
    void SetClientSize(WindowId window, Size size) override;
    void SetCapture(WindowId window) override;
    void ReleaseCapture() override { capture_ = kNoWindow; }
    WindowId Capture() const override { return capture_; }

    // MessageQueueLoop::Windows: input goes to the capture when it is taken.
    void RouteInput(Message& input) const override;
    bool TakesInput(WindowId window) const override { return IsWindowEnabled(window); }
    bool HasPaint() const override;
    bool TakePaint(Message& paint) override;
    bool Exists(WindowId window) const override { return Find(window) != nullptr; }
    WindowHandler* HandlerOf(WindowId window) const override;

    // The window's record; none (or, from Get, std::invalid_argument) for a window that is gone.
    Record* Find(WindowId window);
    const Record* Find(WindowId window) const;
    const Record& Get(WindowId window) const;
    // Every window waits for a paint of the whole of it, as after a change of the colours.
    void InvalidateAll();
    // The newest window made so far; kNoWindow before the first.
    WindowId Newest() const { return nextWindow_ - 1; }

    // The windows, for assertions; the application window among them.
    std::vector<WindowInfo> All() const;
    WindowInfo Info(WindowId window) const;
    // The application icon set last; null for the system's default.
    const Bitmap* ApplicationIcon() const;

  private:
    static Point ClientOrigin(const Record& record);
    static bool Paints(const Record& record);
    static void Resize(Record& record, Size size);
    void Activate(WindowId window);
    void PassActivation(WindowId from);
    void PostTo(WindowId window, MessageKind kind);

    MessageQueue& queue_;
    const SystemFacts& facts_;
    std::map<WindowId, Record> windows_;
    WindowRoster roster_;
    WindowId nextWindow_ = 1;
    WindowId active_ = kNoWindow;
    WindowId capture_ = kNoWindow;
    std::optional<Bitmap> applicationIcon_;
};

}  // namespace spanly

/*
 * Windows are records in a map keyed by ids that count up from 1, so iteration runs from oldest to
 * newest. Showing, minimising, hiding and destroying move activation, and each change is posted to
 * the queue as Deactivate and Activate. The capture redirects mouse input. A visible, unminimised,
 * non-application window with a non-empty invalid area waits for a paint, which TakePaint hands
 * out one window at a time.
 */
#include "platform/headless/HeadlessWindows.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace spanly {
namespace {

constexpr int kCaptionHeight = 19;

}  // namespace

HeadlessWindows::Record* HeadlessWindows::Find(WindowId window) {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

const HeadlessWindows::Record* HeadlessWindows::Find(WindowId window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

WindowHandler* HeadlessWindows::HandlerOf(WindowId window) const {
    const Record* record = Find(window);
    return record != nullptr ? record->Handler : nullptr;
}

const HeadlessWindows::Record& HeadlessWindows::Get(WindowId window) const {
    const Record* record = Find(window);
    if (record == nullptr) throw std::invalid_argument("no window " + std::to_string(window));
    return *record;
}

// e.g. a top-level window at {100, 50} has its client area at {103, 72}.
Point HeadlessWindows::ClientOrigin(const Record& record) {
    const Point at = record.Params.Position;
    if (record.Params.Kind != WindowKind::TopLevel) return at;
    return {at.X + kFrameOffset.X, at.Y + kFrameOffset.Y};
}

// The application window never paints; its client size is also forced to zero.
bool HeadlessWindows::Paints(const Record& record) {
    return record.Visible && record.State != ShowState::Minimized &&
           record.Params.Kind != WindowKind::Application;
}

WindowId HeadlessWindows::OpenWindow(const WindowParams& params, WindowHandler* handler) {
    // nextWindow_ only grows, so the id of a destroyed window is never reused and Find no longer
    // knows it.
    const WindowId id = nextWindow_++;
    Record& record = windows_[id];
    record.Params = params;
    // The application window has no client area, whatever the params ask, so its pixels are empty.
    if (params.Kind == WindowKind::Application) record.Params.ClientSize = {};
    record.Handler = handler;
    record.Pixels = WindowPixels(record.Params.ClientSize);
    roster_.Add(id, params.Kind);
    return id;
}

void HeadlessWindows::DestroyWindow(WindowId window) {
    if (Find(window) == nullptr) return;
    // Activation is passed on before the record is erased, so the Deactivate for this window can
    // still be posted.
    if (active_ == window) PassActivation(window);
    if (capture_ == window) capture_ = kNoWindow;
    // The window's timers are stopped, so none fires for an id that no longer exists.
    queue_.Timers().KillAll(window);
    windows_.erase(window);
    roster_.Remove(window);
}

void HeadlessWindows::Resize(Record& record, Size size) {
    record.Pixels.Resize(size);
    record.Params.ClientSize = size;
    record.Invalid = {0, 0, size.Width, size.Height};
}

void HeadlessWindows::ShowWindow(WindowId window, ShowState state) {
    Record* record = Find(window);
    if (record == nullptr) return;
    // Taken before the change, so a window that only now becomes paintable is invalidated in full.
    const bool wasShown = Paints(*record);
    // The normal place and size are saved only on entering the maximised state, so maximising
    // twice keeps the first ones.
    if (state == ShowState::Maximized && record->State != ShowState::Maximized) {
        record->NormalPosition = record->Params.Position;
        record->NormalSize = record->Params.ClientSize;
        // The client area fills the screen below the caption; the frame lies off the screen.
        const Size screen = facts_.ScreenSize();
        // e.g. on a 1024×768 screen the position is {-3, -3}, the client origin {0, 19} and the
        // client size 1024×749.
        record->Params.Position = {-kFrameOffset.X, kCaptionHeight - kFrameOffset.Y};
        Resize(*record, {screen.Width, screen.Height - kCaptionHeight});
    } else if (state != ShowState::Maximized && record->State == ShowState::Maximized) {
        record->Params.Position = record->NormalPosition;
        Resize(*record, record->NormalSize);
    }
    record->State = state;
    record->Visible = true;
    if (Paints(*record) && !wasShown) {
        record->Invalid = {0, 0, record->Params.ClientSize.Width, record->Params.ClientSize.Height};
    }
    // Minimising gives activation away; any other state activates a top-level window, but not a
    // popup or the application window.
    if (state == ShowState::Minimized) {
        if (active_ == window) PassActivation(window);
    } else if (record->Params.Kind == WindowKind::TopLevel) {
        Activate(window);
    }
}

void HeadlessWindows::HideWindow(WindowId window) {
    Record* record = Find(window);
    if (record == nullptr) return;
    record->Visible = false;
    // Hiding leaves the record and its pending area alone; it only passes on activation the window
    // held.
    if (active_ == window) PassActivation(window);
}

bool HeadlessWindows::IsWindowVisible(WindowId window) const {
    const Record* record = Find(window);
    return record != nullptr && record->Visible;
}

ShowState HeadlessWindows::WindowState(WindowId window) const {
    const Record* record = Find(window);
    return record == nullptr ? ShowState::Normal : record->State;
}

void HeadlessWindows::PostTo(WindowId window, MessageKind kind) {
    if (Find(window) != nullptr) queue_.Post(Message::For(window, kind));
}

void HeadlessWindows::Activate(WindowId window) {
    if (active_ == window) return;
    const WindowId previous = active_;
    active_ = window;
    // Deactivate is posted before Activate; PostTo drops a message for a window without a record.
    PostTo(previous, MessageKind::Deactivate);
    PostTo(window, MessageKind::Activate);
}

void HeadlessWindows::PassActivation(WindowId from) {
    WindowId next = kNoWindow;
    // Searches newest first, so the most recently made eligible top-level window takes activation,
    // not the most recently active one.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const Record& record = it->second;
        if (it->first != from && record.Params.Kind == WindowKind::TopLevel && record.Visible &&
            record.Enabled && record.State != ShowState::Minimized) {
            next = it->first;
            break;
        }
    }
    if (next != kNoWindow) {
        Activate(next);
    } else {
        // With no other window to take it, none is active and only the window losing activation is
        // told.
        active_ = kNoWindow;
        PostTo(from, MessageKind::Deactivate);
    }
}

void HeadlessWindows::ActivateWindow(WindowId window) {
    const Record* record = Find(window);
    if (record == nullptr || record->Params.Kind == WindowKind::Application) return;
    Activate(window);
}

void HeadlessWindows::EnableWindow(WindowId window, bool enabled) {
    if (Record* record = Find(window)) record->Enabled = enabled;
}

bool HeadlessWindows::IsWindowEnabled(WindowId window) const {
    const Record* record = Find(window);
    return record != nullptr && record->Enabled;
}

void HeadlessWindows::SetWindowCaption(WindowId window, std::string_view text) {
    if (Record* record = Find(window)) record->Params.Caption = std::string(text);
}

std::string HeadlessWindows::WindowText(WindowId window) const {
    const Record* record = Find(window);
    return record == nullptr ? std::string() : record->Params.Caption;
}

void HeadlessWindows::SetApplicationIcon(WindowId, const Bitmap* icon) {
    applicationIcon_.reset();
    // The bitmap is copied into the optional, so the caller's need not outlive the call; null
    // restores the default.
    if (icon != nullptr) applicationIcon_ = *icon;
}

Point HeadlessWindows::ClientToScreen(WindowId window, Point client) const {
    const Record* record = Find(window);
    if (record == nullptr) return client;
    const Point origin = ClientOrigin(*record);
    return {origin.X + client.X, origin.Y + client.Y};
}

Size HeadlessWindows::ClientSize(WindowId window) const {
    const Record* record = Find(window);
    return record == nullptr ? Size{} : record->Params.ClientSize;
}

void HeadlessWindows::SetClientSize(WindowId window, Size size) {
    Record* record = Find(window);
    if (record == nullptr || record->Params.Kind == WindowKind::Application) return;
    // An unchanged size skips the resize, which would otherwise invalidate the whole window.
    if (record->Params.ClientSize != size) Resize(*record, size);
}

void HeadlessWindows::SetCapture(WindowId window) {
    if (Find(window) == nullptr || capture_ == window) return;
    // Only the window losing the capture is told; ReleaseCapture tells no one.
    const WindowId previous = std::exchange(capture_, window);
    PostTo(previous, MessageKind::CaptureLost);
}

// --- What the queue asks ---

void HeadlessWindows::RouteInput(Message& input) const {
    // Only mouse input meant for a window other than the capture is changed. Its position goes
    // through screen coordinates into the capture's client area: e.g. {10, 10} in a top-level
    // window at {0, 0} is {13, 32} on the screen and {-87, -18} for a popup capture at {100, 50}.
    if (!IsMouseMessage(input.Kind) || capture_ == kNoWindow || capture_ == input.Window) return;
    // Input for a window that is gone keeps its target.
    if (Find(input.Window) == nullptr) return;
    const Point screen = ClientToScreen(input.Window, input.Pos);
    const Point origin = ClientOrigin(Get(capture_));
    input.Pos = {screen.X - origin.X, screen.Y - origin.Y};
    input.Window = capture_;
}

bool HeadlessWindows::HasPaint() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& entry) {
        return Paints(entry.second) && !entry.second.Invalid.IsEmpty();
    });
}

// Hands out one window per call, lowest id first, and clears its pending area, so a window
// invalidated during its own paint is taken again later.
bool HeadlessWindows::TakePaint(Message& paint) {
    for (auto& [id, record] : windows_) {
        if (!Paints(record) || record.Invalid.IsEmpty()) continue;
        paint.Window = id;
        paint.Area = std::exchange(record.Invalid, Rect{});
        return true;
    }
    return false;
}

void HeadlessWindows::InvalidateAll() {
    // Every record is marked, whether or not it paints now.
    for (auto& [id, record] : windows_) {
        const Size size = record.Params.ClientSize;
        record.Invalid = {0, 0, size.Width, size.Height};
    }
}

// --- For assertions ---

WindowInfo HeadlessWindows::Info(WindowId window) const {
    const Record& record = Get(window);
    WindowInfo info;
    info.Id = window;
    info.Kind = record.Params.Kind;
    info.Owner = record.Params.Owner;
    info.Caption = record.Params.Caption;
    info.Position = record.Params.Position;
    info.ClientOrigin = ClientOrigin(record);
    info.ClientSize = record.Params.ClientSize;
    info.Frame = record.Params.Frame;
    info.Icons = record.Params.Icons;
    info.Visible = record.Visible;
    info.Enabled = record.Enabled;
    info.State = record.State;
    return info;
}

std::vector<WindowInfo> HeadlessWindows::All() const {
    std::vector<WindowInfo> infos;
    for (const auto& [id, record] : windows_) infos.push_back(Info(id));
    return infos;
}

const Bitmap* HeadlessWindows::ApplicationIcon() const {
    // Points into the stored copy, which the next SetApplicationIcon replaces.
    return applicationIcon_ ? &*applicationIcon_ : nullptr;
}

}  // namespace spanly

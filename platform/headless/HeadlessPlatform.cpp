#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/common/OwnMessageBox.h"

namespace spanly {
namespace {

constexpr int kCaptionHeight = 19;

}  // namespace

HeadlessPlatform::HeadlessPlatform(ResourceFinder resources)
    : Platform({*this, *this, *this, *this, *this, *this}),
      ownFonts_(WindowPixels::NewFonts()),
      queue_([this] { return static_cast<std::int64_t>(hooks_ ? hooks_->Now() : 0); },
             std::nullopt),
      fonts_(ownFonts_.get()),
      measurePixels_({1, 1}),
      measureCanvas_(&measurePixels_.BeginPaint(*fonts_, *this, {0, 0, 1, 1})) {
    UseResources(resources);
    Platform::Install(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (Platform::IsInstalled() && &Platform::Current() == this) Platform::Install(nullptr);
}

// --- Windows ---

HeadlessPlatform::WindowRecord* HeadlessPlatform::Find(WindowId window) {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

const HeadlessPlatform::WindowRecord* HeadlessPlatform::Find(WindowId window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

const HeadlessPlatform::WindowRecord& HeadlessPlatform::Get(WindowId window) const {
    const WindowRecord* record = Find(window);
    if (record == nullptr) throw std::invalid_argument("no window " + std::to_string(window));
    return *record;
}

Point HeadlessPlatform::ClientOrigin(const WindowRecord& record) {
    const Point at = record.Params.Position;
    if (record.Params.Kind != WindowKind::TopLevel) return at;
    return {at.X + kFrameOffset.X, at.Y + kFrameOffset.Y};
}

bool HeadlessPlatform::Paints(const WindowRecord& record) const {
    return record.Visible && record.State != ShowState::Minimized &&
           record.Params.Kind != WindowKind::Application;
}

WindowId HeadlessPlatform::OpenWindow(const WindowParams& params, WindowHandler* handler) {
    const WindowId id = nextWindow_++;
    WindowRecord& record = windows_[id];
    record.Params = params;
    if (params.Kind == WindowKind::Application) record.Params.ClientSize = {};
    record.Handler = handler;
    record.Pixels = WindowPixels(record.Params.ClientSize);
    roster_.Add(id, params.Kind);
    // The first window a message box makes is the box's own.
    if (!openBoxes_.empty() && openBoxes_.back() == kNoWindow) openBoxes_.back() = id;
    return id;
}

void HeadlessPlatform::DestroyWindow(WindowId window) {
    if (Find(window) == nullptr) return;
    if (active_ == window) PassActivation(window);
    if (capture_ == window) capture_ = kNoWindow;
    queue_.Timers().KillAll(window);
    windows_.erase(window);
    roster_.Remove(window);
}

void HeadlessPlatform::Resize(WindowRecord& record, Size size) {
    record.Pixels.Resize(size);
    record.Params.ClientSize = size;
    record.Invalid = {0, 0, size.Width, size.Height};
}

void HeadlessPlatform::ShowWindow(WindowId window, ShowState state) {
    WindowRecord* record = Find(window);
    if (record == nullptr) return;
    const bool wasShown = Paints(*record);
    if (state == ShowState::Maximized && record->State != ShowState::Maximized) {
        record->NormalPosition = record->Params.Position;
        record->NormalSize = record->Params.ClientSize;
        // The client area fills the screen below the caption; the frame lies off the screen.
        record->Params.Position = {-kFrameOffset.X, kCaptionHeight - kFrameOffset.Y};
        Resize(*record, {screenSize_.Width, screenSize_.Height - kCaptionHeight});
    } else if (state != ShowState::Maximized && record->State == ShowState::Maximized) {
        record->Params.Position = record->NormalPosition;
        Resize(*record, record->NormalSize);
    }
    record->State = state;
    record->Visible = true;
    if (Paints(*record) && !wasShown) {
        record->Invalid = {0, 0, record->Params.ClientSize.Width, record->Params.ClientSize.Height};
    }
    if (state == ShowState::Minimized) {
        if (active_ == window) PassActivation(window);
    } else if (record->Params.Kind == WindowKind::TopLevel) {
        Activate(window);
    }
}

void HeadlessPlatform::HideWindow(WindowId window) {
    WindowRecord* record = Find(window);
    if (record == nullptr) return;
    record->Visible = false;
    if (active_ == window) PassActivation(window);
}

bool HeadlessPlatform::IsWindowVisible(WindowId window) const {
    const WindowRecord* record = Find(window);
    return record != nullptr && record->Visible;
}

ShowState HeadlessPlatform::WindowState(WindowId window) const {
    const WindowRecord* record = Find(window);
    return record == nullptr ? ShowState::Normal : record->State;
}

void HeadlessPlatform::PostTo(WindowId window, MessageKind kind) {
    if (Find(window) != nullptr) PostToQueue(Message::For(window, kind));
}

void HeadlessPlatform::Activate(WindowId window) {
    if (active_ == window) return;
    const WindowId previous = active_;
    active_ = window;
    PostTo(previous, MessageKind::Deactivate);
    PostTo(window, MessageKind::Activate);
}

void HeadlessPlatform::PassActivation(WindowId from) {
    WindowId next = kNoWindow;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const WindowRecord& record = it->second;
        if (it->first != from && record.Params.Kind == WindowKind::TopLevel && record.Visible &&
            record.Enabled && record.State != ShowState::Minimized) {
            next = it->first;
            break;
        }
    }
    if (next != kNoWindow) {
        Activate(next);
    } else {
        active_ = kNoWindow;
        PostTo(from, MessageKind::Deactivate);
    }
}

void HeadlessPlatform::ActivateWindow(WindowId window) {
    const WindowRecord* record = Find(window);
    if (record == nullptr || record->Params.Kind == WindowKind::Application) return;
    Activate(window);
}

WindowId HeadlessPlatform::ActiveWindow() const { return active_; }

void HeadlessPlatform::EnableWindow(WindowId window, bool enabled) {
    if (WindowRecord* record = Find(window)) record->Enabled = enabled;
}

bool HeadlessPlatform::IsWindowEnabled(WindowId window) const {
    const WindowRecord* record = Find(window);
    return record != nullptr && record->Enabled;
}

std::vector<WindowId> HeadlessPlatform::TopLevelWindows() const { return roster_.TopLevel(); }

void HeadlessPlatform::SetWindowCaption(WindowId window, std::string_view text) {
    if (WindowRecord* record = Find(window)) record->Params.Caption = std::string(text);
}

std::string HeadlessPlatform::WindowText(WindowId window) const {
    const WindowRecord* record = Find(window);
    return record == nullptr ? std::string() : record->Params.Caption;
}

void HeadlessPlatform::SetApplicationIcon(WindowId, const Bitmap* icon) {
    applicationIcon_.reset();
    if (icon != nullptr) applicationIcon_ = *icon;
}

Point HeadlessPlatform::ClientToScreen(WindowId window, Point client) const {
    const WindowRecord* record = Find(window);
    if (record == nullptr) return client;
    const Point origin = ClientOrigin(*record);
    return {origin.X + client.X, origin.Y + client.Y};
}

Size HeadlessPlatform::ClientSize(WindowId window) const {
    const WindowRecord* record = Find(window);
    return record == nullptr ? Size{} : record->Params.ClientSize;
}

void HeadlessPlatform::SetClientSize(WindowId window, Size size) {
    WindowRecord* record = Find(window);
    if (record == nullptr || record->Params.Kind == WindowKind::Application) return;
    if (record->Params.ClientSize != size) Resize(*record, size);
}

void HeadlessPlatform::InvalidateRect(WindowId window, const Rect& area) {
    WindowRecord* record = Find(window);
    if (record == nullptr) return;
    const Size size = record->Params.ClientSize;
    record->Invalid = record->Invalid.Union(area.Intersect({0, 0, size.Width, size.Height}));
}

Canvas& HeadlessPlatform::BeginPaint(WindowId window, const Rect& area) {
    WindowRecord* record = Find(window);
    if (record == nullptr) return nowhere_;
    if (record->Pixels.Painting()) {
        throw std::logic_error("BeginPaint while the window is painting");
    }
    record->Invalid = {};
    const Size size = record->Params.ClientSize;
    return record->Pixels.BeginPaint(*fonts_, *this,
                                     area.Intersect({0, 0, size.Width, size.Height}));
}

void HeadlessPlatform::EndPaint(WindowId window) {
    WindowRecord* record = Find(window);
    if (record == nullptr) return;
    record->Pixels.EndPaint();
}

// --- The queue ---

void HeadlessPlatform::RouteInput(Message& input) const {
    if (!IsMouseMessage(input.Kind) || capture_ == kNoWindow || capture_ == input.Window) return;
    if (Find(input.Window) == nullptr) return;
    const Point screen = ClientToScreen(input.Window, input.Pos);
    const Point origin = ClientOrigin(Get(capture_));
    input.Pos = {screen.X - origin.X, screen.Y - origin.Y};
    input.Window = capture_;
}

bool HeadlessPlatform::TakesInput(WindowId window) const { return IsWindowEnabled(window); }

bool HeadlessPlatform::HasPaint() const {
    return std::any_of(windows_.begin(), windows_.end(), [this](const auto& entry) {
        return Paints(entry.second) && !entry.second.Invalid.IsEmpty();
    });
}

bool HeadlessPlatform::TakePaint(Message& paint) {
    for (auto& [id, record] : windows_) {
        if (!Paints(record) || record.Invalid.IsEmpty()) continue;
        paint.Window = id;
        paint.Area = std::exchange(record.Invalid, Rect{});
        return true;
    }
    return false;
}

bool HeadlessPlatform::PeekNextMessage(Message& message) { return queue_.Take(message, *this); }

void HeadlessPlatform::WaitMessage() {
    if (queue_.HasPending(*this)) return;
    // Only the driver brings what the program waits for.
    if (hooks_ == nullptr) throw std::logic_error("the program waits, and nothing drives it");
    hooks_->Idle();
}

bool HeadlessPlatform::HasPending() const { return queue_.HasPending(*this); }

void HeadlessPlatform::SetHooks(Hooks* hooks) { hooks_ = hooks; }

void HeadlessPlatform::Enqueue(const Message& message) { queue_.Post(message); }

void HeadlessPlatform::PostQuitMessage(int code) { queue_.PostQuit(code); }

bool HeadlessPlatform::DispatchToWindow(const Message& message) {
    const WindowRecord* record = Find(message.Window);
    if (record == nullptr || record->Handler == nullptr) return false;
    return record->Handler->HandleMessage(message);
}

// --- Timers ---

bool HeadlessPlatform::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (Find(window) == nullptr) return false;
    return queue_.Timers().Set(window, id, milliseconds, queue_.Now());
}

void HeadlessPlatform::KillTimer(WindowId window, std::uint32_t id) {
    queue_.Timers().Kill(window, id);
}

std::optional<std::int64_t> HeadlessPlatform::NextTimerDeadline() const {
    return queue_.Timers().NextDeadline();
}

void HeadlessPlatform::SetTimerLimit(std::size_t limit) { queue_.Timers().SetLimit(limit); }

std::size_t HeadlessPlatform::ActiveTimerCount() const { return queue_.Timers().Count(); }

// --- Capture, beep, clipboard ---

void HeadlessPlatform::SetCapture(WindowId window) {
    if (Find(window) == nullptr || capture_ == window) return;
    const WindowId previous = std::exchange(capture_, window);
    PostTo(previous, MessageKind::CaptureLost);
}

void HeadlessPlatform::ReleaseCapture() { capture_ = kNoWindow; }

WindowId HeadlessPlatform::Capture() const { return capture_; }

void HeadlessPlatform::Beep() {
    if (hooks_ != nullptr) hooks_->Beeped();
}

void HeadlessPlatform::SetClipboardText(std::string_view utf8) { clipboard_ = std::string(utf8); }

std::string HeadlessPlatform::ClipboardText() { return clipboard_; }

void HeadlessPlatform::ExposeAccessibility(WindowId window, AccessibleNode* root) {
    accessibility_.Expose(window, root);
}

void HeadlessPlatform::RaiseAccessibilityEvent(const AccessibilityEvent& event) {
    accessibility_.Record(event);
}

// --- Message boxes ---

void HeadlessPlatform::ShowMessageBox(WindowId owner, std::string_view caption,
                                      std::string_view text) {
    if (hooks_ != nullptr) hooks_->BoxOpened(owner, caption, text);
    openBoxes_.push_back(kNoWindow);
    struct Close {
        HeadlessPlatform& platform;
        ~Close() {
            if (platform.hooks_ != nullptr) platform.hooks_->BoxClosed();
            platform.openBoxes_.pop_back();
        }
    } close{*this};
    OwnMessageBox::Run(*this, owner, caption, text);
}

WindowId HeadlessPlatform::OpenBox() const {
    return openBoxes_.empty() ? kNoWindow : openBoxes_.back();
}

// --- Drawing facts ---

Canvas& HeadlessPlatform::MeasuringCanvas() { return *measureCanvas_; }

void HeadlessPlatform::UseFonts(HeadlessFonts& fonts) {
    fonts_ = &fonts;
    measurePixels_.EndPaint();
    measureCanvas_ = &measurePixels_.BeginPaint(fonts, *this, {0, 0, 1, 1});
}

Color HeadlessPlatform::SystemColor(SysColor color) const {
    const auto set = systemColors_.find(color);
    return set != systemColors_.end() ? set->second : SchemeColor(scheme_, color);
}

bool HeadlessPlatform::HighContrast() const { return highContrast_; }

void HeadlessPlatform::SetSystemColor(SysColor color, Color value) {
    systemColors_[color] = value;
    RepaintAll();
}

void HeadlessPlatform::SetColorScheme(ColorScheme scheme) {
    scheme_ = scheme;
    systemColors_.clear();
    RepaintAll();
}

void HeadlessPlatform::SetHighContrast(bool on) {
    highContrast_ = on;
    RepaintAll();
}

void HeadlessPlatform::RepaintAll() {
    for (auto& [id, record] : windows_) {
        const Size size = record.Params.ClientSize;
        record.Invalid = {0, 0, size.Width, size.Height};
    }
}

int HeadlessPlatform::SystemFontHeight() const { return measureCanvas_->Metrics(Font{}).Height; }

int HeadlessPlatform::BorderHeight() const { return 1; }

// --- Facts of the process ---

std::string HeadlessPlatform::ProgramFileName() const { return programFileName_; }
ShowState HeadlessPlatform::StartupShowState() const { return startupShowState_; }
int HeadlessPlatform::PixelsPerInch() const { return pixelsPerInch_; }
Size HeadlessPlatform::ScreenSize() const { return screenSize_; }
YearMonthDay HeadlessPlatform::LocalDate() const { return today_; }
std::array<std::string, 7> HeadlessPlatform::ShortWeekdayNames() const { return weekdayNames_; }
void HeadlessPlatform::ReloadLocaleSettings() { ++reloads_; }
int HeadlessPlatform::ReloadCount() const { return reloads_; }

std::optional<std::string_view> HeadlessPlatform::FindNamedResource(std::string_view name) const {
    if (const auto found = resources_.find(name); found != resources_.end()) {
        if (!found->second) return std::nullopt;
        return std::string_view(*found->second);
    }
    return SystemFacts::FindNamedResource(name);
}

void HeadlessPlatform::SetProgramFileName(std::string path) { programFileName_ = std::move(path); }
void HeadlessPlatform::SetStartupShowState(ShowState state) { startupShowState_ = state; }
void HeadlessPlatform::SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
void HeadlessPlatform::SetScreenSize(Size size) { screenSize_ = size; }
void HeadlessPlatform::SetToday(YearMonthDay date) { today_ = date; }
void HeadlessPlatform::SetShortWeekdayNames(std::array<std::string, 7> names) {
    weekdayNames_ = std::move(names);
}
void HeadlessPlatform::SetResource(std::string name, std::string data) {
    resources_[std::move(name)] = std::move(data);
}
void HeadlessPlatform::RemoveResource(std::string name) {
    resources_[std::move(name)] = std::nullopt;
}

// --- For assertions ---

WindowInfo HeadlessPlatform::Info(WindowId window) const {
    const WindowRecord& record = Get(window);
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

std::vector<WindowInfo> HeadlessPlatform::Windows() const {
    std::vector<WindowInfo> infos;
    for (const auto& [id, record] : windows_) infos.push_back(Info(id));
    return infos;
}

const Bitmap* HeadlessPlatform::ApplicationIcon() const {
    return applicationIcon_ ? &*applicationIcon_ : nullptr;
}

Color HeadlessPlatform::PixelAt(WindowId window, Point client) const {
    return Get(window).Pixels.At(client);
}

#ifndef _WIN32
cairo_surface_t* HeadlessPlatform::Surface(WindowId window) const {
    return Get(window).Pixels.Surface();
}

void HeadlessPlatform::SavePng(WindowId window, const std::string& path) const {
    cairo_surface_t* surface = Surface(window);
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write the PNG " + path);
    }
}
#endif

}  // namespace spanly

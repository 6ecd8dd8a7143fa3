#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <utility>

#include "platform/common/ClassicColors.h"
#include "platform/common/OwnMessageBox.h"
#include "platform/common/SessionEnd.h"

namespace spanly {
namespace {

constexpr int kCaptionHeight = 19;

// The character a US keyboard types for the key, if any; Alt combinations type none.
std::optional<char32_t> CharOfKey(Key key, unsigned modifiers) {
    if ((modifiers & kAlt) != 0) return std::nullopt;
    const bool ctrl = (modifiers & kCtrl) != 0;
    const bool shift = (modifiers & kShift) != 0;
    const auto code = static_cast<char32_t>(key);
    switch (key) {
        case Key::Return:
            return ctrl ? U'\n' : U'\r';
        case Key::Back:
            return ctrl ? char32_t{127} : char32_t{8};
        case Key::Tab:
        case Key::Escape:
        case Key::Space:
            return code;
        default:
            break;
    }
    if (code >= 'A' && code <= 'Z') {
        if (ctrl) return code - 'A' + 1;
        return shift ? code : code - 'A' + 'a';
    }
    if (code >= '0' && code <= '9' && !ctrl) {
        constexpr std::u32string_view kShifted = U")!@#$%^&*(";
        return shift ? kShifted[code - '0'] : code;
    }
    return std::nullopt;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(ResourceFinder resources)
    : ownFonts_(WindowPixels::NewFonts()),
      queue_([this] { return static_cast<std::int64_t>(now_); }, std::nullopt),
      fonts_(ownFonts_.get()),
      measurePixels_({1, 1}),
      measureCanvas_(&measurePixels_.BeginPaint(*fonts_, {0, 0, 1, 1})) {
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
    if (!openBoxes_.empty() && boxes_[openBoxes_.back().Record].Window == kNoWindow) {
        boxes_[openBoxes_.back().Record].Window = id;
    }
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
    if (Find(window) == nullptr) return;
    Message message;
    message.Kind = kind;
    message.Window = window;
    PostToQueue(message);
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
    return record->Pixels.BeginPaint(*fonts_, area.Intersect({0, 0, size.Width, size.Height}));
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
    ++waits_;
    if (queue_.HasPending(*this)) return;
    if (!openBoxes_.empty()) {
        const std::size_t index = openBoxes_.size() - 1;
        const WindowId box = boxes_[openBoxes_[index].Record].Window;
        if (!openBoxes_[index].Announced) {
            openBoxes_[index].Announced = true;
            std::vector<WindowId> disabled;
            for (const WindowId window : TopLevelWindows()) {
                if (window != box && !IsWindowEnabled(window)) disabled.push_back(window);
            }
            boxes_[openBoxes_[index].Record].DisabledWindows = std::move(disabled);
            if (boxHandler_) boxHandler_(box);
            if (queue_.HasPending(*this)) return;
        }
        if (boxPolicy_ != MessageBoxPolicy::Manual) {
            // A box that the policy's input does not close would wait for ever.
            if (++openBoxes_[index].Closings > 2) {
                throw HeadlessStall("the message box does not close on its policy's input");
            }
            if (boxPolicy_ == MessageBoxPolicy::AutoOk) {
                Message enter;
                enter.Kind = MessageKind::KeyDown;
                enter.Window = box;
                enter.KeyCode = Key::Return;
                PostToQueue(enter);
            } else {
                const Rect ok = OwnMessageBox::OkButton(ClientSize(box));
                Click(box, {(ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2});
            }
            return;
        }
    }
    if (waitHandler_) {
        waitHandler_();
        if (queue_.HasPending(*this)) return;
    }
    if (const auto next = queue_.Timers().NextDeadline()) {
        now_ = std::max<std::uint64_t>(now_, *next);
        ++wakeUps_;
        return;
    }
    throw HeadlessStall(openBoxes_.empty()
                            ? "the program waits for input that no test will send"
                            : "the program waits for input that no test will send, with a "
                              "message box open");
}

void HeadlessPlatform::Enqueue(const Message& message) { queue_.Post(message); }

void HeadlessPlatform::PostQuitMessage(int code) { queue_.PostQuit(code); }

bool HeadlessPlatform::DispatchToWindow(const Message& message) {
    const WindowRecord* record = Find(message.Window);
    if (record == nullptr || record->Handler == nullptr) return false;
    return record->Handler->HandleMessage(message);
}

void HeadlessPlatform::ProcessPending() {
    Message message;
    while (!queue_.OnlyQuitPosted() && PeekNextMessage(message)) DispatchToWindow(message);
}

// --- Timers and the clock ---

bool HeadlessPlatform::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    if (Find(window) == nullptr) return false;
    return queue_.Timers().Set(window, id, milliseconds, queue_.Now());
}

void HeadlessPlatform::KillTimer(WindowId window, std::uint32_t id) {
    queue_.Timers().Kill(window, id);
}

std::uint64_t HeadlessPlatform::Now() const { return now_; }

void HeadlessPlatform::AdvanceTime(std::uint32_t milliseconds) {
    const std::uint64_t target = now_ + milliseconds;
    ProcessPending();
    while (!queue_.QuitPosted()) {
        const auto next = queue_.Timers().NextDeadline();
        if (!next || static_cast<std::uint64_t>(*next) > target) break;
        now_ = std::max<std::uint64_t>(now_, *next);
        ProcessPending();
    }
    now_ = std::max(now_, target);
}

void HeadlessPlatform::SetTimerLimit(std::size_t limit) { queue_.Timers().SetLimit(limit); }

std::size_t HeadlessPlatform::ActiveTimerCount() const { return queue_.Timers().Count(); }

void HeadlessPlatform::SetWaitHandler(std::function<void()> handler) {
    waitHandler_ = std::move(handler);
}

int HeadlessPlatform::WaitCount() const { return waits_; }

int HeadlessPlatform::WakeUpCount() const { return wakeUps_; }

// --- Capture, beep, clipboard ---

void HeadlessPlatform::SetCapture(WindowId window) {
    if (Find(window) == nullptr || capture_ == window) return;
    const WindowId previous = std::exchange(capture_, window);
    PostTo(previous, MessageKind::CaptureLost);
}

void HeadlessPlatform::ReleaseCapture() { capture_ = kNoWindow; }

WindowId HeadlessPlatform::Capture() const { return capture_; }

void HeadlessPlatform::Beep() { ++beeps_; }

void HeadlessPlatform::SetClipboardText(std::string_view utf8) { clipboard_ = std::string(utf8); }

std::string HeadlessPlatform::ClipboardText() { return clipboard_; }

int HeadlessPlatform::BeepCount() const { return beeps_; }

void HeadlessPlatform::ExposeAccessibility(WindowId window, AccessibleNode* root) {
    accessibility_.Expose(window, root);
}

void HeadlessPlatform::RaiseAccessibilityEvent(const AccessibilityEvent& event) {
    accessibility_.Record(event);
}

// --- Message boxes ---

void HeadlessPlatform::ShowMessageBox(WindowId owner, std::string_view caption,
                                      std::string_view text) {
    boxes_.push_back({owner, std::string(caption), std::string(text), owner == kNoWindow, {}, {}});
    openBoxes_.push_back({boxes_.size() - 1, false});
    struct Close {
        std::vector<OpenBoxState>& open;
        ~Close() { open.pop_back(); }
    } close{openBoxes_};
    OwnMessageBox::Run(*this, owner, caption, text);
}

void HeadlessPlatform::SetMessageBoxPolicy(MessageBoxPolicy policy) { boxPolicy_ = policy; }

void HeadlessPlatform::SetMessageBoxHandler(std::function<void(WindowId)> handler) {
    boxHandler_ = std::move(handler);
}

const std::vector<RecordedBox>& HeadlessPlatform::Boxes() const { return boxes_; }

WindowId HeadlessPlatform::OpenBox() const {
    return openBoxes_.empty() ? kNoWindow : boxes_[openBoxes_.back().Record].Window;
}

// --- Drawing facts ---

Canvas& HeadlessPlatform::MeasuringCanvas() { return *measureCanvas_; }

void HeadlessPlatform::UseFonts(HeadlessFonts& fonts) {
    fonts_ = &fonts;
    measurePixels_.EndPaint();
    measureCanvas_ = &measurePixels_.BeginPaint(fonts, {0, 0, 1, 1});
}

Color HeadlessPlatform::SystemColor(SysColor color) const { return ClassicSystemColor(color); }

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
    return Platform::FindNamedResource(name);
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

// --- Input ---

void HeadlessPlatform::PostMouse(MessageKind kind, WindowId window, Point pos, MouseButton button,
                                 int clicks, unsigned modifiers) {
    Message message;
    message.Kind = kind;
    message.Window = window;
    message.Pos = pos;
    message.Button = button;
    message.Clicks = clicks;
    message.Modifiers = modifiers;
    PostToQueue(message);
}

void HeadlessPlatform::MouseDown(WindowId window, Point pos, MouseButton button, bool doubleClick,
                                 unsigned modifiers) {
    PostMouse(MessageKind::MouseDown, window, pos, button, doubleClick ? 2 : 1, modifiers);
}

void HeadlessPlatform::MouseUp(WindowId window, Point pos, MouseButton button, unsigned modifiers) {
    PostMouse(MessageKind::MouseUp, window, pos, button, 1, modifiers);
}

void HeadlessPlatform::MouseMove(WindowId window, Point pos, unsigned modifiers) {
    PostMouse(MessageKind::MouseMove, window, pos, MouseButton::None, 1, modifiers);
}

void HeadlessPlatform::Click(WindowId window, Point pos, MouseButton button, bool doubleClick,
                             unsigned modifiers) {
    MouseDown(window, pos, button, doubleClick, modifiers);
    MouseUp(window, pos, button, modifiers);
}

void HeadlessPlatform::Wheel(WindowId window, Point pos, int delta) {
    Message message;
    message.Kind = MessageKind::MouseWheel;
    message.Window = window;
    message.Pos = pos;
    message.WheelDelta = delta;
    PostToQueue(message);
}

void HeadlessPlatform::PostKey(MessageKind kind, Key key, unsigned modifiers) {
    Message message;
    message.Kind = kind;
    message.Window = active_;
    message.KeyCode = key;
    message.Modifiers = modifiers;
    PostToQueue(message);
}

void HeadlessPlatform::KeyDown(Key key, unsigned modifiers) {
    PostKey(MessageKind::KeyDown, key, modifiers);
}

void HeadlessPlatform::KeyUp(Key key, unsigned modifiers) {
    PostKey(MessageKind::KeyUp, key, modifiers);
}

void HeadlessPlatform::TypeChar(char32_t c) {
    Message message;
    message.Kind = MessageKind::Char;
    message.Window = active_;
    message.Char = c;
    PostToQueue(message);
}

void HeadlessPlatform::Press(Key key, unsigned modifiers) {
    KeyDown(key, modifiers);
    if (const auto c = CharOfKey(key, modifiers)) {
        Message message;
        message.Kind = MessageKind::Char;
        message.Window = active_;
        message.Char = *c;
        message.Modifiers = modifiers;
        PostToQueue(message);
    }
    KeyUp(key, modifiers);
}

// --- What the system tells ---

void HeadlessPlatform::ChangeSettings() {
    PostTo(roster_.Application(), MessageKind::SettingsChanged);
}

void HeadlessPlatform::EndSession() { EndSessionOf(*this, roster_.Application()); }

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

/*
 * Drives the headless platform as a test would: it posts mouse, key and system messages to the
 * loop, runs the queue on a simulated millisecond clock, and answers waits and message boxes. The
 * constructor makes it the platform's hooks and the destructor clears them. Input methods only
 * post messages; ProcessPending or the loop itself dispatches them. When the loop has nothing to
 * do it calls Idle, which answers an open box, runs the test's wait handler or moves the clock to
 * the next timer, and otherwise throws HeadlessStall.
 */
#include "platform/headless/HeadlessDriver.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/common/OwnMessageBox.h"
#include "platform/common/SessionEnd.h"

namespace spanly {
namespace {

// The character a US keyboard types for the key, if any; Alt combinations type none.
std::optional<char32_t> CharOfKey(Key key, unsigned modifiers) {
    if ((modifiers & kAlt) != 0) return std::nullopt;
    const bool ctrl = (modifiers & kCtrl) != 0;
    const bool shift = (modifiers & kShift) != 0;
    const auto code = static_cast<char32_t>(key);
    switch (key) {
        case Key::Return:
            // Ctrl+Return types a line feed and plain Return a carriage return; Ctrl+Back types
            // DEL (127) and plain Back a backspace (8).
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
        // Ctrl+letter gives the control code, so Ctrl+C is 'C' - 'A' + 1 = 3. Letter keys use
        // uppercase codes, so an unshifted letter is lowered.
        if (ctrl) return code - 'A' + 1;
        return shift ? code : code - 'A' + 'a';
    }
    if (code >= '0' && code <= '9' && !ctrl) {
        constexpr std::u32string_view kShifted = U")!@#$%^&*(";
        // Shifted digits give the US top-row symbols: Shift+2 picks index 2, '@'. Ctrl+digit falls
        // through and types nothing.
        return shift ? kShifted[code - '0'] : code;
    }
    return std::nullopt;
}

}  // namespace

HeadlessDriver::HeadlessDriver(HeadlessPlatform& platform) : platform_(platform) {
    platform_.SetHooks(this);
}

HeadlessDriver::~HeadlessDriver() { platform_.SetHooks(nullptr); }

// --- Input ---

void HeadlessDriver::PostMouse(WindowId window, MessageKind kind, Point pos, MouseButton button,
                               int clicks, unsigned modifiers) {
    Message message = Message::For(window, kind);
    message.Pos = pos;
    message.Button = button;
    message.Clicks = clicks;
    message.Modifiers = modifiers;
    platform_.Loop().PostToQueue(message);
}

void HeadlessDriver::MouseDown(WindowId window, Point pos, MouseButton button, bool doubleClick,
                               unsigned modifiers) {
    // A double click is only a click count of 2 on this one press.
    PostMouse(window, MessageKind::MouseDown, pos, button, doubleClick ? 2 : 1, modifiers);
}

void HeadlessDriver::MouseUp(WindowId window, Point pos, MouseButton button, unsigned modifiers) {
    PostMouse(window, MessageKind::MouseUp, pos, button, 1, modifiers);
}

void HeadlessDriver::MouseMove(WindowId window, Point pos, unsigned modifiers) {
    PostMouse(window, MessageKind::MouseMove, pos, MouseButton::None, 1, modifiers);
}

void HeadlessDriver::Click(WindowId window, Point pos, MouseButton button, bool doubleClick,
                           unsigned modifiers) {
    MouseDown(window, pos, button, doubleClick, modifiers);
    MouseUp(window, pos, button, modifiers);
}

void HeadlessDriver::Wheel(WindowId window, Point pos, int delta) {
    Message message = Message::For(window, MessageKind::MouseWheel);
    message.Pos = pos;
    message.WheelDelta = delta;
    platform_.Loop().PostToQueue(message);
}

void HeadlessDriver::PostKey(MessageKind kind, Key key, unsigned modifiers) {
    // Keys go to the window that is active when they are posted, not when they are dispatched.
    Message message = Message::For(platform_.Windows().ActiveWindow(), kind);
    message.KeyCode = key;
    message.Modifiers = modifiers;
    platform_.Loop().PostToQueue(message);
}

void HeadlessDriver::PostChar(char32_t c, unsigned modifiers) {
    Message message = Message::For(platform_.Windows().ActiveWindow(), MessageKind::Char);
    message.Char = c;
    message.Modifiers = modifiers;
    platform_.Loop().PostToQueue(message);
}

void HeadlessDriver::KeyDown(Key key, unsigned modifiers) {
    PostKey(MessageKind::KeyDown, key, modifiers);
}

void HeadlessDriver::KeyUp(Key key, unsigned modifiers) {
    PostKey(MessageKind::KeyUp, key, modifiers);
}

void HeadlessDriver::TypeChar(char32_t c) { PostChar(c, kNoModifier); }

void HeadlessDriver::Press(Key key, unsigned modifiers) {
    KeyDown(key, modifiers);
    // Down, then the typed character if the key makes one, then up: the order a keyboard delivers
    // them.
    if (const auto c = CharOfKey(key, modifiers)) PostChar(*c, modifiers);
    KeyUp(key, modifiers);
}

// --- What the system tells ---

WindowId HeadlessDriver::ApplicationWindow() const {
    for (const WindowInfo& window : platform_.Windows().All()) {
        if (window.Kind == WindowKind::Application) return window.Id;
    }
    return kNoWindow;
}

void HeadlessDriver::ChangeSettings() {
    const WindowId application = ApplicationWindow();
    // Without an application window nothing is posted.
    if (application == kNoWindow) return;
    platform_.Loop().PostToQueue(Message::For(application, MessageKind::SettingsChanged));
}

void HeadlessDriver::EndSession() { EndSessionOf(platform_.Loop(), ApplicationWindow()); }

// --- The clock ---

void HeadlessDriver::AdvanceTime(std::uint32_t milliseconds) {
    // With now_ at 100, advancing 50 gives a target of 150. A timer due at 120 moves the clock to
    // 120 and its messages run, and at the end the clock reads 150.
    const std::uint64_t target = now_ + milliseconds;
    bool running = ProcessPending();
    while (running) {
        const auto next = platform_.Loop().Queue().Timers().NextDeadline();
        // Deadlines after the target stay for a later advance.
        if (!next || static_cast<std::uint64_t>(*next) > target) break;
        // max keeps the clock from going back when a deadline is already overdue.
        now_ = std::max<std::uint64_t>(now_, *next);
        running = ProcessPending();
    }
    // Even when a Quit stopped the processing early, the clock still reaches the target.
    now_ = std::max(now_, target);
}

bool HeadlessDriver::ProcessPending() {
    Message message;
    while (platform_.Loop().PeekNextMessage(message)) {
        // Quit is posted back to the loop rather than dispatched, so the loop's own run sees it
        // and ends; returning false stops AdvanceTime.
        if (message.Kind == MessageKind::Quit) {
            platform_.Loop().PostQuitMessage(message.Code);
            return false;
        }
        platform_.Loop().DispatchToWindow(message);
    }
    return true;
}

// --- Waiting ---

void HeadlessDriver::SetWaitHandler(std::function<void()> handler) {
    waitHandler_ = std::move(handler);
}

// Called when the loop would block. An open box is tried first, then the test's handler, and each
// returns as soon as input is pending. Failing those, the clock jumps to the next timer deadline,
// counted in wakeUps_. With no timer either the program would wait for ever, so it throws.
void HeadlessDriver::Idle() {
    ++waits_;
    if (!openBoxes_.empty() && AnswerBox()) return;
    if (waitHandler_) {
        waitHandler_();
        if (platform_.Loop().Queue().HasPending(platform_.Windows())) return;
    }
    if (const auto next = platform_.Loop().Queue().Timers().NextDeadline()) {
        now_ = std::max<std::uint64_t>(now_, *next);
        ++wakeUps_;
        return;
    }
    throw HeadlessStall(openBoxes_.empty()
                            ? "the program waits for input that no test will send"
                            : "the program waits for input that no test will send, with a "
                              "message box open");
}

// --- Message boxes ---

void HeadlessDriver::BoxOpened(WindowId owner, std::string_view caption, std::string_view text) {
    // The box's window and its disabled windows start empty; AnswerBox and BoxClosed fill them in
    // later.
    boxes_.push_back({owner, std::string(caption), std::string(text), owner == kNoWindow, {}, {}});
    openBoxes_.push_back({boxes_.size() - 1});
}

void HeadlessDriver::BoxClosed() {
    // The desktop calls this before it pops its own entry, so OpenBox still names the closing box.
    boxes_[openBoxes_.back().Record].Window = platform_.Desktop().OpenBox();
    openBoxes_.pop_back();
}

void HeadlessDriver::SetMessageBoxHandler(std::function<void(WindowId)> handler) {
    boxHandler_ = std::move(handler);
}

bool HeadlessDriver::AnswerBox() {
    // By index: the handler may open another box over this one.
    const std::size_t open = openBoxes_.size() - 1;
    const WindowId box = platform_.Desktop().OpenBox();
    // The first answer records which other top-level windows the box left disabled and tells the
    // handler; if the handler posted input, the loop runs it before any policy input.
    if (!openBoxes_[open].Announced) {
        openBoxes_[open].Announced = true;
        std::vector<WindowId> disabled;
        for (const WindowId window : platform_.Windows().TopLevelWindows()) {
            if (window != box && !platform_.Windows().IsWindowEnabled(window))
                disabled.push_back(window);
        }
        boxes_[openBoxes_[open].Record].DisabledWindows = std::move(disabled);
        if (boxHandler_) boxHandler_(box);
        if (platform_.Loop().Queue().HasPending(platform_.Windows())) return true;
    }
    // Manual leaves the box to the handler; false lets Idle go on to the wait handler and timers.
    if (boxPolicy_ == MessageBoxPolicy::Manual) return false;
    // A box that the policy's input does not close would wait for ever.
    if (++openBoxes_[open].Closings > 2) {
        throw HeadlessStall("the message box does not close on its policy's input");
    }
    if (boxPolicy_ == MessageBoxPolicy::AutoOk) {
        Message enter = Message::For(box, MessageKind::KeyDown);
        enter.KeyCode = Key::Return;
        platform_.Loop().PostToQueue(enter);
    } else {
        const Rect ok = OwnMessageBox::OkButton(platform_.Windows().ClientSize(box));
        // Clicks the middle of the OK button: a button from (100, 60) to (180, 84) is clicked at
        // (140, 72).
        Click(box, {(ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2});
    }
    return true;
}

}  // namespace spanly

// What a test does to the headless platform in place of a user and the passing of time: input
// posted as a user would give it, a virtual clock that moves only when the test advances it or
// the program waits for a timer, the test's answer when the program waits with nothing to do,
// the policy that closes message boxes, and a record of the boxes and beeps.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"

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
    WindowId Window = kNoWindow;  // the box's own window, taken as it closes
};

class HeadlessDriver final : private HeadlessHooks {
  public:
    // Drives the platform until the driver goes.
    explicit HeadlessDriver(HeadlessPlatform& platform);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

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
    std::uint64_t Now() const override { return now_; }
    // Moves the clock forward, stopping at every timer deadline on the way to fire the timers
    // due and handle every message that follows, so handlers see the clock step by step.
    void AdvanceTime(std::uint32_t milliseconds);
    // Takes and dispatches messages until none is left; does not wait and leaves a quit message
    // for the program's own loop. False when it left one.
    bool ProcessPending();

    // Waiting: the handler runs when the program waits with nothing to do; it may post input or
    // advance the clock. If it leaves nothing to do, the clock jumps to the next timer (a
    // wake-up); with no timer either, the wait throws HeadlessStall.
    void SetWaitHandler(std::function<void()> handler);
    // The waits with nothing to do, and those of them that the clock ended.
    int WaitCount() const { return waits_; }
    int WakeUpCount() const { return wakeUps_; }

    // Message boxes: every box shown, in order; the policy that closes them; a handler called
    // once for each box when it is open, painted and idle, before the policy acts (it may
    // change the policy for that box).
    void SetMessageBoxPolicy(MessageBoxPolicy policy) { boxPolicy_ = policy; }
    MessageBoxPolicy BoxPolicy() const { return boxPolicy_; }
    void SetMessageBoxHandler(std::function<void(WindowId box)> handler);
    const std::vector<RecordedBox>& Boxes() const { return boxes_; }

    int BeepCount() const { return beeps_; }

  private:
    struct OpenBoxState {
        std::size_t Record = 0;  // index into boxes_
        bool Announced = false;
        int Closings = 0;  // the policy's attempts to close it
    };

    // HeadlessHooks.
    void Idle() override;
    void BoxOpened(WindowId owner, std::string_view caption, std::string_view text) override;
    void BoxClosed() override;
    void Beeped() override { ++beeps_; }

    // Shows the innermost open box to its handler the first time it is idle, then gives it the
    // policy's input; false when that left nothing to do.
    bool AnswerBox();
    void PostMouse(WindowId window, MessageKind kind, Point pos, MouseButton button, int clicks,
                   unsigned modifiers);
    void PostKey(MessageKind kind, Key key, unsigned modifiers);
    void PostChar(char32_t c, unsigned modifiers);
    WindowId ApplicationWindow() const;

    HeadlessPlatform& platform_;
    std::uint64_t now_ = 0;

    std::function<void()> waitHandler_;
    int waits_ = 0;
    int wakeUps_ = 0;

    MessageBoxPolicy boxPolicy_ = MessageBoxPolicy::AutoOk;
    std::function<void(WindowId)> boxHandler_;
    std::vector<RecordedBox> boxes_;
    std::vector<OpenBoxState> openBoxes_;

    int beeps_ = 0;
};

}  // namespace spanly

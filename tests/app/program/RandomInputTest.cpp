// The real program under a long run of seeded random input: clicks and drags anywhere in the
// window and in the open month lists, keys, the wheel, step buttons held and released, and time
// passing. One message at a time; after each one is handled the two calendars must hold valid
// dates and the labels must show the count of those dates. Every box that opens is answered.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "core/CalendarRules.h"
#include "core/DayWeekCount.h"

using namespace spanly;

namespace {

// The chain of steps stops once this many messages have gone in. Each action adds at most one
// message, so a run with no breach ends with exactly this count.
constexpr int kMessages = 20000;
// With a fixed seed every run draws the same choices. The failure report prints the seed so the
// run can be repeated.
constexpr std::uint32_t kSeed = 20000125;
// Only this many recent notes are kept for the failure report; older ones are dropped from the
// front.
constexpr std::size_t kRecentKept = 16;

// The day is bounded by MonthLength for that year and month, so 29 February passes only in a year
// where MonthLength gives 29.
bool IsValidDate(const YearMonthDay& date) {
    return date.Year >= 1 && date.Year <= 9999 && date.Month >= 1 && date.Month <= 12 &&
           date.Day >= 1 && date.Day <= MonthLength(date.Year, date.Month);
}

// Month initials, for choosing by the first letter.
constexpr char32_t kInitials[] = {U'я', U'ф', U'м', U'а', U'и', U'с', U'о', U'н', U'д'};

// Gestures are built as a queue of actions, and Step runs one action per scheduled turn. This lets
// the program handle each message, and be checked, before the next one is posted.
class RandomInput : public ScriptedRun {
  protected:
    // One step: check what the last message left, then post the next message (or let time
    // pass), and schedule the step again until enough messages went in.
    void Step() {
        // This checks what the previous action left. On a breach no further step is scheduled, so
        // the chain ends at the first failure.
        if (!CheckInvariants()) return;
        // The gesture is queued whole, but its points are computed late: each where() runs only
        // when its action runs, so it sees the layout at that moment.
        if (gesture_.empty()) NewGesture();
        auto action = std::move(gesture_.front());
        gesture_.pop_front();
        action();
        if (messages_ < kMessages) {
            Then([this] { Step(); });
        } else {
            // One extra turn after the last message checks its effect and records what is shown,
            // for the closing printout.
            Then([this] {
                if (!CheckInvariants()) return;
                std::ostringstream last;
                last << Shown::Now();
                finalState_ = last.str();
            });
        }
    }

    // The range includes both ends. Every call draws from the one shared rng_, so adding, removing
    // or reordering a draw changes every later choice for the same seed.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // Draws 0 to 29 of the 100 possible values give true for Chance(30).
    bool Chance(int percent) { return Uniform(0, 99) < percent; }

    // Gives the dropped list of the first combo box that is dropped down, or nullptr when neither
    // is.
    const TPopupList* OpenList() const {
        for (const TComboBox* box : {Form1->ComboBox1, Form1->ComboBox2}) {
            if (box->DroppedDown()) return &box->DropDownList();
        }
        return nullptr;
    }

    // Anywhere in the client area, or often at a place where something happens.
    Point SomePoint() {
        const TForm1& form = *Form1;
        // Out of six draws: two aim at a calendar cell, one at a combo box, one at a step button,
        // and two at any point.
        switch (Uniform(0, 5)) {
            case 0:
            case 1: {
                const TCalendar& calendar = Chance(50) ? *form.Calendar1 : *form.Calendar2;
                const Rect cell = BoundsOnForm(
                    calendar, calendar.CellGeometry().CellRect({Uniform(0, 6), Uniform(0, 6)}));
                // Both edges of the cell rect can be hit, because Uniform includes the Right and
                // Bottom values.
                return {Uniform(cell.Left, cell.Right), Uniform(cell.Top, cell.Bottom)};
            }
            case 2: {
                const TComboBox& box = Chance(50) ? *form.ComboBox1 : *form.ComboBox2;
                return Centre(BoundsOnForm(box, Chance(50) ? box.ButtonRect() : box.TextRect()));
            }
            case 3:
                return StepButtonCentre(Chance(50) ? *form.SpinEdit1 : *form.SpinEdit2, Chance(50));
            default:
                // The point stays inside the client area, from 0 to width-1 and 0 to height-1.
                return {Uniform(0, form.ClientWidth() - 1), Uniform(0, form.ClientHeight() - 1)};
        }
    }

    MouseButton SomeButton() {
        // A draw of 0 gives Right and 1 gives Middle, one chance in 20 each. Draws 2 to 19 give
        // Left, 18 in 20.
        const int r = Uniform(0, 19);
        return r == 0 ? MouseButton::Right : r == 1 ? MouseButton::Middle : MouseButton::Left;
    }

    unsigned SomeModifiers() {
        // Modifiers are never combined. Each of Shift, Ctrl and Alt comes up one time in ten, and
        // no modifier seven times in ten.
        switch (Uniform(0, 9)) {
            case 0:
                return kShift;
            case 1:
                return kCtrl;
            case 2:
                return kAlt;
            default:
                return kNoModifier;
        }
    }

    // Each of these adds one message (or one passage of time) to the gesture under way.
    void Down(std::function<Point()> where, MouseButton button, bool doubleClick = false) {
        gesture_.push_back([this, where, button, doubleClick] {
            const Point at = where();
            Note("down", at);
            // held_ records what the run has sent, not what the program reports. The invariants
            // that apply "with no button held" rest on this record.
            held_.insert(button);
            driver.MouseDown(MainWindow(), at, button, doubleClick);
            ++messages_;
        });
    }
    void Up(std::function<Point()> where, MouseButton button) {
        gesture_.push_back([this, where, button] {
            const Point at = where();
            Note("up", at);
            held_.erase(button);
            driver.MouseUp(MainWindow(), at, button);
            ++messages_;
        });
    }
    void Move(std::function<Point()> where) {
        gesture_.push_back([this, where] {
            const Point at = where();
            Note("move", at);
            driver.MouseMove(MainWindow(), at);
            ++messages_;
        });
    }
    // In the open list's own window; in the main window when no list is open any more.
    void InList(MessageKind kind) {
        gesture_.push_back([this, kind] {
            const TPopupList* list = OpenList();
            // An earlier action may have closed the list. The action then falls back to a move in
            // the main window, which still counts as one message.
            if (list == nullptr) {
                driver.MouseMove(MainWindow(), SomePoint());
                Note("move, the list gone", {});
            } else {
                const Rect item = list->ItemRect(Uniform(0, list->RowCount() - 1));
                // x ranges from two pixels left of the item to one pixel right of it, so points
                // just outside the item's edges are sent too.
                const Point at{Uniform(item.Left - 2, item.Right + 1),
                               Uniform(item.Top, item.Bottom - 1)};
                // The message is built for the list's own handle and posted straight into the
                // loop's queue, instead of going through the driver's main-window calls.
                Message message = Message::For(list->Handle(), kind);
                message.Pos = at;
                message.Button = MouseButton::Left;
                if (kind == MessageKind::MouseDown) held_.insert(MouseButton::Left);
                if (kind == MessageKind::MouseUp) held_.erase(MouseButton::Left);
                platform.Loop().PostToQueue(message);
                Note(kind == MessageKind::MouseDown ? "list down"
                     : kind == MessageKind::MouseUp ? "list up"
                                                    : "list move",
                     at);
            }
            ++messages_;
        });
    }
    // Key down, the optional char and key up are three separate actions, so the invariants are
    // checked between them. A ch of 0 means no char message is sent.
    void Keystroke(spanly::Key key, unsigned modifiers, char32_t ch) {
        gesture_.push_back([this, key, modifiers] {
            Note("key down " + std::to_string(static_cast<int>(key)) + " mod " +
                 std::to_string(modifiers));
            driver.KeyDown(key, modifiers);
            ++messages_;
        });
        if (ch != 0) {
            gesture_.push_back([this, ch] {
                Note("char " + std::to_string(static_cast<std::uint32_t>(ch)));
                driver.TypeChar(ch);
                ++messages_;
            });
        }
        gesture_.push_back([this, key, modifiers] {
            Note("key up " + std::to_string(static_cast<int>(key)));
            driver.KeyUp(key, modifiers);
            ++messages_;
        });
    }
    void Wheel(std::function<Point()> where, int delta) {
        gesture_.push_back([this, where, delta] {
            const Point at = where();
            Note("wheel " + std::to_string(delta), at);
            driver.Wheel(MainWindow(), at, delta);
            ++messages_;
        });
    }
    void PassTime() {
        // Passing time adds no message to the count. When a timer is pending the run sleeps until
        // it fires, so repeat and drag ticks happen; otherwise 1 to 700 ms pass.
        gesture_.push_back([this] {
            if (platform.Loop().Queue().Timers().Count() > 0) {
                Note("sleep to the next timer");
                SleepUntilNextTimer();
            } else {
                const int ms = Uniform(1, 700);
                Note("time " + std::to_string(ms));
                driver.AdvanceTime(static_cast<std::uint32_t>(ms));
            }
        });
    }

    void NewGesture() {
        const std::function<Point()> anywhere = [this] { return SomePoint(); };
        // While a list is open, 60 of 100 gestures aim at it. Draws 0 to 2 click an item, with a
        // move in between three times in ten.
        if (OpenList() != nullptr && Chance(60)) {
            // Pick from the open list, move over it, or close it.
            switch (Uniform(0, 5)) {
                case 0:
                case 1:
                case 2:
                    InList(MessageKind::MouseDown);
                    if (Chance(30)) InList(MessageKind::MouseMove);
                    InList(MessageKind::MouseUp);
                    return;
                case 3:
                    InList(MessageKind::MouseMove);
                    return;
                case 4: {
                    const Point at = SomePoint();
                    // The point is captured by value, so press and release land on the same spot.
                    // The anywhere function instead draws a new point each time it is called.
                    Down([at] { return at; }, MouseButton::Left);
                    Up([at] { return at; }, MouseButton::Left);
                    return;
                }
                default:
                    return KeyGesture();
            }
        }
        // Out of twenty draws: 4 clicks, 2 drags, 2 held step buttons, 1 wheel, 1 move, 1 passage
        // of time, and 9 keystrokes.
        switch (Uniform(0, 19)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const Point at = SomePoint();
                const MouseButton button = SomeButton();
                // One click in ten sends its press as a double click.
                Down([at] { return at; }, button, Chance(10));
                Up([at] { return at; }, button);
                return;
            }
            case 4:
            case 5: {
                // A drag, with time passing on the way.
                Down(anywhere, MouseButton::Left);
                for (int i = Uniform(1, 6); i > 0; --i) {
                    Move(anywhere);
                    if (Chance(40)) PassTime();
                }
                Up(anywhere, MouseButton::Left);
                return;
            }
            case 6:
            case 7: {
                // A step button held: its repeat ticks, the pointer off the button and back.
                const bool first = Chance(50);
                const bool up = Chance(65);
                // The lambda reads Form1 each time it runs, so it finds the step button where it
                // is at that moment.
                const std::function<Point()> button = [first, up] {
                    return StepButtonCentre(first ? *Form1->SpinEdit1 : *Form1->SpinEdit2, up);
                };
                Down(button, MouseButton::Left);
                // There are zero to eight ticks. With zero, the release follows the press at once.
                for (int i = Uniform(0, 8); i > 0; --i) {
                    if (Chance(15)) Move(Chance(50) ? button : anywhere);
                    PassTime();
                }
                // One release in five lands anywhere, so often off the button it was pressed on.
                Up(Chance(80) ? button : anywhere, MouseButton::Left);
                return;
            }
            case 8:
                // Four wheel turns in five are one whole notch up or down. The rest are any value
                // from -300 to 300, including 0 and partial notches.
                Wheel(anywhere, Chance(80) ? (Chance(50) ? 120 : -120) : Uniform(-300, 300));
                return;
            case 9:
                Move(anywhere);
                return;
            case 10:
                PassTime();
                return;
            default:
                return KeyGesture();
        }
    }

    void KeyGesture() {
        static constexpr spanly::Key kKeys[] = {
            Key::Left, Key::Right, Key::Up,     Key::Down,   Key::Prior,  Key::Next,
            Key::Home, Key::End,   Key::Tab,    Key::Delete, Key::Return, Key::Escape,
            Key::F4,   Key::Back,  Key::Space,  Key::Insert, Key::A,      Key::C,
            Key::V,    Key::X,     Key::Digit0, Key::Z};
        const spanly::Key key = kKeys[Uniform(0, std::size(kKeys) - 1)];
        unsigned modifiers = SomeModifiers();
        // One Down key in five has its modifiers replaced by Alt alone.
        if (key == Key::Down && Chance(20)) modifiers = kAlt;
        char32_t ch = 0;
        const bool letter = key >= Key::A && key <= Key::Z;
        if (letter && (modifiers & kCtrl) != 0) {
            // Ctrl with a letter gives a control character: the key's distance from 'A' plus one,
            // so a key valued 'C' gives 3.
            ch = static_cast<char32_t>(static_cast<int>(key) - 'A' + 1);
        } else if (letter) {
            // Half the time the char is a month initial rather than the key's own lower-case
            // letter, where a key valued 'C' gives 'c'.
            ch = Chance(50) ? kInitials[Uniform(0, std::size(kInitials) - 1)]
                            : static_cast<char32_t>(static_cast<int>(key) - 'A' + 'a');
        } else if (key == Key::Digit0) {
            // Any digit from 0 to 9 is typed, whatever digit key was pressed.
            ch = static_cast<char32_t>(U'0' + Uniform(0, 9));
        } else if (key == Key::Back || key == Key::Return || key == Key::Escape ||
                   key == Key::Space) {
            // These four keys send their own key value as the char.
            ch = static_cast<char32_t>(key);
        }
        // Alt drops the char, so only key down and key up are sent.
        if ((modifiers & kAlt) != 0) ch = 0;
        Keystroke(key, modifiers, ch);
    }

    void Note(std::string what, Point at) {
        Note(what + " at " + std::to_string(at.X) + ", " + std::to_string(at.Y));
    }
    void Note(std::string what) {
        // Each note is prefixed with the message count at the time it is made. A mouse action
        // notes before incrementing, so its number is the count before that message.
        recent_.push_back(std::to_string(messages_) + ": " + std::move(what));
        if (recent_.size() > kRecentKept) recent_.pop_front();
    }

    // What must hold after every message; on the first breach the run stops with the story.
    bool CheckInvariants() {
        // Every breach found is written into one report, not only the first.
        std::ostringstream broken;
        const YearMonthDay first = DateOf(*Form1->Calendar1);
        const YearMonthDay second = DateOf(*Form1->Calendar2);
        if (!IsValidDate(first) || !IsValidDate(second)) {
            broken << "a calendar holds no valid date: " << first << ", " << second << "; ";
        } else {
            // The labels are compared with the texts from CountDaysAndWeeks only when both dates
            // are valid.
            const DayWeekCount count = CountDaysAndWeeks(first, second);
            if (Form1->Label1->Caption() != count.DayText ||
                Form1->Label4->Caption() != count.WeekText) {
                broken << "the labels show \"" << Form1->Label1->Caption() << "\" \""
                       << Form1->Label4->Caption() << "\" for " << first << " and " << second
                       << "; ";
            }
        }
        // Nothing can be typed or pasted into the year fields; Delete only shortens them.
        for (const TSpinEdit* field : {Form1->SpinEdit1, Form1->SpinEdit2}) {
            const std::string& text = field->Text();
            // "10000" fails for length and "-1" fails for its sign; an empty field passes.
            if (text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
                broken << field->Name() << " holds \"" << text << "\"; ";
            }
        }
        const std::vector<const TControl*> focusable = {Form1->Calendar1, Form1->Calendar2,
                                                        Form1->ComboBox1, Form1->ComboBox2,
                                                        Form1->SpinEdit1, Form1->SpinEdit2};
        if (std::find(focusable.begin(), focusable.end(), Form1->ActiveControl()) ==
            focusable.end()) {
            broken << "the focus is on none of the six controls; ";
        }
        // The client area must stay exactly 336 by 369.
        if (!(platform.Windows().Info(MainWindow()).ClientSize == Size{336, 369})) {
            broken << "the window changed its size; ";
        }
        if (platform.Desktop().OpenBox() != kNoWindow) broken << "a box is still open";
        // No mouse action outlives the buttons: with none held, no control has the mouse (an
        // open list may keep it, to close on a press outside), and no repeat or drag timer
        // runs.
        if (held_.empty()) {
            const TPopupList* list = OpenList();
            if (Form1->CaptureControl() != nullptr) {
                broken << Form1->CaptureControl()->Name()
                       << " holds the mouse with no button held; ";
            }
            // Capture with no button held is allowed only on the open list's own window.
            if (platform.Windows().Capture() != kNoWindow &&
                (list == nullptr || platform.Windows().Capture() != list->Handle())) {
                broken << "window " << platform.Windows().Capture()
                       << " holds the mouse with no button held; ";
            }
            if (platform.Loop().Queue().Timers().Count() != 0)
                broken << "a timer runs with no button held; ";
        }
        if (!platform.Windows().Info(MainWindow()).Visible) broken << "the window is gone";
        if (broken.str().empty()) return true;
        std::string story;
        for (const std::string& line : recent_) story += "\n  " + line;
        // ADD_FAILURE records the failure without ending the test. Returning false is what stops
        // the chain of steps.
        ADD_FAILURE() << "seed " << kSeed << ", after message " << messages_ << ": " << broken.str()
                      << "; the last messages:" << story;
        return false;
    }

    // Seeded once. Every choice in the run is a draw from this engine, in order.
    std::mt19937 rng_{kSeed};
    // Holds the pending actions of the current gesture; it is refilled only once empty.
    std::deque<std::function<void()>> gesture_;
    std::deque<std::string> recent_;
    std::set<MouseButton> held_;  // the mouse buttons the run holds down
    // Counted per action that sends a message; PassTime adds nothing.
    int messages_ = 0;
    // Stays empty unless the final check passed.
    std::string finalState_;
};

TEST_F(RandomInput, TheCountsAlwaysFollowTheCalendarsAndNothingEscapes) {
    // The first step is scheduled here, and each step schedules the next one.
    Then([this] { Step(); });
    EXPECT_EQ(Run(), 0);
    // This fails if an invariant breach cut the chain short.
    EXPECT_GE(messages_, kMessages);
    // The only error the window can meet is a refused date, shown under the program's title.
    int refused = 0;
    // Every box that opened must be the refused-date error under the program's caption; refused
    // counts them.
    for (const RecordedBox& box : driver.Boxes()) {
        EXPECT_EQ(box.Caption, "spanly");
        EXPECT_EQ(box.Text, kDateError);
        ++refused;
    }
    // The summary printed to standard output gives the message count, refused dates, timer
    // wake-ups and the last shown state.
    std::cout << messages_ << " messages, " << refused << " refused dates, " << driver.WakeUpCount()
              << " timer wake-ups, final state " << finalState_ << "\n";
}

}  // namespace

/*
 * Runs the program's own entry with a script fed in through the headless driver's handlers.
 * Whenever the program waits idle, the wait handler checks what must hold once boxes have closed,
 * then runs one step and posts an empty message so the program waits again; with the script empty
 * it posts Close instead. The action helpers only queue steps, so they must be called before Run.
 * The geometry helpers turn control layout into points in the main window's client area.
 */
#include "ScriptedRun.h"

#include "app/Spanly.h"
#include "core/CalendarRules.h"
#include "toolkit/controls/TSpinButton.h"
#include "toolkit/controls/TTimerSpeedButton.h"

namespace spanly {

void ScriptedRun::Then(Step step) { script_.push_back(std::move(step)); }

void ScriptedRun::CheckWhileBoxOpen(WindowId box) {
    EXPECT_EQ(platform.Windows().Capture(), kNoWindow)
        << "the mouse is still captured under box " << driver.Boxes().size();
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u)
        << "a timer runs under box " << driver.Boxes().size();
    EXPECT_EQ(platform.Windows().ActiveWindow(), box);
    if (boxCheck_) boxCheck_();
    // Unless the steps close the boxes themselves, they are closed in turn by a click on OK and
    // by Enter, the two ways users close them.
    if (!stepsCloseBoxes_) {
        // With an odd count from Boxes() the policy is AutoClick, and with an even count it is
        // AutoOk, so successive boxes alternate between the two.
        driver.SetMessageBoxPolicy(driver.Boxes().size() % 2 == 1 ? MessageBoxPolicy::AutoClick
                                                                  : MessageBoxPolicy::AutoOk);
    }
}

void ScriptedRun::CheckAfterBoxes() {
    // Checks once per closed box: it returns while a box is still open and skips waits where no
    // box has closed since the last check.
    if (platform.Desktop().OpenBox() != kNoWindow || boxesChecked_ == driver.Boxes().size()) return;
    boxesChecked_ = driver.Boxes().size();
    EXPECT_EQ(platform.Windows().Capture(), kNoWindow) << "after box " << boxesChecked_;
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u) << "after box " << boxesChecked_;
    // The main window is checked only while the form still exists with a handle and is shown.
    if (Form1 != nullptr && Form1->HandleAllocated() && Form1->Visible()) {
        EXPECT_TRUE(platform.Windows().IsWindowEnabled(MainWindow()))
            << "after box " << boxesChecked_;
        EXPECT_EQ(platform.Windows().ActiveWindow(), MainWindow()) << "after box " << boxesChecked_;
    }
}

int ScriptedRun::Run() {
    // Read once at the start, so changing the policy after Run has begun does not hand box closing
    // back to the steps.
    stepsCloseBoxes_ = driver.BoxPolicy() == MessageBoxPolicy::Manual;
    driver.SetMessageBoxHandler([this](WindowId box) { CheckWhileBoxOpen(box); });
    driver.SetWaitHandler([this] {
        CheckAfterBoxes();
        if (script_.empty()) {
            platform.Loop().PostToQueue(Message::For(MainWindow(), MessageKind::Close));
            return;
        }
        Step step = std::move(script_.front());
        script_.pop_front();
        // Cleared before each step, so only a step that calls SleepUntilNextTimer lets the program
        // sleep.
        sleeping_ = false;
        try {
            // A throwing step fails the test, but the run goes on to the next wait. A fatal gtest
            // assertion inside a step returns only from that step.
            step();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "a step of the script failed: " << e.what();
        }
        // Something to handle, so that the program waits again for the next step; unless the
        // step lets the program sleep until its next timer.
        if (!sleeping_) platform.Loop().PostToQueue(Message::For(MainWindow(), MessageKind::None));
    });
    const int code = RunSpanly(platform);
    // Steps left over mean the program ended before reaching them.
    EXPECT_TRUE(script_.empty()) << script_.size() << " steps did not run";
    return code;
}

void ScriptedRun::Press(Key key, unsigned modifiers) {
    Then([this, key, modifiers] { driver.Press(key, modifiers); });
}

void ScriptedRun::PressTimes(int times, Key key, unsigned modifiers) {
    for (int i = 0; i < times; ++i) Press(key, modifiers);
}

void ScriptedRun::ClickAt(Point client) {
    Then([this, client] { driver.Click(MainWindow(), client); });
}

// Form1 and the member are read when the step runs, not when it is queued.
void ScriptedRun::ClickDay(Control<TCalendar> calendar, int day) {
    Then(
        [this, calendar, day] { driver.Click(MainWindow(), DayCentre(*(Form1->*calendar), day)); });
}

void ScriptedRun::ChooseWithMouse(Control<TComboBox> box, int index) {
    Then([this, box] {
        const TComboBox& combo = *(Form1->*box);
        driver.Click(MainWindow(), Centre(BoundsOnForm(combo, combo.TextRect())));
    });
    // This is a separate step, run at the next wait, so the list opened by the first click is
    // there to be clicked in.
    Then([this, box, index] {
        const TPopupList& list = (Form1->*box)->DropDownList();
        ASSERT_TRUE(list.IsOpen());
        driver.Click(list.Handle(), Centre(list.ItemRect(index)));
    });
}

void ScriptedRun::ClickStepButton(Control<TSpinEdit> field, bool up) {
    Then([this, field, up] { driver.Click(MainWindow(), StepButtonCentre(*(Form1->*field), up)); });
}

void ScriptedRun::HoldStepButton(Control<TSpinEdit> field, bool up, int ticks) {
    Then([this, field, up] {
        driver.MouseDown(MainWindow(), StepButtonCentre(*(Form1->*field), up));
    });
    for (int i = 0; i < ticks; ++i) LetTimePass();
    Then([this, field, up] {
        driver.MouseUp(MainWindow(), StepButtonCentre(*(Form1->*field), up));
    });
}

void ScriptedRun::LetTimePass() {
    Then([this] { SleepUntilNextTimer(); });
}

// Integer halves round down: {0, 0, 5, 5} gives 2, 2.
Point ScriptedRun::Centre(const Rect& r) {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

Rect ScriptedRun::BoundsOnForm(const TControl& control, const Rect& local) {
    return local.Offset(control.Left(), control.Top());
}

Point ScriptedRun::DayCentre(const TCalendar& calendar, int day) {
    // Where the day lies, worked out here from the weekday of the first rather than asked of
    // the calendar: day 1 in week row 1, in the column of its weekday.
    const YearMonthDay first{static_cast<std::uint16_t>(calendar.Year()),
                             static_cast<std::uint16_t>(calendar.Month()), 1};
    // The + 7 keeps the sum non-negative before % 7. With the first in column 3, day 10 gives i =
    // 12, which is column 5 in week row 2.
    const int firstColumn =
        (WeekdayOf(DateToDayNumber(first)) - 1 - calendar.StartOfWeek() + 7) % 7;
    const int i = firstColumn + day - 1;
    return Centre(BoundsOnForm(calendar, calendar.CellGeometry().CellRect({i % 7, 1 + i / 7})));
}

Point ScriptedRun::StepButtonCentre(const TSpinEdit& field, bool up) {
    const TSpinButton& buttons = field.Button();
    return Centre(
        BoundsOnForm(field, (up ? buttons.UpButton() : buttons.DownButton()).BoundsRect()));
}

}  // namespace spanly

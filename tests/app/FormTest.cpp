// The form's part in the error paths: a paint that fails, and controls that are disabled while
// the user works them.
#include "toolkit/TForm.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Exception.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/EmbeddedResources.h"
#include "tests/app/ErrorBox.h"
#include "toolkit/TControl.h"
#include "toolkit/controls/TCalendar.h"
#include "toolkit/controls/TComboBox.h"
#include "toolkit/controls/TSpinButton.h"
#include "toolkit/controls/TSpinEdit.h"
#include "toolkit/controls/TTimerSpeedButton.h"

using namespace spanly;

namespace {

// Fills itself with a colour; told to, its next paint fails half-way.
class TPaintProbe : public TControl {
  public:
    using TControl::TControl;
    spanly::Color Fill{200, 0, 0};
    bool FailNextPaint = false;
    // FillRect comes before the throw, so a failing paint still draws; std::exchange clears the
    // flag first, so only one paint fails.
    void Paint(Canvas& canvas) override {
        canvas.FillRect(ClientRect(), Fill);
        if (std::exchange(FailNextPaint, false)) throw Exception("the paint fails");
    }
};

// The integer middle of a rectangle: Left 330 and Right 350 give X 340.
Point Centre(const Rect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class FormTest : public ::testing::Test {
  protected:
    FormTest() {
        // Today is 25 January 2000, so the calendar shows January 2000, the month that
        // OnTheTwelfth relies on.
        platform.Facts().SetToday({2000, 1, 25});
        form.SetClientWidth(420);
        form.SetClientHeight(200);
        calendar = new TCalendar(&form);
        calendar->SetParent(&form);
        calendar->SetBounds(0, 0, 321, 145);
        combo = new TComboBox(&form);
        combo->SetParent(&form);
        combo->SetBounds(330, 0, 80, 21);
        combo->SetItems({"one", "two", "three"});
        combo->SetItemIndex(1);
        spin = new TSpinEdit(&form);
        spin->SetParent(&form);
        spin->SetBounds(330, 40, 57, 22);
        spin->SetMinValue(1900);
        spin->SetMaxValue(2500);
        spin->SetValue(2000);
        probe = new TPaintProbe(&form);
        probe->SetParent(&form);
        probe->SetBounds(330, 100, 20, 20);
        // Showing the form and processing the pending work makes the form's window exist before a
        // test acts.
        form.Show();
        driver.ProcessPending();
    }

    // What the three controls show, to see that input changed nothing.
    std::string State() const {
        return std::to_string(calendar->Day()) + " " + std::to_string(combo->ItemIndex()) + " " +
               spin->Text();
    }
    // The up button's bounds are in the spin edit's coordinates, so the spin edit's Left and Top
    // are added to give a point in the form's client area.
    Point OnSpinUp() const {
        const Rect r = spin->Button().UpButton().BoundsRect();
        return {spin->Left() + Centre(r).X, spin->Top() + Centre(r).Y};
    }
    // The middle of the calendar's cell for the 12th of January 2000.
    Point OnTheTwelfth() const {
        // The calendar sits at 0,0 of the form, so its own cell coordinates are already the
        // form's.
        return Centre(calendar->CellGeometry().CellRect(TCalendar::CellOfDay(6, 12)));
    }

    HeadlessPlatform platform{FindEmbeddedResource};
    HeadlessDriver driver{platform};
    // Declared before the form, the error box's application exists when the form is made and
    // outlives it.
    ErrorBox errorBox{platform, driver};
    TForm form{nullptr};
    TCalendar* calendar = nullptr;
    TComboBox* combo = nullptr;
    TSpinEdit* spin = nullptr;
    TPaintProbe* probe = nullptr;
};

}  // namespace

TEST_F(FormTest, APaintThatFailsIsShownAndTheNextPaintDrawsAgain) {
    probe->FailNextPaint = true;
    probe->Invalidate();
    driver.ProcessPending();
    EXPECT_EQ(errorBox.Texts(), std::vector<std::string>{"the paint fails."});
    // The paint that failed still ended, so the window paints again.
    probe->Fill = {0, 160, 0};
    probe->Invalidate();
    driver.ProcessPending();
    // The pixel at the probe's middle must show the new green fill, which proves that the next
    // paint ran.
    EXPECT_EQ(platform.Drawing().PixelAt(form.Handle(), Centre(probe->BoundsRect())), probe->Fill);
    EXPECT_EQ(errorBox.Texts().size(), 1u);
}

TEST_F(FormTest, DisablingAControlEndsItsMouseActionAndItsTimers) {
    struct Case {
        const char* name;
        TControl* control;
        std::vector<Point> press;  // the press, then the moves of the action
        std::size_t timers;        // that the action runs
    };
    // The calendar drag ends at 100,170, below the calendar's 145-pixel height and so outside its
    // week rows; the spin press starts the repeat timer; the combo click opens the list with the
    // mouse captured but no timer.
    const Case cases[] = {
        // A drag that has left the week rows, so that the stepping timer runs.
        {"calendar", calendar, {OnTheTwelfth(), {100, 170}}, 1},
        {"spin edit", spin, {OnSpinUp()}, 1},
        {"combo box", combo, {{340, 10}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = State();
        driver.MouseDown(form.Handle(), c.press.front());
        for (std::size_t i = 1; i < c.press.size(); ++i) {
            driver.MouseMove(form.Handle(), c.press[i]);
        }
        driver.ProcessPending();
        ASSERT_NE(platform.Windows().Capture(), kNoWindow);
        ASSERT_EQ(platform.Loop().Queue().Timers().Count(), c.timers);
        // Disabling alone must free the capture, stop the timers, close the list and raise the
        // step button.
        c.control->SetEnabled(false);
        EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
        EXPECT_EQ(form.CaptureControl(), nullptr);
        EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_FALSE(spin->Button().UpButton().Down());
        // The time and the release that follow must change nothing, since the action ended when
        // the control was disabled.
        driver.AdvanceTime(1000);
        driver.MouseUp(form.Handle(), c.press.back());
        driver.ProcessPending();
        EXPECT_EQ(State(), before);
        // Enabled again for the next case, which works a different control.
        c.control->SetEnabled(true);
    }
    EXPECT_TRUE(errorBox.Texts().empty());
}

TEST_F(FormTest, ADisabledControlWithTheFocusTakesNoKeysAndNoWheel) {
    // Each control keeps the focus while disabled; the keys and a wheel turn each way must change
    // none of the three values.
    for (TControl* control : std::vector<TControl*>{calendar, combo, spin}) {
        SCOPED_TRACE(control == calendar ? "calendar"
                     : control == combo  ? "combo box"
                                         : "spin edit");
        control->SetFocus();
        control->SetEnabled(false);
        const std::string before = State();
        for (const Key key : {Key::Up, Key::Down, Key::End, Key::Next}) driver.Press(key);
        driver.Wheel(form.Handle(), Centre(control->BoundsRect()), kWheelNotch);
        driver.Wheel(form.Handle(), Centre(control->BoundsRect()), -2 * kWheelNotch);
        driver.ProcessPending();
        EXPECT_EQ(State(), before);
        // Enabled again, the same keys reach it.
        control->SetEnabled(true);
        driver.Press(Key::Up);
        driver.ProcessPending();
        EXPECT_NE(State(), before);
    }
}

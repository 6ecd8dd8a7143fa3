// The spin field as the main window has it, under the application object: a step that fails
// shows the application's own error box, which frees the mouse and stops the repeat first.
#include "toolkit/controls/TSpinEdit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/EmbeddedResources.h"
#include "tests/app/ErrorBox.h"
#include "toolkit/TForm.h"
#include "toolkit/controls/TSpinButton.h"
#include "toolkit/controls/TTimerSpeedButton.h"
#include "toolkit/layout/LayoutLoader.h"

using namespace spanly;

namespace {

// The four ways the tests step the field: an arrow key or a click on a step button.
enum class Action { UpKey, DownKey, UpButton, DownButton };

// Names an action for failure messages; the empty text after the switch is reached only by a value
// outside the enum.
const char* NameOf(Action action) {
    switch (action) {
        case Action::UpKey:
            return "Up key";
        case Action::DownKey:
            return "Down key";
        case Action::UpButton:
            return "up button";
        case Action::DownButton:
            return "down button";
    }
    return "";
}

Point Centre(const Rect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A small form with the year field of the main window (1900 to 2500, no editor) and another
// field before it in the tab order, where the focus starts.
class SpinEditTest : public ::testing::Test {
  protected:
    // The field starts at 1900 within 1900 to 2500, with OnEnter, OnExit and OnChange logged into
    // events in the order they fire.
    SpinEditTest() {
        form.SetClientWidth(130);
        form.SetClientHeight(38);
        before = new TSpinEdit(&form);
        before->SetParent(&form);
        before->SetBounds(8, 8, 50, 22);
        before->SetTabOrder(0);
        edit = new TSpinEdit(&form);
        edit->SetParent(&form);
        edit->SetBounds(64, 8, 57, 22);
        edit->SetTabOrder(1);
        edit->SetEditorEnabled(false);
        edit->SetMaxValue(2500);
        edit->SetMinValue(1900);
        edit->SetValue(1900);
        // OnChange logs the new text before it may throw, so a failing change is still in events;
        // with failOn empty nothing matches.
        edit->OnChange = [this](TComponent* sender) {
            EXPECT_EQ(sender, edit);
            events.push_back("change " + edit->Text());
            if (failOn == edit->Text()) throw Exception("the handler fails");
        };
        edit->OnEnter = [this](TComponent*) { events.push_back("enter"); };
        edit->OnExit = [this](TComponent*) { events.push_back("exit"); };
    }

    void Show() {
        form.Show();
        driver.ProcessPending();
    }
    // Shows the form and tabs into the field, which then shows `text`.
    void EnterWith(const std::string& text) {
        Show();
        Press(Key::Tab);
        ASSERT_TRUE(edit->Focused());
        // The text is set once the field has the focus, and events are cleared after it, so a test
        // sees only what its own input causes.
        edit->SetText(text);
        events.clear();
    }
    // Every input helper processes the pending work, so its effect is visible when it returns.
    void Press(Key key, unsigned modifiers = kNoModifier) {
        driver.Press(key, modifiers);
        driver.ProcessPending();
    }
    void Type(char32_t c) {
        driver.TypeChar(c);
        driver.ProcessPending();
    }
    WindowId Window() { return form.Handle(); }
    // A point of the field in the form's client coordinates.
    Point InEdit(Point local) const { return {edit->Left() + local.X, edit->Top() + local.Y}; }
    Point OnUp() const { return InEdit(Centre(edit->Button().UpButton().BoundsRect())); }
    Point OnDown() const { return InEdit(Centre(edit->Button().DownButton().BoundsRect())); }
    // The form is 38 high and the fields end at 30, and x 4 lies left of the first field at 8, so
    // 4,34 is on neither field.
    Point OffTheButtons() const { return {4, 34}; }
    void MouseDown(Point at, MouseButton button = MouseButton::Left) {
        driver.MouseDown(Window(), at, button);
        driver.ProcessPending();
    }
    void MouseMove(Point at) {
        driver.MouseMove(Window(), at);
        driver.ProcessPending();
    }
    void MouseUp(Point at, MouseButton button = MouseButton::Left) {
        driver.MouseUp(Window(), at, button);
        driver.ProcessPending();
    }
    void Click(Point at, MouseButton button = MouseButton::Left) {
        driver.Click(Window(), at, button);
        driver.ProcessPending();
    }
    void Do(Action action) {
        switch (action) {
            case Action::UpKey:
                return Press(Key::Up);
            case Action::DownKey:
                return Press(Key::Down);
            case Action::UpButton:
                return Click(OnUp());
            case Action::DownButton:
                return Click(OnDown());
        }
    }
    // Counts only the change entries, leaving out enter and exit.
    int Changes() const {
        int n = 0;
        for (const std::string& e : events) n += e.starts_with("change") ? 1 : 0;
        return n;
    }
    // Takes a point in the field's own coordinates, as the pixel tests give them.
    Color Pixel(Point local) { return platform.Drawing().PixelAt(Window(), InEdit(local)); }
    Color Sys(SysColor color) const { return platform.Drawing().SystemColor(color); }

    HeadlessPlatform platform{FindEmbeddedResource};
    HeadlessDriver driver{platform};
    // Declared before the form, so the application behind the error box exists for the whole life
    // of the form.
    ErrorBox errorBox{platform, driver};
    TForm form{nullptr};
    TSpinEdit* before = nullptr;
    TSpinEdit* edit = nullptr;
    std::vector<std::string> events;
    std::optional<std::string> failOn;  // the text whose OnChange fails
};

// Reading accepts blanks only before the number, at most one sign, then decimal digits to the end,
// within the 32-bit range; anything else reads as MinValue, here 1900, while a valid number
// outside the range, such as 900, is given unclamped. Reading never changes the text or raises
// OnChange.
TEST_F(SpinEditTest, ValueReadsTheTextAsAWholeNumberUnclampedOrElseMinValue) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {" 42", 42},
        {"+7", 7},
        {"-3", -3},
        {"", 1900},
        {"12a", 1900},
        {"900", 900},
        {"99999999999", 1900},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"2147483648", 1900},
        {"-2147483649", 1900},
        {"+", 1900},
        {"-", 1900},
        {"   ", 1900},
        {"+-3", 1900},
        {"- 3", 1900},
        {"3 ", 1900},
        {"0x10", 1900},
        {"007", 7},
    };
    for (const auto& c : cases) {
        edit->SetText(c.text);
        events.clear();
        EXPECT_EQ(edit->Value(), c.value) << '"' << c.text << '"';
        EXPECT_EQ(edit->Text(), c.text);
        EXPECT_TRUE(events.empty());
    }
}

// Writing clamps to MinValue and MaxValue, except that with the two equal no clamp applies: 0 to 0
// keeps -5 and 7 to 7 keeps 123456. The number is written as plain digits, and OnChange fires only
// when that text differs: 12 into 1900 clamps to 1900 and fires nothing, while 1900 over +1900
// writes 1900 and fires.
TEST_F(SpinEditTest, WritingValueClampsWritesPlainDigitsAndSkipsAnEqualText) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t min, max;
        const char* start;
        std::int32_t written;
        const char* text;
    } cases[] = {
        {1900, 2500, "2000", 2100, "2100"}, {1900, 2500, "2000", 1800, "1900"},
        {1900, 2500, "2000", 3000, "2500"}, {1900, 2500, "1900", 1900, "1900"},
        {1900, 2500, "1900", 12, "1900"},   {1900, 2500, "+1900", 1900, "1900"},
        {1900, 2500, "", 2000, "2000"},     {0, 0, "0", -5, "-5"},
        {7, 7, "7", 123456, "123456"},      {0, 0, "1", kMin, "-2147483648"},
        {-10, 10, "3", -10, "-10"},
    };
    // Nothing here needs the form's window: the start-up writes Value before it exists.
    for (const auto& c : cases) {
        edit->SetMinValue(c.min);
        edit->SetMaxValue(c.max);
        edit->SetText(c.start);
        events.clear();
        edit->SetValue(c.written);
        EXPECT_EQ(edit->Text(), c.text) << c.start << " <- " << c.written;
        const std::vector<std::string> expected =
            c.text == std::string(c.start) ? std::vector<std::string>{}
                                           : std::vector<std::string>{"change " + edit->Text()};
        EXPECT_EQ(events, expected) << c.start << " <- " << c.written;
    }
    EXPECT_FALSE(form.HandleAllocated());
}

// The text is written before OnChange runs, so its exception leaves the new text in place.
TEST_F(SpinEditTest, AFailingOnChangeKeepsTheNewText) {
    failOn = "2000";
    EXPECT_THROW(edit->SetValue(2000), Exception);
    EXPECT_EQ(edit->Text(), "2000");
}

// A step reads Value, adds or subtracts one and writes Value back: an empty text reads 1900, so up
// gives 1901, and down gives 1899, clamped back to 1900 with no change; 900 up gives 901, clamped
// to 1900; 3000 down gives 2999, clamped to 2500.
TEST_F(SpinEditTest, StepsGoThroughTheReadingAndWritingRules) {
    const struct {
        const char* start;
        Action action;
        const char* text;
    } cases[] = {
        {"2500", Action::UpKey, "2500"},   {"2500", Action::UpButton, "2500"},
        {"1900", Action::DownKey, "1900"}, {"1900", Action::DownButton, "1900"},
        {"2010", Action::UpKey, "2011"},   {"2010", Action::UpButton, "2011"},
        {"2010", Action::DownKey, "2009"}, {"2010", Action::DownButton, "2009"},
        {"", Action::UpKey, "1901"},       {"", Action::DownButton, "1900"},
        {"900", Action::UpButton, "1900"}, {"3000", Action::DownKey, "2500"},
        {" 2010", Action::UpKey, "2011"},
    };
    Show();
    for (const auto& c : cases) {
        edit->SetText(c.start);
        events.clear();
        Do(c.action);
        EXPECT_EQ(edit->Text(), c.text) << c.start << ", " << NameOf(c.action);
        EXPECT_EQ(Changes(), c.text == std::string(c.start) ? 0 : 1)
            << c.start << ", " << NameOf(c.action);
    }
    // The clicks leave no repeat timer behind, and no step beeps.
    EXPECT_EQ(driver.BeepCount(), 0);
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
}

TEST_F(SpinEditTest, EachKeyDownOfAnArrowStepsOnceAndNoOtherInputSteps) {
    EnterWith("2010");
    // Key downs with no key up between them, as a held key's repeats arrive, step once each, so
    // 2010 becomes 2013.
    driver.KeyDown(Key::Up);
    driver.KeyDown(Key::Up);
    driver.KeyDown(Key::Up);
    driver.ProcessPending();
    EXPECT_EQ(edit->Text(), "2013");
    driver.KeyDown(Key::Down);
    driver.KeyUp(Key::Down);
    driver.ProcessPending();
    EXPECT_EQ(edit->Text(), "2012");
    // Page, arrow-across, Home and End keys and the wheel step nothing, so the four changes are
    // the three ups and the one down.
    for (const Key key : {Key::Prior, Key::Next, Key::Right, Key::Left, Key::Home, Key::End}) {
        Press(key);
    }
    driver.Wheel(Window(), InEdit({10, 10}), 120);
    driver.Wheel(Window(), InEdit({10, 10}), -120);
    driver.ProcessPending();
    EXPECT_EQ(edit->Text(), "2012");
    EXPECT_EQ(Changes(), 4);
}

// The press itself does not step; the first step comes 400 ms after it, then one every 100 ms, and
// the release over the button adds one more: 2011 at 400, 2012 at 500, 2013 at 600 and 2014 on
// release, four changes in all.
TEST_F(SpinEditTest, HoldingTheUpButtonStepsAfter400MsThenEvery100MsAndOnReleaseOverIt) {
    EnterWith("2010");
    MouseDown(OnUp());
    EXPECT_TRUE(edit->Button().UpButton().Down());
    driver.AdvanceTime(399);
    EXPECT_EQ(edit->Text(), "2010");
    driver.AdvanceTime(1);
    EXPECT_EQ(edit->Text(), "2011");
    driver.AdvanceTime(99);
    EXPECT_EQ(edit->Text(), "2011");
    driver.AdvanceTime(1);
    EXPECT_EQ(edit->Text(), "2012");
    driver.AdvanceTime(100);
    EXPECT_EQ(edit->Text(), "2013");
    MouseUp(OnUp());
    EXPECT_EQ(edit->Text(), "2014");
    EXPECT_FALSE(edit->Button().UpButton().Down());
    EXPECT_EQ(Changes(), 4);
    // The release stopped the repeat timer, so later time adds nothing.
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
    driver.AdvanceTime(1000);
    EXPECT_EQ(edit->Text(), "2014");
}

// Off the button the held button rises and the steps pause; back over it, the next step comes 100
// ms later, not 400, so 2009 becomes 2008.
TEST_F(SpinEditTest, MovingOffTheButtonPausesTheStepsAndAReleaseElsewhereAddsNone) {
    EnterWith("2010");
    MouseDown(OnDown());
    driver.AdvanceTime(400);
    EXPECT_EQ(edit->Text(), "2009");
    MouseMove(OffTheButtons());
    EXPECT_FALSE(edit->Button().DownButton().Down());
    driver.AdvanceTime(300);
    EXPECT_EQ(edit->Text(), "2009");
    MouseMove(OnDown());
    EXPECT_TRUE(edit->Button().DownButton().Down());
    driver.AdvanceTime(100);
    EXPECT_EQ(edit->Text(), "2008");
    // The up button is not the one held: over it the down button stays raised.
    MouseMove(OnUp());
    EXPECT_FALSE(edit->Button().DownButton().Down());
    EXPECT_FALSE(edit->Button().UpButton().Down());
    driver.AdvanceTime(200);
    // A release away from the held button adds no step, leaving the two changes of the repeat.
    MouseUp(OnUp());
    EXPECT_EQ(edit->Text(), "2008");
    EXPECT_EQ(Changes(), 2);
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
}

// Steps at 400 and 500 ms give 2011 and 2012; OnChange fails on 2012, and the error box comes with
// the button raised, the mouse freed and the repeat timer gone, so the later release adds nothing.
TEST_F(SpinEditTest, AStepThatFailsDuringTheRepeatStopsIt) {
    EnterWith("2010");
    failOn = "2012";
    MouseDown(OnUp());
    driver.AdvanceTime(500);
    EXPECT_EQ(errorBox.Texts(), std::vector<std::string>{"the handler fails."});
    EXPECT_EQ(edit->Text(), "2012");
    EXPECT_FALSE(edit->Button().UpButton().Down());
    EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
    driver.AdvanceTime(1000);
    MouseUp(OnUp());
    EXPECT_EQ(edit->Text(), "2012");
    EXPECT_EQ(errorBox.Texts().size(), 1u);
}

TEST_F(SpinEditTest, AStepRefusedOnReleaseFreesTheMouseBeforeTheBox) {
    EnterWith("2010");
    failOn = "2011";
    // The box is closed as a user closes it, with the mouse: that needs the mouse free.
    driver.SetMessageBoxPolicy(MessageBoxPolicy::AutoClick);
    // Both start non-empty, so the expectations see the values the handler recorded while the box
    // was open.
    WindowId captureUnderBox = 1;
    std::size_t timersUnderBox = 1;
    driver.SetMessageBoxHandler([&](WindowId) {
        captureUnderBox = platform.Windows().Capture();
        timersUnderBox = platform.Loop().Queue().Timers().Count();
    });
    // The step on release writes 2011, whose OnChange fails.
    Click(OnUp());
    EXPECT_EQ(errorBox.Texts(), std::vector<std::string>{"the handler fails."});
    EXPECT_EQ(captureUnderBox, kNoWindow);
    EXPECT_EQ(timersUnderBox, 0u);
    EXPECT_EQ(platform.Desktop().OpenBox(), kNoWindow);
    EXPECT_EQ(edit->Text(), "2011");
    EXPECT_FALSE(edit->Button().UpButton().Down());
    EXPECT_EQ(form.CaptureControl(), nullptr);
    EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
    // failOn matches only 2011, so the next click steps to 2012.
    Click(OnUp());
    EXPECT_EQ(edit->Text(), "2012");
}

TEST_F(SpinEditTest, WithoutATimerThePressShowsTheErrorAndTakesNoHold) {
    EnterWith("2010");
    // With no timer to be had, the press cannot start its repeat: the box shows the timer error,
    // no hold is taken and the release steps nothing; with timers again, a click steps as usual.
    platform.Loop().Queue().Timers().SetLimit(0);
    MouseDown(OnUp());
    EXPECT_EQ(errorBox.Texts(), std::vector<std::string>{"Not enough timers available."});
    EXPECT_FALSE(edit->Button().UpButton().Down());
    EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
    MouseUp(OnUp());
    EXPECT_EQ(edit->Text(), "2010");
    platform.Loop().Queue().Timers().SetLimit(100);
    Click(OnUp());
    EXPECT_EQ(edit->Text(), "2011");
}

TEST_F(SpinEditTest, OnlyTheLeftButtonActsOnTheStepButtons) {
    EnterWith("2010");
    // Right and middle presses take no hold, start no timer and step nothing, even when held past
    // 400 ms.
    for (const MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
        MouseDown(OnUp(), button);
        EXPECT_FALSE(edit->Button().UpButton().Down());
        EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
        driver.AdvanceTime(500);
        MouseUp(OnUp(), button);
    }
    EXPECT_EQ(edit->Text(), "2010");
    EXPECT_TRUE(events.empty());
}

TEST_F(SpinEditTest, ReadOnlyStepsOnlyBeep) {
    // ReadOnly is set before entering, so every step, by key or by button, beeps once and writes
    // nothing: four actions, four beeps.
    edit->SetReadOnly(true);
    EnterWith("2010");
    for (const Action action :
         {Action::UpKey, Action::DownKey, Action::UpButton, Action::DownButton}) {
        Do(action);
    }
    EXPECT_EQ(driver.BeepCount(), 4);
    EXPECT_EQ(edit->Text(), "2010");
    EXPECT_TRUE(events.empty());
}

TEST_F(SpinEditTest, WithoutTheEditorTypingBeepsAndChangesNothing) {
    EnterWith("1900");
    edit->SelectAll();
    int beeps = 0;
    // Each typed character, whether digit, letter, blank, Cyrillic letter, backspace or return,
    // beeps once, and so do the keys Digit0, Back and Return; the selection of all four characters
    // stays.
    for (const char32_t c : {U'5', U'a', U' ', U'я', U'\b', U'\r'}) {
        Type(c);
        EXPECT_EQ(driver.BeepCount(), ++beeps) << static_cast<std::uint32_t>(c);
    }
    Press(Key::Digit0);
    Press(Key::Back);
    Press(Key::Return);
    EXPECT_EQ(driver.BeepCount(), beeps + 3);
    EXPECT_EQ(edit->Text(), "1900");
    EXPECT_EQ(edit->SelLength(), 4u);
    EXPECT_TRUE(events.empty());
}

TEST_F(SpinEditTest, WithoutTheEditorPasteAndCutAreIgnoredWithoutABeep) {
    EnterWith("1900");
    edit->SelectAll();
    // Ctrl+V, Shift+Insert, Ctrl+X and Shift+Delete change neither the text nor the clipboard, and
    // none of them beeps.
    platform.Desktop().SetClipboardText("2222");
    Press(Key::V, kCtrl);
    Press(Key::Insert, kShift);
    Press(Key::X, kCtrl);
    Press(Key::Delete, kShift);
    EXPECT_EQ(edit->Text(), "1900");
    EXPECT_EQ(platform.Desktop().ClipboardText(), "2222");
    EXPECT_EQ(driver.BeepCount(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(SpinEditTest, CtrlCCopiesTheSelection) {
    EnterWith("1900");
    edit->SelectAll();
    Press(Key::C, kCtrl);
    EXPECT_EQ(platform.Desktop().ClipboardText(), "1900");
    // Home, then two Shift+Right, select the first two characters, 19.
    Press(Key::Home);
    Press(Key::Right, kShift);
    Press(Key::Right, kShift);
    Press(Key::C, kCtrl);
    EXPECT_EQ(platform.Desktop().ClipboardText(), "19");
    EXPECT_EQ(driver.BeepCount(), 0);
    EXPECT_EQ(edit->Text(), "1900");
}

// Show and Tab stand in for EnterWith so that the enter event is kept; the Tab selects all four
// characters, Delete empties the field, which reads as 1900, and leaving keeps the empty text
// because there is no number to clamp.
TEST_F(SpinEditTest, TabInAndDeleteEmptiesTheFieldWhichStaysEmptyOnLeaving) {
    Show();
    Press(Key::Tab);
    EXPECT_EQ(edit->SelLength(), 4u);
    Press(Key::Delete);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->Value(), 1900);
    Press(Key::Tab);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "change ", "exit"}));
}

// Deleting at the start leaves 900, which reads unclamped; leaving clamps 900 to 1900 and writes
// it after the exit event.
TEST_F(SpinEditTest, DeletingTheLeadingOneLeaves900AndLeavingRestores1900) {
    EnterWith("1900");
    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(edit->Text(), "900");
    EXPECT_EQ(edit->Value(), 900);
    Press(Key::Tab);
    EXPECT_EQ(edit->Text(), "1900");
    EXPECT_EQ(events, (std::vector<std::string>{"change 900", "exit", "change 1900"}));
}

TEST_F(SpinEditTest, LeavingWritesBackOnlyANumberThatTheClampChanges) {
    const struct {
        const char* text;
        const char* after;
    } cases[] = {
        {"3000", "2500"}, {"-5", "1900"}, {"2000", "2000"}, {" 2000", " 2000"}, {"abc", "abc"}};
    // 3000 and -5 are clamped to 2500 and 1900 and written back after exit; 2000 is in range; '
    // 2000' reads 2000, which the clamp leaves, so the blank stays; abc is not a number and stays.
    for (const auto& c : cases) {
        EnterWith(c.text);
        Press(Key::Tab);
        EXPECT_EQ(edit->Text(), c.after) << c.text;
        std::vector<std::string> expected{"exit"};
        if (c.after != std::string(c.text)) expected.push_back("change " + std::string(c.after));
        EXPECT_EQ(events, expected) << c.text;
        // The focus goes back to the first field so that the next EnterWith's Tab moves into this
        // one.
        before->SetFocus();
    }
}

// With the caret after the 2, Delete removes 0 and then 1, each removal raising OnChange; Delete
// at the end removes nothing and raises none.
TEST_F(SpinEditTest, DeleteRemovesTheCharacterAfterTheCaretEachRemovalRaisingOnChange) {
    EnterWith("2010");
    Press(Key::Home);
    Press(Key::Right);
    Press(Key::Delete);
    Press(Key::Delete);
    EXPECT_EQ(edit->Text(), "20");
    Press(Key::End);
    Press(Key::Delete);
    EXPECT_EQ(events, (std::vector<std::string>{"change 210", "change 20"}));
}

// With the editor on, typing replaces the selection: 2, then 20, backspace back to 2, the key for
// 1 giving 21, and pasting 9 giving 219, five changes and no beep.
TEST_F(SpinEditTest, WithTheEditorTypingEditsTheText) {
    edit->SetEditorEnabled(true);
    EnterWith("1900");
    edit->SelectAll();
    Type(U'2');
    Type(U'0');
    Press(Key::Back);
    Press(static_cast<Key>('1'));
    platform.Desktop().SetClipboardText("9");
    Press(Key::V, kCtrl);
    EXPECT_EQ(edit->Text(), "219");
    EXPECT_EQ(events, (std::vector<std::string>{"change 2", "change 20", "change 2", "change 21",
                                                "change 219"}));
    EXPECT_EQ(driver.BeepCount(), 0);
}

// Pressing a step button takes the focus and selects all four characters, and the release steps to
// 1901; a click into the text of an unfocused field instead puts the caret at the click, here
// after 19, with nothing selected.
TEST_F(SpinEditTest, EnteringByAStepPressSelectsAllButAClickIntoTheTextPlacesTheCaret) {
    Show();
    MouseDown(OnUp());
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 4u);
    MouseUp(OnUp());
    EXPECT_EQ(edit->Text(), "1901");

    before->SetFocus();
    // The text starts three pixels in: the frame and a one-pixel margin.
    const int width19 =
        platform.Drawing().MeasuringCanvas().TextExtent("19", edit->Font().Face).Width;
    Click(InEdit({3 + width19, 10}));
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelLength(), 0u);
    EXPECT_EQ(edit->CaretPos(), 2u);
}

// MinHeight is 22 for the default font, so a height of 10 is raised to 22 while 30 stays; the
// bigger font lifts the least height above 30 and the field grows to it, and going back to the
// parent font lets 22 hold again.
TEST_F(SpinEditTest, TheFieldIsNeverLowerThanItsFontNeeds) {
    EXPECT_EQ(edit->MinHeight(), 22);
    edit->SetBounds(64, 8, 57, 10);
    EXPECT_EQ(edit->Height(), 22);
    edit->SetHeight(30);
    EXPECT_EQ(edit->Height(), 30);
    // A bigger font raises the least height, and the field with it.
    TFont big = edit->Font();
    big.Face.Height = -36;
    edit->SetFont(big);
    EXPECT_GT(edit->MinHeight(), 30);
    EXPECT_EQ(edit->Height(), edit->MinHeight());
    edit->SetParentFont(true);
    edit->SetHeight(22);
    // The step buttons sit inside the frame, one pixel short of its right and bottom sides.
    EXPECT_EQ(edit->ButtonRect(), Rect::FromBounds(39, 2, 15, 17));
    EXPECT_EQ(edit->Button().UpButton().BoundsRect(), (Rect{39, 2, 54, 10}));
    EXPECT_EQ(edit->Button().DownButton().BoundsRect(), (Rect{39, 9, 54, 19}));
}

// Pixels are in the field's own coordinates; face and window are the system colours that the
// pressed and raised parts are compared with.
TEST_F(SpinEditTest, APressedStepButtonIsDrawnSunkenWithItsArrowShifted) {
    EnterWith("2010");
    edit->SelectAll();
    const Color face = Sys(SysColor::BtnFace);
    const Color window = Sys(SysColor::Window);
    // The arrows, centred on the raised buttons: the up arrow's tip and a corner of its base,
    // the down arrow's tip.
    EXPECT_EQ(Pixel({46, 4}), kBlack);
    EXPECT_EQ(Pixel({44, 6}), kBlack);
    EXPECT_EQ(Pixel({49, 7}), face);
    EXPECT_EQ(Pixel({46, 14}), kBlack);

    MouseDown(OnUp());
#ifndef _WIN32
    platform.Drawing().SavePng(Window(), "SpinEditUpPressed.png");
#endif
    // Pressed, the up arrow lies one pixel right and down; the down arrow stays.
    EXPECT_EQ(Pixel({47, 5}), kBlack);
    EXPECT_EQ(Pixel({49, 7}), kBlack);
    EXPECT_EQ(Pixel({46, 4}), face);
    EXPECT_EQ(Pixel({44, 6}), face);
    EXPECT_EQ(Pixel({46, 14}), kBlack);
    // The window colour between the buttons and the frame, the selection in the text.
    EXPECT_EQ(Pixel({54, 10}), window);
    EXPECT_EQ(Pixel({45, 19}), window);
    EXPECT_EQ(Pixel({3, 3}), Sys(SysColor::Highlight));
    // Released off the buttons, the arrow goes back and no step is taken, so the text stays 2010.
    MouseUp(OffTheButtons());
    EXPECT_EQ(Pixel({46, 4}), kBlack);
    EXPECT_EQ(edit->Text(), "2010");
}

}  // namespace

TEST_F(SpinEditTest, ALongTextScrollsToKeepTheCaretInTheTextArea) {
    edit->SetEditorEnabled(true);
    EnterWith("");
    // Twelve 8s are wider than the text area, so the text scrolls to keep the caret at its end;
    // Home scrolls back, putting the caret at 3 and the window colour at the last column.
    for (int i = 0; i < 12; ++i) Type(U'8');
    // Scrolled to the end: the caret stands full height at the text area's last column but one
    // (the text area ends two pixels before the buttons at 39, less the text's margin).
    EXPECT_EQ(Pixel({35, 3}), kBlack);
    EXPECT_EQ(Pixel({35, 15}), kBlack);
    Press(Key::Home);
    EXPECT_EQ(Pixel({3, 3}), kBlack);
    EXPECT_EQ(Pixel({3, 15}), kBlack);
    EXPECT_EQ(Pixel({35, 3}), Sys(SysColor::Window));
}

TEST_F(SpinEditTest, TheStepButtonsAndTheirPressesAreNamedInPlainEnglishUnlessSet) {
    // A button's name, then its one action's name, description and keys.
    const auto said = [this](int button) {
        // Child 0 is the up button and child 1 the down one; each has one press action, whose
        // description is the button's name and whose key is Up or Down.
        const AccessibleNode& node = *edit->Accessible().Child(button);
        EXPECT_EQ(node.Actions().size(), 1u);
        const AccessibleAction& press = node.Actions().at(0);
        return node.Name() + ": " + press.Name + " " + press.Description + " " + press.KeyBinding;
    };
    EXPECT_EQ(said(0), "Increase: press Increase Up");
    EXPECT_EQ(said(1), "Decrease: press Decrease Down");
    // Setting the names changes both the node's name and the action's description.
    edit->SetUpButtonName("Mehr");
    edit->SetDownButtonName("Weniger");
    EXPECT_EQ(said(0), "Mehr: press Mehr Up");
    EXPECT_EQ(said(1), "Weniger: press Weniger Down");
}

// Loading the layout fills the field and binds its handler: the height of 18 is raised to the
// least height of 22, the other properties read back as written, and loading Value 1900 raises no
// change, while a later SetValue raises one.
TEST(SpinEditLayout, TheLayoutSetsTheFieldsPropertiesAndHandler) {
    HeadlessPlatform platform{FindEmbeddedResource};
    TForm form(nullptr);
    TSpinEdit* field = nullptr;
    int changes = 0;
    LayoutBindings bindings;
    bindings.Field("SpinEdit1", field);
    bindings.Handler("SpinEdit1Change", [&](TComponent*) { ++changes; });
    LoadLayoutText(form, "TForm1", "T", R"([Form1: TForm1]
ClientWidth = 100
ClientHeight = 40
PixelsPerInch = 96
TextHeight = 13

[SpinEdit1: TSpinEdit]
Left = 8
Top = 8
Width = 57
Height = 18
EditorEnabled = False
MaxValue = 2500
MinValue = 1900
Increment = 2
ReadOnly = True
AutoSelect = False
Value = 1900
OnChange = SpinEdit1Change
)",
                   bindings);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Text(), "1900");
    EXPECT_EQ(field->MinValue(), 1900);
    EXPECT_EQ(field->MaxValue(), 2500);
    EXPECT_EQ(field->Increment(), 2);
    EXPECT_FALSE(field->EditorEnabled());
    EXPECT_TRUE(field->ReadOnly());
    EXPECT_FALSE(field->AutoSelect());
    EXPECT_EQ(field->BoundsRect(), Rect::FromBounds(8, 8, 57, 22));
    EXPECT_EQ(changes, 0);
    field->SetValue(2000);
    EXPECT_EQ(changes, 1);
}

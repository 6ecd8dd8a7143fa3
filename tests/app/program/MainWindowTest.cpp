// The whole program through its entry, driven by input messages as a user drives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "platform/appearance/ContrastRatio.h"
#include "tests/platform/EdgeCases.h"
#include "tests/toolkit/DesktopColors.h"
#include "toolkit/ApplicationHooks.h"
#include "toolkit/controls/TSpinButton.h"
#include "toolkit/controls/TTimerSpeedButton.h"

using namespace spanly;

// Start-up, with the checks of how the calendars mark their day.
class StartState : public ScriptedRun {
  protected:
    static Color Inverted(Color c) {
        return {static_cast<std::uint8_t>(255 - c.R), static_cast<std::uint8_t>(255 - c.G),
                static_cast<std::uint8_t>(255 - c.B)};
    }
    // The current cell is highlighted, and with the focus it carries the dotted frame: every
    // other pixel of the cell's edge inverted, from its top-left corner on.
    void ExpectCurrentCellMarked(const TCalendar& calendar, bool focusFrame) {
        const Color highlight = platform.Drawing().SystemColor(SysColor::Highlight);
        const Rect cell =
            BoundsOnForm(calendar, calendar.CellGeometry().CellRect(calendar.CurrentCell()));
        const Point corners[] = {{cell.Left, cell.Top}, {cell.Right - 1, cell.Top}};
        for (const Point corner : corners) {
            const bool dotted = focusFrame && (corner.X - cell.Left) % 2 == 0;
            EXPECT_EQ(platform.Drawing().PixelAt(MainWindow(), corner),
                      dotted ? Inverted(highlight) : highlight)
                << calendar.Name() << " at " << corner.X << ", " << corner.Y;
        }
        EXPECT_EQ(platform.Drawing().PixelAt(MainWindow(), {cell.Left + 1, cell.Top}), highlight)
            << calendar.Name();
    }
};

TEST_F(StartState, BothPickersOnTodayTheCountsZeroAndTheFirstCalendarFocused) {
    for (const YearMonthDay today : {Ymd(2000, 1, 25), Ymd(2015, 2, 1), Ymd(1900, 1, 1),
                                     Ymd(2500, 12, 31), Ymd(2024, 2, 29)}) {
        SCOPED_TRACE(::testing::Message() << "today " << today);
        platform.Facts().SetToday(today);
        Then([&] {
            EXPECT_EQ(Shown::Now(), Shown::Agreeing(today, today));
            EXPECT_EQ(Form1->ComboBox1->ItemIndex(), today.Month - 1);
            EXPECT_EQ(Form1->ComboBox2->ItemIndex(), today.Month - 1);
            const WindowInfo info = platform.Windows().Info(MainWindow());
            EXPECT_TRUE(info.Visible);
            EXPECT_EQ(info.Caption, "Spanly");
            EXPECT_EQ(info.Position, (Point{238, 157}));
            EXPECT_EQ(info.ClientSize, (Size{336, 369}));
            EXPECT_EQ(info.Frame, FrameStyle::Single);
            EXPECT_TRUE(info.Icons.SystemMenu);
            EXPECT_TRUE(info.Icons.Minimize);
            EXPECT_FALSE(info.Icons.Maximize);
            EXPECT_EQ(platform.Windows().ActiveWindow(), MainWindow());
            EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar1);
            EXPECT_TRUE(Form1->Calendar1->Focused());
            EXPECT_FALSE(Form1->Calendar2->Focused());
            ExpectCurrentCellMarked(*Form1->Calendar1, true);
            ExpectCurrentCellMarked(*Form1->Calendar2, false);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

using Counting = ScriptedRun;

TEST_F(Counting, ClicksInEitherCalendarRecountWithoutASign) {
    // February 2015 begins on a Sunday: day 1 in row 1, column 0.
    platform.Facts().SetToday(Ymd(2015, 2, 1));
    struct Case {
        Control<TCalendar> calendar;
        int day;
        const char* days;
        const char* weeks;
    };
    const Case cases[] = {
        {&TForm1::Calendar2, 15, "14", "2"}, {&TForm1::Calendar1, 15, "0", "0"},
        {&TForm1::Calendar2, 1, "14", "2"},  {&TForm1::Calendar1, 1, "0", "0"},
        {&TForm1::Calendar1, 28, "27", "4"}, {&TForm1::Calendar2, 11, "17", "2"},
        {&TForm1::Calendar2, 28, "0", "0"},  {&TForm1::Calendar1, 4, "24", "3"},
    };
    for (const Case& c : cases) {
        ClickDay(c.calendar, c.day);
        Then([&c] {
            SCOPED_TRACE(::testing::Message() << "clicked " << c.day);
            EXPECT_EQ((Form1->*c.calendar)->Day(), c.day);
            EXPECT_EQ(Form1->Label1->Caption(), c.days);
            EXPECT_EQ(Form1->Label4->Caption(), c.weeks);
        });
    }
    // A press on a blank cell (row 5, column 0), dragged onto the 20th, picks it on release.
    Then([this] {
        const TCalendar& calendar = *Form1->Calendar2;
        const Point blank =
            Centre(BoundsOnForm(calendar, calendar.CellGeometry().CellRect({0, 5})));
        driver.MouseDown(MainWindow(), blank);
        driver.MouseMove(MainWindow(), DayCentre(calendar, 20));
    });
    Then([] { EXPECT_EQ(Form1->Calendar2->Day(), 28); });
    Then([this] { driver.MouseUp(MainWindow(), DayCentre(*Form1->Calendar2, 20)); });
    Then([] { EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2015, 2, 4), Ymd(2015, 2, 20))); });
    ClickDay(&TForm1::Calendar2, 28);
    ClickDay(&TForm1::Calendar1, 4);
    // The keyboard: from the 4th (row 1, column 3) End goes to the 7th, three times Down to the
    // 28th, the second calendar's day again.
    Press(Key::End);
    Then([] { EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2015, 2, 7), Ymd(2015, 2, 28))); });
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Down);
    Then([] { EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2015, 2, 28), Ymd(2015, 2, 28))); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

// Choosing a month by the mouse (open the list, click the item) or by the keyboard (Down on the
// closed field).
class MonthChoice : public ScriptedRun, public ::testing::WithParamInterface<bool> {
  protected:
    // The item by the mouse, or the key that reaches it from the item selected.
    void Choose(int index, spanly::Key key) {
        if (GetParam()) {
            ChooseWithMouse(&TForm1::ComboBox1, index);
        } else {
            Press(key);
        }
    }
};

TEST_P(MonthChoice, FebruaryOnTheThirtyFirstIsRefusedAndMarchThenMovesTheCalendar) {
    platform.Facts().SetToday(Ymd(2000, 1, 31));
    ClickDay(&TForm1::Calendar2, 10);
    if (!GetParam()) Press(Key::Tab);  // onto ComboBox1
    Choose(1, Key::Down);
    Then([this] {
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].Text, kDateError);
        EXPECT_EQ(driver.Boxes()[0].Caption, "spanly");
        // Owned by the application window, with the main window disabled while it was open.
        EXPECT_EQ(driver.Boxes()[0].Owner, ApplicationHooks::Installed()->ApplicationWindow());
        EXPECT_EQ(driver.Boxes()[0].DisabledWindows, std::vector<WindowId>{MainWindow()});
        Shown refused = Shown::Agreeing(Ymd(2000, 1, 31), Ymd(2000, 1, 10));
        refused.Month1 = "Февраль";
        EXPECT_EQ(Shown::Now(), refused);
        EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 1);
        EXPECT_EQ(Form1->Label1->Caption(), "21");
        // The box gave the focus back where it was.
        EXPECT_EQ(platform.Windows().ActiveWindow(), MainWindow());
        EXPECT_EQ(Form1->ActiveControl(), Form1->ComboBox1);
    });
    // The calendar's own month again: the two agree, and nothing is refused or recounted.
    Choose(0, Key::Up);
    Then([this] {
        EXPECT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 31), Ymd(2000, 1, 10)));
    });
    Choose(1, Key::Down);
    Then([this] { EXPECT_EQ(driver.Boxes().size(), 2u); });
    Choose(2, Key::Down);
    Then([this] {
        EXPECT_EQ(driver.Boxes().size(), 2u);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 3, 31), Ymd(2000, 1, 10)));
        EXPECT_EQ(Form1->Label1->Caption(), "81");
        EXPECT_EQ(Form1->Label4->Caption(), "12");
    });
    // On a day that April has, the day stays.
    ClickDay(&TForm1::Calendar1, 15);
    if (!GetParam()) PressTimes(2, Key::Tab);  // past Calendar2 onto ComboBox1
    Choose(3, Key::Down);
    Then([this] {
        EXPECT_EQ(driver.Boxes().size(), 2u);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 4, 15), Ymd(2000, 1, 10)));
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndByKeyboard, MonthChoice, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Mouse" : "Keyboard";
                         });

using YearSteps = ScriptedRun;

TEST_F(YearSteps, TheTwentyNinthOfFebruaryRefusesCommonYearsUntilTheNextLeapYear) {
    platform.Facts().SetToday(Ymd(2000, 2, 29));
    struct Case {
        bool button;  // the up button, else the Up key
        const char* year;
        YearMonthDay date;
        std::size_t boxes;
    };
    const Case cases[] = {
        {true, "2001", Ymd(2000, 2, 29), 1},  {false, "2002", Ymd(2000, 2, 29), 2},
        {true, "2003", Ymd(2000, 2, 29), 3},  {false, "2004", Ymd(2004, 2, 29), 3},
        {false, "2005", Ymd(2004, 2, 29), 4},
    };
    for (const Case& c : cases) {
        if (c.button) {
            ClickStepButton(&TForm1::SpinEdit1, true);
        } else {
            Press(Key::Up);
        }
        Then([this, &c] {
            SCOPED_TRACE(c.year);
            Shown expected = Shown::Agreeing(c.date, Ymd(2000, 2, 29));
            expected.Year1 = c.year;
            EXPECT_EQ(Shown::Now(), expected);
            ASSERT_EQ(driver.Boxes().size(), c.boxes);
            EXPECT_EQ(driver.Boxes().back().Text, kDateError);
            EXPECT_EQ(Form1->ActiveControl(), Form1->SpinEdit1);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(YearSteps, ARefusedStepOfTheRepeatTimerStopsTheRepeat) {
    platform.Facts().SetToday(Ymd(2000, 2, 29));
    Then([this] { driver.MouseDown(MainWindow(), StepButtonCentre(*Form1->SpinEdit1, true)); });
    // The first tick, after 400 ms, steps to 2001, which the calendar refuses.
    LetTimePass();
    Then([this] {
        EXPECT_EQ(driver.Now(), 400u);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(Form1->SpinEdit1->Text(), "2001");
        EXPECT_EQ(DateOf(*Form1->Calendar1), Ymd(2000, 2, 29));
        EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
        EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
        EXPECT_FALSE(Form1->SpinEdit1->Button().UpButton().Down());
    });
    Then([this] { driver.MouseUp(MainWindow(), StepButtonCentre(*Form1->SpinEdit1, true)); });
    EXPECT_EQ(Run(), 0);
}

using YearDelete = ScriptedRun;

TEST_F(YearDelete, AnEmptiedYearFieldMovesTheCalendarTo1900AndStaysEmpty) {
    PressTimes(4, Key::Tab);
    Then([] {
        ASSERT_EQ(Form1->ActiveControl(), Form1->SpinEdit1);
        EXPECT_EQ(Form1->SpinEdit1->SelText(), "2000");
    });
    Press(Key::Delete);
    Shown emptied = Shown::Agreeing(Ymd(1900, 1, 25), Ymd(2000, 1, 25));
    emptied.Year1 = "";
    Then([emptied] { EXPECT_EQ(Shown::Now(), emptied); });
    Press(Key::Tab);
    Then([emptied] {
        EXPECT_EQ(Form1->ActiveControl(), Form1->SpinEdit2);
        EXPECT_EQ(Shown::Now(), emptied);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(YearDelete, DeletingTheLeadingOneGoesToTheYear900UntilTheFieldIsLeft) {
    platform.Facts().SetToday(Ymd(1900, 5, 10));
    PressTimes(4, Key::Tab);
    Press(Key::Home);
    Press(Key::Delete);
    Shown shortened = Shown::Agreeing(Ymd(900, 5, 10), Ymd(1900, 5, 10));
    shortened.Year1 = "900";
    Then([shortened] { EXPECT_EQ(Shown::Now(), shortened); });
    Press(Key::Tab);
    Then([] { EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(1900, 5, 10), Ymd(1900, 5, 10))); });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

// On the 29th of February 2000, a year field shortened to "000" (which the calendar ignores)
// is clamped to "1900" when it is left, and the calendar refuses that year. The control that
// takes the focus is still entered in full and the action that moved the focus still happens;
// the box follows.
class RefusedClampOnLeaving : public StartState {
  protected:
    RefusedClampOnLeaving() {
        platform.Facts().SetToday(Ymd(2000, 2, 29));
        PressTimes(4, Key::Tab);  // onto SpinEdit1
        Press(Key::Home);
        Press(Key::Delete);
        Then([] { ASSERT_EQ(Form1->SpinEdit1->Text(), "000"); });
    }
};

TEST_F(RefusedClampOnLeaving, TabEntersTheNextFieldWithItsTextSelected) {
    Press(Key::Tab);
    Then([this] {
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].Text, kDateError);
        EXPECT_EQ(Form1->SpinEdit1->Text(), "1900");
        EXPECT_EQ(DateOf(*Form1->Calendar1), Ymd(2000, 2, 29));
        const TSpinEdit& next = *Form1->SpinEdit2;
        EXPECT_TRUE(next.Focused());
        EXPECT_EQ(next.SelStart(), 0u);
        EXPECT_EQ(next.SelLength(), next.Text().size());
    });
    // It goes on working as the focused field.
    Press(Key::Up);
    Then([] { EXPECT_EQ(Form1->SpinEdit2->Text(), "2001"); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(RefusedClampOnLeaving, AClickOnADayFocusesTheCalendarAndPicksTheDay) {
    ClickDay(&TForm1::Calendar1, 15);
    Then([this] {
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].Text, kDateError);
        EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar1);
        EXPECT_EQ(DateOf(*Form1->Calendar1), Ymd(2000, 2, 15));
        EXPECT_EQ(Form1->Label1->Caption(), "14");
        ExpectCurrentCellMarked(*Form1->Calendar1, true);
    });
    EXPECT_EQ(Run(), 0);
}

using TodayOutsideTheYears = StartState;

// The year fields show "1900" until the start-up synchronisation writes the calendars' year,
// clamped. Above 2500 the text changes to "2500", which moves the calendars there (and
// recounts); below 1900 the clamped text is the "1900" already shown, so nothing changes and the
// calendars stay on today.
TEST_F(TodayOutsideTheYears, AboveTheYearsBothPickersMoveTo2500AndBelowThemNothingMoves) {
    const std::pair<YearMonthDay, YearMonthDay> cases[] = {
        {Ymd(2600, 3, 10), Ymd(2500, 3, 10)}, {Ymd(9999, 12, 31), Ymd(2500, 12, 31)},
        {Ymd(2501, 1, 1), Ymd(2500, 1, 1)},   {Ymd(1899, 12, 31), Ymd(1899, 12, 31)},
        {Ymd(1896, 2, 29), Ymd(1896, 2, 29)}, {Ymd(1, 1, 1), Ymd(1, 1, 1)},
    };
    for (const auto& [today, shown] : cases) {
        SCOPED_TRACE(::testing::Message() << "today " << today);
        platform.Facts().SetToday(today);
        const YearMonthDay date = shown;
        Then([date] {
            Shown expected = Shown::Agreeing(date, date);
            if (date.Year < 1900) expected.Year1 = expected.Year2 = "1900";
            EXPECT_EQ(Shown::Now(), expected);
        });
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

TEST_F(TodayOutsideTheYears, OnTheTwentyNinthOfFebruary2504TheBoxComesFirstAndTheRestIsSkipped) {
    const YearMonthDay today = Ymd(2504, 2, 29);
    platform.Facts().SetToday(today);
    bool shownDuringBox = true;
    WhileABoxIsOpen([&] { shownDuringBox = Form1->Visible(); });
    Then([this, today] {
        EXPECT_TRUE(platform.Windows().Info(MainWindow()).Visible);
        Shown expected = Shown::Agreeing(today, today);
        expected.Year1 = "2500";
        expected.Year2 = "1900";
        EXPECT_EQ(Shown::Now(), expected);
        EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar1);
        ExpectCurrentCellMarked(*Form1->Calendar1, true);
        ExpectCurrentCellMarked(*Form1->Calendar2, false);
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].Text, kDateError);
    EXPECT_EQ(driver.Boxes()[0].Caption, "spanly");
    EXPECT_FALSE(shownDuringBox);
}

using Scaling = ScriptedRun;

TEST_F(Scaling, TheFontFollowsThePixelsPerInchAndTheLayoutTheHeightOfAZero) {
    const std::pair<int, int> cases[] = {{96, -11}, {120, -14}, {144, -17}};
    for (const auto& [ppi, fontHeight] : cases) {
        SCOPED_TRACE(::testing::Message() << ppi << " pixels per inch");
        platform.Facts().SetPixelsPerInch(ppi);
        Then([this, ppi, fontHeight] {
            EXPECT_EQ(Form1->Font().Face.Height, fontHeight);
            EXPECT_EQ(Form1->Calendar2->Font().Face.Height, fontHeight);
            EXPECT_EQ(Form1->Label1->Font().Face.Height, fontHeight);
            const int zero =
                platform.Drawing().MeasuringCanvas().TextExtent("0", Form1->Font().Face).Height;
            if (ppi == 96) {
                EXPECT_EQ(zero, 13);
            } else {
                EXPECT_GT(zero, 13);
            }
            const auto scaled = [zero](int v) {
                return static_cast<int>(std::lround(static_cast<double>(v) * zero / 13));
            };
            const auto bounds = [&](int left, int top, int width, int height) {
                return Rect{scaled(left), scaled(top), scaled(left + width), scaled(top + height)};
            };
            EXPECT_EQ(Form1->Calendar1->BoundsRect(), bounds(8, 48, 321, 145));
            EXPECT_EQ(Form1->Calendar2->BoundsRect(), bounds(8, 224, 321, 145));
            EXPECT_EQ(Form1->SpinEdit2->Left(), scaled(272));
            EXPECT_EQ(Form1->SpinEdit2->Top(), scaled(200));
            EXPECT_EQ(Form1->ComboBox2->Left(), scaled(8));
            EXPECT_EQ(Form1->ComboBox2->Top(), scaled(200));
            EXPECT_EQ(Form1->ComboBox2->Width(), scaled(105) - scaled(8));
            EXPECT_EQ(Form1->Label4->Left(), scaled(312));
            EXPECT_EQ(Form1->Label4->Top(), scaled(8));
            const Size client{scaled(336), scaled(369)};
            EXPECT_EQ(Form1->ClientWidth(), client.Width);
            EXPECT_EQ(Form1->ClientHeight(), client.Height);
            const WindowInfo info = platform.Windows().Info(MainWindow());
            EXPECT_EQ(info.ClientSize, client);
            // The window's own place is never scaled.
            EXPECT_EQ(info.Position, (Point{238, 157}));
            // The labels were measured in the scaled font.
            const Size zeroExtent =
                platform.Drawing().MeasuringCanvas().TextExtent("0", Form1->Font().Face);
            EXPECT_EQ(Form1->Label1->Width(), zeroExtent.Width);
            EXPECT_EQ(Form1->Label1->Height(), zeroExtent.Height);
        });
        EXPECT_EQ(Run(), 0);
    }
}

class ResultLine : public ScriptedRun {
  protected:
    // Whether any pixel of the area, within the client area, differs from the window's face
    // colour.
    bool HasInk(const Rect& area) {
        const Color face = platform.Drawing().SystemColor(SysColor::BtnFace);
        const Rect visible = area.Intersect({0, 0, Form1->ClientWidth(), Form1->ClientHeight()});
        for (int y = visible.Top; y < visible.Bottom; ++y) {
            for (int x = visible.Left; x < visible.Right; ++x) {
                if (!(platform.Drawing().PixelAt(MainWindow(), {x, y}) == face)) return true;
            }
        }
        return false;
    }
};

TEST_F(ResultLine, AFiveDigitWeekCountRunsPastTheRightEdgeAndTheWindowKeepsItsWidth) {
    // Through the year fields: the first held down to 1900, the second held up to 2500; the
    // steps at the bounds change nothing.
    HoldStepButton(&TForm1::SpinEdit1, false, 110);
    HoldStepButton(&TForm1::SpinEdit2, true, 510);
    Then([this] {
        const Shown shown = Shown::Now();
        EXPECT_EQ(shown, Shown::Agreeing(Ymd(1900, 1, 25), Ymd(2500, 1, 25)));
        EXPECT_EQ(shown.Weeks.size(), 5u);
        EXPECT_EQ(driver.BeepCount(), 0);
        EXPECT_EQ(Form1->Label4->Left(), 312);
        EXPECT_EQ(Form1->Label4->Width(), 30);
        EXPECT_GT(Form1->Label4->Left() + Form1->Label4->Width(), 336);
        EXPECT_EQ(Form1->ClientWidth(), 336);
        EXPECT_EQ(platform.Windows().Info(MainWindow()).ClientSize, (Size{336, 369}));
        // The day count stays well left of "Недель".
        EXPECT_EQ(Form1->Label1->Width(), 36);
        EXPECT_LT(Form1->Label1->Left() + Form1->Label1->Width(), Form1->Label3->Left());
        // The fourth digit is drawn up to the edge.
        EXPECT_TRUE(HasInk({330, 8, 336, 21})) << Form1->Label4->Caption();
    });
    // Out of the year field and back in by the keyboard selects the whole year; Delete empties
    // it, which takes the second calendar to 1900 too. The shorter counts leave nothing of the
    // longer ones behind.
    Press(Key::Tab);
    Press(Key::Tab, kShift);
    Press(Key::Delete);
    Then([this] {
        EXPECT_EQ(Form1->Label1->Caption(), "0");
        EXPECT_EQ(Form1->Label4->Caption(), "0");
        const auto rightOf = [](const TLabel& label, int right) {
            return Rect{label.Left() + label.Width(), label.Top(), right, label.Top() + 13};
        };
        EXPECT_FALSE(HasInk(rightOf(*Form1->Label1, Form1->Label3->Left())));
        EXPECT_FALSE(HasInk(rightOf(*Form1->Label4, 336)));
        EXPECT_TRUE(HasInk(Form1->Label4->BoundsRect()));
        EXPECT_EQ(Shown::Now().Date2, Ymd(1900, 1, 25));
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

using Keyboard = ScriptedRun;

namespace {

std::vector<TControl*> TabOrder() {
    return {Form1->Calendar1, Form1->Calendar2, Form1->ComboBox1,
            Form1->ComboBox2, Form1->SpinEdit1, Form1->SpinEdit2};
}

}  // namespace

TEST_F(Keyboard, TabCyclesTheTabOrderShiftTabGoesBackAndCtrlOrAltTabStays) {
    for (int i = 1; i <= 6; ++i) {
        Press(Key::Tab);
        Then([i] { EXPECT_EQ(Form1->ActiveControl(), TabOrder()[i % 6]) << "Tab " << i; });
    }
    for (int i = 1; i <= 7; ++i) {
        Press(Key::Tab, kShift);
        Then([i] {
            EXPECT_EQ(Form1->ActiveControl(), TabOrder()[(6 - i % 6) % 6]) << "Shift+Tab " << i;
        });
    }
    // From SpinEdit2, where Shift+Tab left the focus, then from Calendar1 and from ComboBox1.
    const std::pair<int, int> stops[] = {{0, 5}, {1, 0}, {2, 2}};
    for (const auto& [tabs, at] : stops) {
        PressTimes(tabs, Key::Tab);
        for (const unsigned modifiers :
             std::initializer_list<unsigned>{kCtrl, kAlt, kCtrl | kShift, kAlt | kShift}) {
            Press(Key::Tab, modifiers);
            Then([at, modifiers] {
                EXPECT_EQ(Form1->ActiveControl(), TabOrder()[at]) << "modifiers " << modifiers;
            });
        }
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(Keyboard, EnterAndEscapeDoNothingAtWindowLevel) {
    platform.Facts().SetToday(Ymd(2010, 6, 15));
    const Shown atStart = Shown::Agreeing(Ymd(2010, 6, 15), Ymd(2010, 6, 15));
    for (int i = 0; i < 6; ++i) {
        for (const Key key : {Key::Return, Key::Escape}) {
            Press(key);
            Then([this, i, key, atStart] {
                SCOPED_TRACE(::testing::Message()
                             << "key " << static_cast<int>(key) << " on " << TabOrder()[i]->Name());
                EXPECT_EQ(Form1->ActiveControl(), TabOrder()[i]);
                EXPECT_EQ(Shown::Now(), atStart);
                EXPECT_TRUE(platform.Windows().Info(MainWindow()).Visible);
                EXPECT_EQ(platform.Windows().ActiveWindow(), MainWindow());
                EXPECT_TRUE(driver.Boxes().empty());
            });
        }
        Press(Key::Tab);
    }
    EXPECT_EQ(Run(), 0);
}

using Lifecycle = ScriptedRun;

TEST_F(Lifecycle, MinimisingAndRestoringKeepsTheDatesAndTheCounts) {
    ClickDay(&TForm1::Calendar2, 3);
    const Shown picked = Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 3));
    Then(
        [this] { platform.Loop().PostToQueue(Message::For(MainWindow(), MessageKind::Minimize)); });
    Then([this] {
        const WindowId application = ApplicationHooks::Installed()->ApplicationWindow();
        EXPECT_EQ(platform.Windows().WindowState(application), ShowState::Minimized);
        platform.Loop().PostToQueue(Message::For(application, MessageKind::Restore));
    });
    Then([this, picked] {
        const WindowInfo info = platform.Windows().Info(MainWindow());
        EXPECT_TRUE(info.Visible);
        EXPECT_EQ(info.State, ShowState::Normal);
        EXPECT_EQ(info.Position, (Point{238, 157}));
        EXPECT_EQ(Shown::Now(), picked);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Lifecycle, ASettingsChangeGivesBothCalendarsTheNewWeekdayNames) {
    Then([this] {
        platform.Facts().SetShortWeekdayNames({"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", ""});
        platform.Loop().PostToQueue(Message::For(ApplicationHooks::Installed()->ApplicationWindow(),
                                                 MessageKind::SettingsChanged));
    });
    Then([] {
        for (const TCalendar* calendar : {Form1->Calendar1, Form1->Calendar2}) {
            EXPECT_EQ(calendar->CellText({0, 0}), "Вс");
            EXPECT_EQ(calendar->CellText({6, 0}), "Sat");
        }
    });
    EXPECT_EQ(Run(), 0);
}

// The session ends while the program is in the middle of something: the end steps wait for
// every box's loop to unwind, and nothing of a window runs after its window is gone.
enum class During { StartUpBox, RefusedStepBox, OpenList, CalendarDrag, SpinRepeat };

class SessionEnd : public ScriptedRun, public ::testing::WithParamInterface<During> {
  protected:
    void EndTheSession() {
        const WindowId application = ApplicationHooks::Installed()->ApplicationWindow();
        platform.Loop().PostToQueue(Message::For(application, MessageKind::QueryEndSession));
        platform.Loop().PostToQueue(Message::For(application, MessageKind::EndSession));
    }
};

TEST_P(SessionEnd, EndsTheProgramWithExitCodeZero) {
    // The boxes come from the 29th of February: at start-up outside the years, and on a step.
    platform.Facts().SetToday(GetParam() == During::StartUpBox       ? Ymd(2504, 2, 29)
                              : GetParam() == During::RefusedStepBox ? Ymd(2000, 2, 29)
                                                                     : Ymd(2000, 1, 25));
    switch (GetParam()) {
        case During::StartUpBox:
            WhileABoxIsOpen([this] { EndTheSession(); });
            break;
        case During::RefusedStepBox:
            WhileABoxIsOpen([this] { EndTheSession(); });
            ClickStepButton(&TForm1::SpinEdit1, true);
            break;
        case During::OpenList:
            Then([this] {
                const TComboBox& box = *Form1->ComboBox1;
                driver.Click(MainWindow(), Centre(BoundsOnForm(box, box.ButtonRect())));
            });
            Then([this] {
                ASSERT_TRUE(Form1->ComboBox1->DroppedDown());
                EndTheSession();
            });
            break;
        case During::CalendarDrag:
            Then([this] {
                driver.MouseDown(MainWindow(), DayCentre(*Form1->Calendar1, 10));
                driver.MouseMove(MainWindow(), {20, 360});
            });
            LetTimePass();
            Then([this] { EndTheSession(); });
            break;
        case During::SpinRepeat:
            Then([this] {
                driver.MouseDown(MainWindow(), StepButtonCentre(*Form1->SpinEdit2, false));
            });
            LetTimePass();
            Then([this] {
                ASSERT_EQ(Form1->SpinEdit2->Text(), "1999");
                EndTheSession();
            });
            break;
    }
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(driver.Boxes().size(),
              GetParam() == During::StartUpBox || GetParam() == During::RefusedStepBox ? 1u : 0u);
}

std::string NameOf(const ::testing::TestParamInfo<During>& info) {
    constexpr const char* kNames[] = {"StartUpBox", "RefusedStepBox", "OpenList", "CalendarDrag",
                                      "SpinRepeat"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(During, SessionEnd,
                         ::testing::Values(During::StartUpBox, During::RefusedStepBox,
                                           During::OpenList, During::CalendarDrag,
                                           During::SpinRepeat),
                         NameOf);

using Mouse = ScriptedRun;

TEST_F(Mouse, APressOutsideTheOpenListOnlyClosesIt) {
    Then([this] {
        const TComboBox& box = *Form1->ComboBox1;
        driver.Click(MainWindow(), Centre(BoundsOnForm(box, box.ButtonRect())));
    });
    Then([] { ASSERT_TRUE(Form1->ComboBox1->DroppedDown()); });
    ClickDay(&TForm1::Calendar2, 15);
    Then([] {
        EXPECT_FALSE(Form1->ComboBox1->DroppedDown());
        EXPECT_EQ(Form1->ActiveControl(), Form1->ComboBox1);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 25)));
    });
    ClickDay(&TForm1::Calendar2, 15);
    Then([] {
        EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar2);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 15)));
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Mouse, OnlyTheLeftButtonPicksADayAndTheLabelsTakeNoFocus) {
    for (const MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
        Then([this, button] {
            driver.Click(MainWindow(), DayCentre(*Form1->Calendar2, 15), button);
        });
        Then([] {
            // Any press gives the calendar the focus.
            EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar2);
            EXPECT_EQ(Form1->Calendar2->Day(), 25);
        });
        Press(Key::Tab, kShift);
    }
    for (TLabel* TForm1::*label : {&TForm1::Label1, &TForm1::Label2, &TForm1::Label3}) {
        Then([this, label] {
            const TLabel& l = *(Form1->*label);
            driver.Click(MainWindow(), Centre(l.BoundsRect()));
        });
        Then([] { EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar1); });
    }
    // The window's own face, between the first month list and the first year field.
    ClickAt({200, 30});
    Then([] {
        EXPECT_EQ(Form1->ActiveControl(), Form1->Calendar1);
        EXPECT_EQ(Shown::Now(), Shown::Agreeing(Ymd(2000, 1, 25), Ymd(2000, 1, 25)));
    });
    EXPECT_EQ(Run(), 0);
}

// The marks that are not text, in the classic, the dark and a white-on-black colour set: the
// arrows of the month lists and the year fields, the lines between the weekday names and the
// open list's frame stand out from the ground they are drawn on by at least 3:1, every pixel.
struct ColorSet {
    std::string Name;
    std::function<void(HeadlessPlatform&)> Use;
    friend void PrintTo(const ColorSet& set, std::ostream* out) { *out << set.Name; }
};

class Marks : public ScriptedRun, public ::testing::WithParamInterface<ColorSet> {
  protected:
    // The area's pixels that are not the ground: how many, and the weakest ratio of any of them
    // to the ground (21 when there is none).
    struct Found {
        int Count = 0;
        double Weakest = 21;
    };
    Found MarksIn(WindowId window, const Rect& area, Color ground) const {
        Found found;
        for (const Color p : PixelsOf(platform, window, area)) {
            if (p == ground) continue;
            ++found.Count;
            found.Weakest = std::min(found.Weakest, ContrastRatio(p, ground));
        }
        return found;
    }
    // A mark of `least` pixels at least in the area, every one at 3:1.
    void ExpectMark(WindowId window, const Rect& area, Color ground, int least,
                    const std::string& what) const {
        const Found found = MarksIn(window, area, ground);
        EXPECT_GE(found.Count, least) << what;
        EXPECT_GE(found.Weakest, kMarkContrast) << what;
    }
};

TEST_P(Marks, ArrowsLinesAndTheListsFrameStandOutFromTheirGround) {
    GetParam().Use(platform);
    Then([this] {
        const Color face = platform.Drawing().SystemColor(SysColor::BtnFace);
        for (const TComboBox* box : {Form1->ComboBox1, Form1->ComboBox2}) {
            // Seven, five, three and one pixels.
            ExpectMark(MainWindow(), BoundsOnForm(*box, box->ButtonRect().Inflate(-2, -2)), face,
                       16, box->Name());
        }
        for (const TSpinEdit* field : {Form1->SpinEdit1, Form1->SpinEdit2}) {
            for (const TTimerSpeedButton* button :
                 {&field->Button().UpButton(), &field->Button().DownButton()}) {
                // Five, three and one pixels.
                ExpectMark(MainWindow(), BoundsOnForm(*field, button->BoundsRect().Inflate(-2, -2)),
                           face, 9, field->Name());
            }
        }
        for (const TCalendar* calendar : {Form1->Calendar1, Form1->Calendar2}) {
            const TCustomGrid::Geometry& grid = calendar->CellGeometry();
            const Rect first = BoundsOnForm(*calendar, grid.CellRect({0, 0}));
            const Color ground =
                platform.Drawing().PixelAt(MainWindow(), {first.Left + 1, first.Top + 1});
            // The last column's line lies beyond the calendar's right edge.
            for (int col = 0; col < 6; ++col) {
                const Rect cell = BoundsOnForm(*calendar, grid.CellRect({col, 0}));
                const Rect line{cell.Right, cell.Top, cell.Right + grid.LineWidth, cell.Bottom};
                ExpectMark(MainWindow(), line, ground, line.Width() * line.Height(),
                           calendar->Name() + " after weekday " + std::to_string(col));
            }
            const Rect below{first.Left, first.Bottom, first.Right, first.Bottom + grid.LineWidth};
            ExpectMark(MainWindow(), below, ground, below.Width() * below.Height(),
                       calendar->Name() + " below the weekdays");
        }
        Form1->ComboBox1->SetDroppedDown(true);
    });
    Then([this] {
        const WindowId list = Form1->ComboBox1->DropDownList().Handle();
        const Size size = platform.Windows().ClientSize(list);
        const Color ground = platform.Drawing().SystemColor(SysColor::Window);
        for (const Rect& side :
             {Rect{0, 0, size.Width, 1}, Rect{0, size.Height - 1, size.Width, size.Height},
              Rect{0, 0, 1, size.Height}, Rect{size.Width - 1, 0, size.Width, size.Height}}) {
            ExpectMark(list, side, ground, side.Width() * side.Height(), "the list's frame");
        }
        Form1->ComboBox1->SetDroppedDown(false);
    });
    EXPECT_EQ(Run(), 0);
}

// Every control's 3D edges are drawn in the set's colours, as the faces and texts beside them.
TEST_P(Marks, TheControlsEdgesAreInTheSetsColours) {
    GetParam().Use(platform);
    Then([this] {
        struct Drawn {
            const TControl& Control;
            Rect Area;  // in the control
            Edge Kind;
        };
        const TCalendar& calendar = *Form1->Calendar1;
        const TSpinEdit& field = *Form1->SpinEdit1;
        const TComboBox& box = *Form1->ComboBox1;
        const Drawn edges[] = {
            {box, box.ClientRect(), Edge::Sunken},
            {box, box.ButtonRect(), Edge::Raised},
            {field, field.ClientRect(), Edge::Sunken},
            // The lower button: its top row lies over the upper one's bottom row.
            {field, field.Button().DownButton().BoundsRect(), Edge::Raised},
            {calendar, calendar.CellGeometry().CellRect({3, 0}), Edge::RaisedInner},
        };
        for (const Drawn& drawn : edges) {
            const EdgeCase& edge = EdgeCaseOf(drawn.Kind);
            for (const EdgePixel& pixel :
                 EdgePixels(edge, BoundsOnForm(drawn.Control, drawn.Area))) {
                EXPECT_EQ(platform.Drawing().PixelAt(MainWindow(), pixel.At),
                          platform.Drawing().SystemColor(pixel.Shows))
                    << drawn.Control.Name() << "'s " << edge.Name << " edge at " << pixel.At.X
                    << ", " << pixel.At.Y;
            }
        }
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Colors, Marks,
                         ::testing::Values(ColorSet{"Classic", [](HeadlessPlatform&) {}},
                                           ColorSet{"Dark",
                                                    [](HeadlessPlatform& platform) {
                                                        platform.Drawing().SetColorScheme(
                                                            ColorScheme::Dark);
                                                    }},
                                           ColorSet{"WhiteOnBlack", UseWhiteOnBlackColors}),
                         [](const ::testing::TestParamInfo<ColorSet>& set) {
                             return set.param.Name;
                         });

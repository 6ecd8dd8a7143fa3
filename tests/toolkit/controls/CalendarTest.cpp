// The month calendar in a small form on the headless platform: its month layout, the date
// setters and their change notification, every kind of user input, and its look.
#include "toolkit/controls/TCalendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EConvertError.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/toolkit/DesktopColors.h"
#include "toolkit/TForm.h"

using namespace spanly;

namespace {

// Top-left corner of the calendar on the form, matching the SetBounds call in Start. Tests that
// read pixels through PixelsOf shift calendar-local rectangles by this offset, so the two must
// stay equal.
constexpr Point kCalendarAt{8, 8};
// January 2000 begins on a Saturday, so with the week starting on Sunday the 25th is a Tuesday in
// row 5, column 2. Most tests expect {2, 5} as the starting current cell because of this.
constexpr YearMonthDay k25Jan2000{2000, 1, 25};

// Numbers are not zero-padded, so 25 January 2000 reads "2000-1-25". The change events recorded by
// Record and the expected Events tables use the same form.
std::string DateText(const TCalendar& c) {
    return std::to_string(c.Year()) + "-" + std::to_string(c.Month()) + "-" +
           std::to_string(c.Day());
}

// Each test must call Start before any helper that touches `calendar`, because the pointer stays
// null until then.
class CalendarTest : public ::testing::Test {
  protected:
    // A form holding one 321 x 145 calendar that starts on `today`, shown and active, with its
    // events recorded.
    TCalendar& Start(YearMonthDay today) {
        // Today must be set before the calendar is constructed, because a new calendar takes its
        // date from today.
        platform.Facts().SetToday(today);
        // The calendar gets the form as its owner and the fixture keeps it only as a raw pointer.
        // The fixture itself never deletes it.
        form = std::make_unique<TForm>(nullptr);
        // 8 + 321 + 8 = 337, so the calendar has the same 8-pixel margin on the right as on the
        // left. At 145 high from y 8 it ends at 153, inside the 200-pixel client height.
        form->SetClientWidth(337);
        form->SetClientHeight(200);
        calendar = new TCalendar(form.get());
        calendar->SetParent(form.get());
        calendar->SetBounds(kCalendarAt.X, kCalendarAt.Y, 321, 145);
        // The week cells and the strip below the grid are painted in this colour.
        // BackgroundsBevelGridLinesAndTheStripBelow and InkTest expect it at their sample points.
        calendar->SetColor(cl3DLight);
        // An empty prefix makes the events read "click" and "change 2000-1-30", the form the
        // Events tables expect.
        Record(*calendar, "");
        form->Show();
        // Delivers the messages queued by Show, so the form is painted and active and the calendar
        // has the focus before the test reads pixels or presses keys.
        driver.ProcessPending();
        return *calendar;
    }

    // The prefix keeps two calendars' events apart in the one shared `events` list. Each handler
    // appends in the order the calendar fires it, so a test also checks that the click comes
    // before the change.
    void Record(TCalendar& c, const std::string& name) {
        c.OnClick = [this, name](TComponent*) { events.push_back(name + "click"); };
        c.OnDblClick = [this, name](TComponent*) { events.push_back(name + "dblclick"); };
        // The handler reads the date while the notification is running. The recorded text
        // therefore shows that the calendar has already taken the new date before OnChange fires.
        c.OnChange = [this, name, &c](TComponent* sender) {
            EXPECT_EQ(sender, &c);
            events.push_back(name + "change " + DateText(c));
        };
    }

    // The form's point at the given point of the calendar.
    static Point OnForm(const TCalendar& c, Point local) {
        // Driver input and PixelAt work in the form's client coordinates. Adding the calendar's
        // Left and Top converts a calendar point, for example (112, 110) → (120, 118).
        return {c.Left() + local.X, c.Top() + local.Y};
    }
    static Point Centre(const TCalendar& c, GridCell cell) {
        // Integer midpoint of the cell. Cell {3, 3} spans 138..183 by 60..79, so its centre is
        // (160, 69), which is (168, 77) on the form.
        const Rect r = c.CellGeometry().CellRect(cell);
        return OnForm(c, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // Uses the fixture's own calendar, so it is valid only after Start.
    Point Centre(GridCell cell) const { return Centre(*calendar, cell); }

    Color Pixel(Point local) const {
        // The calendar's pixels are read from the form's window, at the converted point.
        return platform.Drawing().PixelAt(form->Handle(), OnForm(*calendar, local));
    }

    // Finds a day by its cell text instead of by TCalendar::CellOfDay. This keeps the check
    // independent of the arithmetic being tested.
    GridCell DayCell(int day) const {
        for (int row = 1; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                if (calendar->CellText({col, row}) == std::to_string(day)) return {col, row};
            }
        }
        // A missing day marks the test failed but does not stop it. The returned {} then fails
        // whatever comparison follows.
        ADD_FAILURE() << "no cell shows day " << day;
        return {};
    }

    // Members are built in declaration order, and `driver` is built from `platform`, so `platform`
    // must stay declared first. In reverse order on destruction, `form` goes before `driver` and
    // `platform`.
    HeadlessPlatform platform;
    HeadlessDriver driver{platform};
    std::unique_ptr<TForm> form;
    TCalendar* calendar = nullptr;
    // Shared by every handler that Record installs. Tests compare the whole sequence, not just its
    // last entry.
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Names each case of a table after its Name.
struct {
    // Names each parameterised test after its case. Within one suite the names must be unique and
    // made only of letters, digits and underscores, as GoogleTest requires.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return test.param.Name;
    }
} NameOf;

// A failing case shows its name rather than its bytes.
template <class Case>
requires requires(const Case& c) { c.Name; }
// Found by argument-dependent lookup because it sits in the same namespace as the case structs.
// The constraint limits it to types with a Name member.
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

// --- Creation and the month's layout -----------------------------------------------------------

TEST_F(CalendarTest, CreationStartsOnTodayAsASevenBySevenGridWithoutNotifying) {
    // February 2015 begins on a Sunday, so the 11th, a Wednesday, is in row 2 at column 3. That
    // gives the CurrentCell {3, 2} checked below.
    TCalendar& c = Start({2015, 2, 11});
    EXPECT_EQ(DateText(c), "2015-2-11");
    EXPECT_TRUE(c.UseCurrentDate());
    EXPECT_EQ(c.ColCount(), 7);
    EXPECT_EQ(c.RowCount(), 7);
    EXPECT_EQ(c.FixedRows(), 1);
    EXPECT_EQ(c.StartOfWeek(), 0);
    EXPECT_EQ(c.GridLineWidth(), 1);
    EXPECT_FALSE(c.ReadOnly());
    EXPECT_TRUE(c.TabStop());
    EXPECT_EQ(c.CurrentCell(), (GridCell{3, 2}));
    // Loading StartOfWeek 0, the value it has, does nothing either.
    c.SetStartOfWeek(0);
    // Neither construction nor re-setting the current week start fires OnChange.
    EXPECT_EQ(events, Events{});
}

struct MonthLayoutCase {
    const char* Name;
    // Also picks the day whose cell must be the current one after the layout is built.
    YearMonthDay Date;
    // Column 0 shows this weekday, with 0 for Sunday, 1 for Monday and 6 for Saturday, as the
    // Header rows of the cases show.
    TDayOfWeek StartOfWeek;
    // Every week row, columns 0 to 6; 0 for a blank cell.
    int Days[6][7];
    // Expected header texts, column 0 first. Each list is the Sunday-to-Saturday names rotated by
    // StartOfWeek.
    const char* Header[7];
};

class MonthLayoutTest : public CalendarTest,
                        public ::testing::WithParamInterface<MonthLayoutCase> {};

TEST_P(MonthLayoutTest, CellsShowTheMonthsDaysFromTheFirstsWeekday) {
    const MonthLayoutCase& m = GetParam();
    TCalendar& c = Start(m.Date);
    // Changing the week start after creation must rebuild the whole layout and move the current
    // cell with its day.
    c.SetStartOfWeek(m.StartOfWeek);
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(c.CellText({col, 0}), m.Header[col]) << "header column " << col;
    }
    for (int row = 1; row <= 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            // The table has no header row, so week row 1 is index 0.
            const int day = m.Days[row - 1][col];
            EXPECT_EQ(c.CellText({col, row}), day == 0 ? "" : std::to_string(day))
                << "column " << col << ", row " << row;
            // Wherever the date's own day appears, that cell must be the current one. For
            // January2000FromMonday, the 31st must be current at {0, 6}.
            if (day == m.Date.Day) {
                EXPECT_EQ(c.CurrentCell(), (GridCell{col, row}));
            }
        }
    }
    EXPECT_EQ(events, Events{}) << "neither creation nor StartOfWeek notifies";
}

// Each case has both a full-row month and a month ending in blank rows, so the blank cells of rows
// 5 and 6 are checked too.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthLayoutTest,
    ::testing::Values(
        // January 2000 begins on a Saturday: day 1 in column 6, days 30 and 31 in row 6.
        MonthLayoutCase{"January2000",
                        {2000, 1, 25},
                        0,
                        {{0, 0, 0, 0, 0, 0, 1},
                         {2, 3, 4, 5, 6, 7, 8},
                         {9, 10, 11, 12, 13, 14, 15},
                         {16, 17, 18, 19, 20, 21, 22},
                         {23, 24, 25, 26, 27, 28, 29},
                         {30, 31, 0, 0, 0, 0, 0}},
                        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        // February 2015 begins on a Sunday and fills exactly four rows.
        MonthLayoutCase{"February2015",
                        {2015, 2, 28},
                        0,
                        {{1, 2, 3, 4, 5, 6, 7},
                         {8, 9, 10, 11, 12, 13, 14},
                         {15, 16, 17, 18, 19, 20, 21},
                         {22, 23, 24, 25, 26, 27, 28},
                         {0, 0, 0, 0, 0, 0, 0},
                         {0, 0, 0, 0, 0, 0, 0}},
                        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        // The week starting on Monday moves January 2000 one column to the left.
        MonthLayoutCase{"January2000FromMonday",
                        {2000, 1, 31},
                        1,
                        {{0, 0, 0, 0, 0, 1, 2},
                         {3, 4, 5, 6, 7, 8, 9},
                         {10, 11, 12, 13, 14, 15, 16},
                         {17, 18, 19, 20, 21, 22, 23},
                         {24, 25, 26, 27, 28, 29, 30},
                         {31, 0, 0, 0, 0, 0, 0}},
                        {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        // Starting on Saturday puts a Saturday first in column 0.
        MonthLayoutCase{"January2000FromSaturday",
                        {2000, 1, 1},
                        6,
                        {{1, 2, 3, 4, 5, 6, 7},
                         {8, 9, 10, 11, 12, 13, 14},
                         {15, 16, 17, 18, 19, 20, 21},
                         {22, 23, 24, 25, 26, 27, 28},
                         {29, 30, 31, 0, 0, 0, 0},
                         {0, 0, 0, 0, 0, 0, 0}},
                        {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}}),
    NameOf);

TEST(CalendarArithmetic, FirstColumnCellOfDayAndDayInCell) {
    // Weekday of the first (1 = Sunday) and week start give the first column.
    EXPECT_EQ(TCalendar::FirstDayColumn(7, 0), 6);
    // All four results fit (weekday − 1 − start + 7) mod 7. For example, a Monday first with a
    // Saturday start gives (2 − 1 − 6 + 7) mod 7 = 2, so the columns run Saturday, Sunday, then
    // Monday.
    EXPECT_EQ(TCalendar::FirstDayColumn(1, 0), 0);
    EXPECT_EQ(TCalendar::FirstDayColumn(1, 1), 6);
    EXPECT_EQ(TCalendar::FirstDayColumn(2, 6), 2);
    // A day's cell index is firstColumn + day − 1, counted across the 7-column rows starting at
    // row 1. The 31st with first column 6 is index 36, which is row 1 + 36 / 7 = 6 and column 36
    // mod 7 = 1.
    EXPECT_EQ(TCalendar::CellOfDay(6, 1), (GridCell{6, 1}));
    EXPECT_EQ(TCalendar::CellOfDay(6, 31), (GridCell{1, 6}));
    EXPECT_EQ(TCalendar::CellOfDay(0, 28), (GridCell{6, 4}));
    EXPECT_EQ(TCalendar::DayInCell(6, 31, {1, 6}), 31);
    // DayInCell inverts CellOfDay. Cell {2, 6} would be day 32 in a 31-day month, so it returns 0.
    // Cell {5, 1} would be day 0, before the first, and also returns 0.
    EXPECT_EQ(TCalendar::DayInCell(6, 31, {2, 6}), 0);
    EXPECT_EQ(TCalendar::DayInCell(6, 31, {5, 1}), 0);
    EXPECT_EQ(TCalendar::DayInCell(6, 31, {6, 0}), 0) << "the header holds no day";
    // Row 5 of a Sunday-first February with 28 days would start at day 29, so the cell is blank.
    EXPECT_EQ(TCalendar::DayInCell(0, 28, {0, 5}), 0);
}

// --- Sizing and geometry -----------------------------------------------------------------------

TEST_F(CalendarTest, CellsShareTheClientAreaAndEachCellOwnsItsGridLines) {
    TCalendar& c = Start(k25Jan2000);
    const TCustomGrid::Geometry& g = c.CellGeometry();
    // Every width and height in this test fits (extent + line width) / 7 − line width in integer
    // division. Here (321 + 1) / 7 − 1 = 45 and (145 + 1) / 7 − 1 = 19.
    EXPECT_EQ(c.ColWidth(), 45);
    EXPECT_EQ(c.RowHeight(), 19);
    // Seven pitches of 46 give 322, one more than the 321-pixel client width, so the last column's
    // grid line falls outside it. Seven pitches of 20 give 140, which leaves rows 140 to 144 as
    // the strip below the grid.
    EXPECT_EQ(g.Extent(), (Size{322, 140}));
    EXPECT_EQ(g.CellRect({0, 0}), (Rect{0, 0, 45, 19}));
    // Cell {6, 6} starts at 6 × 46 = 276 and 6 × 20 = 120.
    EXPECT_EQ(g.CellRect({6, 6}), (Rect{276, 120, 321, 139}));
    struct Hit {
        Point At;
        std::optional<GridCell> Cell;
    };
    // A cell's right and bottom grid lines belong to it: (45, 19) is still {0, 0}, and (46, 20) is
    // the first pixel of {1, 1}. The strip below the grid and points left of 0 belong to no cell.
    for (const Hit& hit :
         {Hit{{0, 0}, GridCell{0, 0}}, Hit{{44, 18}, GridCell{0, 0}}, Hit{{45, 19}, GridCell{0, 0}},
          Hit{{46, 20}, GridCell{1, 1}}, Hit{{320, 139}, GridCell{6, 6}},
          Hit{{10, 140}, std::nullopt}, Hit{{-1, 10}, std::nullopt}}) {
        EXPECT_EQ(g.CellAt(hit.At), hit.Cell) << hit.At.X << "," << hit.At.Y;
    }
    c.SetGridLineWidth(2);
    // (321 + 2) / 7 − 2 = 44, while the height stays (145 + 2) / 7 − 2 = 19.
    EXPECT_EQ(c.ColWidth(), 44);
    EXPECT_EQ(c.RowHeight(), 19);
    c.SetBounds(c.Left(), c.Top(), 160, 90);
    // At 160 × 90 with 2-pixel lines, (162) / 7 − 2 = 21 and (92) / 7 − 2 = 11.
    EXPECT_EQ(c.ColWidth(), 21);
    EXPECT_EQ(c.RowHeight(), 11);
    EXPECT_EQ(events, Events{}) << "resizing never notifies";
}

// --- Setting Year, Month and Day ---------------------------------------------------------------

enum class Field { Year, Month, Day };

struct SetterCase {
    const char* Name;
    YearMonthDay Start;
    Field Which;
    int Value;
    // With Fails set, Result must equal Start, since a refused setter must leave the date as it
    // was.
    std::optional<YearMonthDay> Result;  // none: ignored; equal to Start: an error
    // True when the setter must throw EConvertError instead of silently doing nothing.
    bool Fails = false;
};

class SetterTest : public CalendarTest, public ::testing::WithParamInterface<SetterCase> {};

// Sends one value to the setter for the chosen field, so a single table can cover all three
// setters.
void Set(TCalendar& c, Field which, int value) {
    switch (which) {
        case Field::Year:
            return c.SetYear(value);
        case Field::Month:
            return c.SetMonth(value);
        case Field::Day:
            return c.SetDay(value);
    }
}

TEST_P(SetterTest, IgnoresRefusesOrChangesAndNotifiesOnce) {
    const SetterCase& s = GetParam();
    TCalendar& c = Start(s.Start);
    // Kept so that the ignored and refused cases can check that the current cell did not move
    // either.
    const GridCell startCell = c.CurrentCell();
    std::vector<std::string> seenInHandler;
    // Replaces the handler installed by Start. It checks that by the time OnChange fires,
    // UseCurrentDate is already off and the current cell already shows the new day.
    c.OnChange = [&](TComponent* sender) {
        EXPECT_EQ(sender, &c);
        EXPECT_FALSE(c.UseCurrentDate());
        EXPECT_EQ(c.CurrentCell(), DayCell(c.Day()));
        seenInHandler.push_back(DateText(c));
    };
    if (s.Fails) {
        try {
            Set(c, s.Which, s.Value);
            // Reached only if the setter returned normally, which a Fails case does not allow.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            // Both the exception type and its exact text are part of the expected behaviour.
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    } else {
        Set(c, s.Which, s.Value);
    }
    // Cases without a Result expect the start date unchanged.
    const YearMonthDay expected = s.Result.value_or(s.Start);
    EXPECT_EQ(c.Year(), expected.Year);
    EXPECT_EQ(c.Month(), expected.Month);
    EXPECT_EQ(c.Day(), expected.Day);
    // An accepted change fires OnChange exactly once, with the new date, and turns off
    // UseCurrentDate.
    if (s.Result && !s.Fails) {
        EXPECT_EQ(seenInHandler, std::vector<std::string>{DateText(c)});
        EXPECT_FALSE(c.UseCurrentDate());
    } else {
        // A setter that ignores its value or throws must leave everything untouched: no
        // notification, UseCurrentDate still on, and the same current cell.
        EXPECT_EQ(seenInHandler, std::vector<std::string>{});
        EXPECT_TRUE(c.UseCurrentDate());
        EXPECT_EQ(c.CurrentCell(), startCell);
    }
}

// An out-of-range year, month or day, or a value equal to the current one, is ignored silently. A
// month or year that would make the kept day invalid throws instead of clamping the day. A valid
// combination keeps the day, so 31 January becomes 31 March. YearBeyondTheDatesField uses a year
// equal to 2001 modulo 65536, which must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Steps, SetterTest,
    ::testing::Values(
        SetterCase{"YearZero", k25Jan2000, Field::Year, 0, std::nullopt},
        SetterCase{"YearNegative", k25Jan2000, Field::Year, -2000, std::nullopt},
        SetterCase{"YearEqual", k25Jan2000, Field::Year, 2000, std::nullopt},
        SetterCase{"MonthZero", k25Jan2000, Field::Month, 0, std::nullopt},
        SetterCase{"MonthThirteen", k25Jan2000, Field::Month, 13, std::nullopt},
        SetterCase{"MonthEqual", k25Jan2000, Field::Month, 1, std::nullopt},
        SetterCase{"DayZero", k25Jan2000, Field::Day, 0, std::nullopt},
        SetterCase{"DayEqual", k25Jan2000, Field::Day, 25, std::nullopt},
        SetterCase{"DayBeyondJanuary", k25Jan2000, Field::Day, 32, std::nullopt},
        SetterCase{"DayBeyondLeapFebruary", {2000, 2, 1}, Field::Day, 30, std::nullopt},
        SetterCase{"ThirtyFirstIntoFebruary",
                   {2000, 1, 31},
                   Field::Month,
                   2,
                   YearMonthDay{2000, 1, 31},
                   true},
        SetterCase{"LeapDayIntoCommonYear",
                   {2000, 2, 29},
                   Field::Year,
                   2001,
                   YearMonthDay{2000, 2, 29},
                   true},
        SetterCase{"YearBeyondTheCalendar", k25Jan2000, Field::Year, 10000, k25Jan2000, true},
        SetterCase{"YearBeyondTheDatesField", k25Jan2000, Field::Year, 65536 + 2001, k25Jan2000,
                   true},
        SetterCase{
            "ThirtyFirstIntoMarch", {2000, 1, 31}, Field::Month, 3, YearMonthDay{2000, 3, 31}},
        SetterCase{"DayKeptIntoApril", {2000, 3, 15}, Field::Month, 4, YearMonthDay{2000, 4, 15}},
        SetterCase{
            "LeapDayIntoLeapYear", {2000, 2, 29}, Field::Year, 2004, YearMonthDay{2004, 2, 29}},
        SetterCase{"LastDayOfJanuary", k25Jan2000, Field::Day, 31, YearMonthDay{2000, 1, 31}},
        SetterCase{"LeapDay", {2000, 2, 1}, Field::Day, 29, YearMonthDay{2000, 2, 29}}),
    NameOf);

TEST_F(CalendarTest, UseCurrentDateAndStartOfWeekChangeNoDate) {
    TCalendar& c = Start(k25Jan2000);
    c.SetUseCurrentDate(false);
    c.SetStartOfWeek(1);
    // With the week starting on Monday, the 25th moves to row 5, column 1, matching the
    // January2000FromMonday table.
    EXPECT_EQ(c.CurrentCell(), (GridCell{1, 5}));
    c.SetStartOfWeek(7);
    // 7 is outside 0 to 6 and is ignored, so the earlier value 1 stays.
    EXPECT_EQ(c.StartOfWeek(), 1) << "only 0 to 6 are weekdays";
    c.SetUseCurrentDate(true);
    // Turning UseCurrentDate back on fires no notification. Today is also the 25th here, so the
    // date reads the same either way.
    EXPECT_EQ(DateText(c), "2000-1-25");
    EXPECT_EQ(events, Events{});
}

// --- Keys and the wheel ------------------------------------------------------------------------

struct KeyCase {
    const char* Name;
    YearMonthDay Start;
    Key Pressed;
    // A mask of kShift, kCtrl or kNoModifier. Shift alone moves the same way as no modifier.
    unsigned Modifiers;
    // Empty when the key is ignored, a click alone when its target is blank, and click then change
    // when the current day moves.
    Events Expected;
};

class KeyTest : public CalendarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, MovesToTheTargetDayOrReportsOnlyTheClick) {
    const KeyCase& k = GetParam();
    TCalendar& c = Start(k.Start);
    // Start leaves the calendar focused, so the key reaches it. Without the focus, every case
    // would see no events.
    ASSERT_TRUE(c.Focused());
    const GridCell before = c.CurrentCell();
    driver.Press(k.Pressed, k.Modifiers);
    driver.ProcessPending();
    EXPECT_EQ(events, k.Expected);
    // A click alone or nothing means the target was blank or unchanged, so the current cell must
    // not have moved.
    if (k.Expected.size() < 2) {
        EXPECT_EQ(c.CurrentCell(), before);
    }
    // After any key, the current cell must still show the calendar's own day.
    EXPECT_EQ(c.CurrentCell(), DayCell(c.Day()));
}

// The result of a key whose target cell is blank: the click is reported, but the day stays.
const Events kClickOnly{"click"};
const Events kNothing{};
// Click first, then the change with its new date, in the order the calendar fires them.
Events Moved(const char* date) { return {"click", std::string("change ") + date}; }

// In January 2000 the 1st is at {6, 1}, the 25th at {2, 5}, and row 6 holds only the 30th and
// 31st, in columns 0 and 1. Down from the 25th lands on the blank {2, 6}. Ctrl+Home and Ctrl+End
// target the corner cells {0, 1} and {6, 6}, which are blank in January 2000. Ctrl with Up or Down
// does nothing, even where a plain Up would move.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"DownOntoBlank", {2000, 1, 25}, Key::Down, kNoModifier, kClickOnly},
        KeyCase{"DownOntoDay", {2000, 1, 23}, Key::Down, kNoModifier, Moved("2000-1-30")},
        KeyCase{"ShiftDownAsDown", {2000, 1, 23}, Key::Down, kShift, Moved("2000-1-30")},
        KeyCase{"Up", {2000, 1, 25}, Key::Up, kNoModifier, Moved("2000-1-18")},
        KeyCase{"Left", {2000, 1, 25}, Key::Left, kNoModifier, Moved("2000-1-24")},
        KeyCase{"Right", {2000, 1, 25}, Key::Right, kNoModifier, Moved("2000-1-26")},
        KeyCase{"Home", {2000, 1, 25}, Key::Home, kNoModifier, Moved("2000-1-23")},
        KeyCase{"End", {2000, 1, 25}, Key::End, kNoModifier, Moved("2000-1-29")},
        KeyCase{"HomeOntoBlank", {2000, 1, 1}, Key::Home, kNoModifier, kClickOnly},
        KeyCase{"PageDownOntoBlank", {2000, 1, 1}, Key::Next, kNoModifier, kClickOnly},
        KeyCase{
            "PageDownClampedToRowSix", {2000, 1, 2}, Key::Next, kNoModifier, Moved("2000-1-30")},
        KeyCase{"PageUpClampedToRowOne", {2000, 1, 29}, Key::Prior, kNoModifier, Moved("2000-1-1")},
        KeyCase{"PageUpOntoBlank", {2000, 1, 30}, Key::Prior, kNoModifier, kClickOnly},
        KeyCase{"CtrlLeftSixColumns", {2000, 1, 25}, Key::Left, kCtrl, Moved("2000-1-23")},
        KeyCase{"CtrlRightSixColumns", {2000, 1, 25}, Key::Right, kCtrl, Moved("2000-1-29")},
        KeyCase{"CtrlPageUpRowOne", {2000, 1, 29}, Key::Prior, kCtrl, Moved("2000-1-1")},
        KeyCase{"CtrlPageDownRowSix", {2000, 1, 3}, Key::Next, kCtrl, Moved("2000-1-31")},
        KeyCase{"CtrlHomeOntoBlank", {2000, 1, 25}, Key::Home, kCtrl, kClickOnly},
        KeyCase{"CtrlEndOntoBlank", {2000, 1, 25}, Key::End, kCtrl, kClickOnly},
        KeyCase{"CtrlHomeOntoFirst", {2015, 2, 10}, Key::Home, kCtrl, Moved("2015-2-1")},
        KeyCase{"CtrlEndBelowFebruary", {2015, 2, 10}, Key::End, kCtrl, kClickOnly},
        // A target equal to the current cell does nothing at all.
        KeyCase{"UpInRowOne", {2000, 1, 1}, Key::Up, kNoModifier, kNothing},
        KeyCase{"DownInRowSix", {2000, 1, 30}, Key::Down, kNoModifier, kNothing},
        KeyCase{"LeftInColumnZero", {2000, 1, 2}, Key::Left, kNoModifier, kNothing},
        KeyCase{"RightInColumnSix", {2000, 1, 1}, Key::Right, kNoModifier, kNothing},
        KeyCase{"EndInColumnSix", {2000, 1, 8}, Key::End, kNoModifier, kNothing},
        KeyCase{"CtrlPageUpInRowOne", {2000, 1, 1}, Key::Prior, kCtrl, kNothing},
        KeyCase{"CtrlHomeOnItsCell", {2015, 2, 1}, Key::Home, kCtrl, kNothing},
        KeyCase{"CtrlUp", {2000, 1, 25}, Key::Up, kCtrl, kNothing},
        KeyCase{"CtrlDown", {2000, 1, 23}, Key::Down, kCtrl, kNothing},
        KeyCase{"Enter", {2000, 1, 25}, Key::Return, kNoModifier, kNothing},
        KeyCase{"Space", {2000, 1, 25}, Key::Space, kNoModifier, kNothing},
        KeyCase{"Letter", {2000, 1, 25}, Key::A, kNoModifier, kNothing}),
    NameOf);

TEST_F(CalendarTest, ReadOnlyKeepsTheCurrentCellButStillReportsTheClick) {
    TCalendar& c = Start(k25Jan2000);
    // While read-only, keys and clicks still fire OnClick but never move the day or fire OnChange.
    c.SetReadOnly(true);
    driver.Press(Key::Right);
    // Cell {0, 2} holds day 2, a day that a writable calendar would move to.
    driver.Click(form->Handle(), Centre({0, 2}));
    driver.ProcessPending();
    EXPECT_EQ(events, (Events{"click", "click"}));
    EXPECT_EQ(DateText(c), "2000-1-25");
}

struct WheelCase {
    const char* Name;
    YearMonthDay Start;
    // Delivered one by one at the same point. Values are in units of 120 per notch, with negative
    // values toward the user.
    std::vector<int> Deltas;
    Events Expected;
};

class WheelTest : public CalendarTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, EachFullNotchMovesOneRow) {
    const WheelCase& w = GetParam();
    Start(w.Start);
    // The pointer stays over cell {3, 3} throughout. The wheel moves the current cell by rows
    // wherever the pointer is inside the calendar.
    for (const int delta : w.Deltas) driver.Wheel(form->Handle(), Centre({3, 3}), delta);
    driver.ProcessPending();
    EXPECT_EQ(events, w.Expected);
}

// Partial notches add up across events, sign included. −60, −59 and −1 make one full notch down,
// while −100 + 100 − 100 leaves −100, short of a notch, so nothing moves. −240 fires two separate
// moves, each with its own click and change.
INSTANTIATE_TEST_SUITE_P(
    Wheel, WheelTest,
    ::testing::Values(WheelCase{"TowardTheUserIsDown", {2000, 1, 18}, {-120}, Moved("2000-1-25")},
                      WheelCase{"AwayFromTheUserIsUp", {2000, 1, 18}, {120}, Moved("2000-1-11")},
                      WheelCase{
                          "HalfNotchesAddUp", {2000, 1, 18}, {-60, -59, -1}, Moved("2000-1-25")},
                      WheelCase{"TwoNotchesAtOnce",
                                {2000, 1, 11},
                                {-240},
                                {"click", "change 2000-1-18", "click", "change 2000-1-25"}},
                      WheelCase{"OntoBlank", {2000, 1, 25}, {-120}, kClickOnly},
                      WheelCase{"UpInRowOne", {2000, 1, 1}, {120}, kNothing},
                      WheelCase{"DownInRowSix", {2000, 1, 31}, {-120}, kNothing},
                      WheelCase{"BackAndForth", {2000, 1, 18}, {-100, 100, -100}, kNothing}),
    NameOf);

// --- The mouse ---------------------------------------------------------------------------------

struct ClickCase {
    const char* Name;
    // In calendar coordinates, converted with OnForm before clicking.
    Point At;  // in the calendar
    Events Expected;
};

class ClickTest : public CalendarTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClickOnTheGrid) {
    const ClickCase& k = GetParam();
    TCalendar& c = Start(k25Jan2000);
    driver.Click(form->Handle(), OnForm(c, k.At));
    driver.ProcessPending();
    EXPECT_EQ(events, k.Expected);
    EXPECT_EQ(c.CurrentCell(), DayCell(c.Day()));
}

// Columns are 46 pixels apart and rows 20. (112, 110) is {2, 5}, the current 25th, so only the
// click fires. (112, 70) is {2, 3}, the 11th. (45, 110) is the grid line owned by {0, 5}, the
// 23rd. (200, 130) is the blank {4, 6}. The header row and the strip below fire nothing, not even
// a click.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickTest,
    ::testing::Values(ClickCase{"OnTheCurrentDay", {112, 110}, kClickOnly},
                      ClickCase{"OnAnotherDay", {112, 70}, Moved("2000-1-11")},
                      ClickCase{"OnTheGridLineRightOfADay", {45, 110}, Moved("2000-1-23")},
                      ClickCase{"OnTheLastColumnsRightEdge", {320, 110}, Moved("2000-1-29")},
                      ClickCase{"OnABlank", {200, 130}, kClickOnly},
                      ClickCase{"OnTheHeader", {112, 10}, kNothing},
                      ClickCase{"OnTheStripBelowTheGrid", {112, 142}, kNothing}),
    NameOf);

TEST_F(CalendarTest, OnlyTheLeftButtonPicksADay) {
    Start(k25Jan2000);
    // Right and middle buttons fire no events at all, not even a click.
    driver.Click(form->Handle(), Centre({2, 3}), MouseButton::Right);
    driver.Click(form->Handle(), Centre({2, 3}), MouseButton::Middle);
    driver.ProcessPending();
    EXPECT_EQ(events, kNothing);
}

TEST_F(CalendarTest, DragFromABlankOntoADayPicksItOnRelease) {
    TCalendar& c = Start(k25Jan2000);
    // Cell {5, 1} is blank in January 2000, so the press leaves the current cell on the 25th.
    driver.MouseDown(form->Handle(), Centre({5, 1}));
    driver.MouseMove(form->Handle(), Centre({4, 6}));  // blank: the current cell stays
    driver.ProcessPending();
    // Passing over a blank cell during the drag leaves the current cell where it was.
    EXPECT_EQ(c.CurrentCell(), (GridCell{2, 5}));
    driver.MouseMove(form->Handle(), Centre({2, 3}));
    driver.ProcessPending();
    EXPECT_EQ(c.CurrentCell(), (GridCell{2, 3}));
    EXPECT_EQ(c.Day(), 25) << "the date changes only on release";
    EXPECT_EQ(events, kNothing);
    // The release lands on {3, 3}, the 12th, not on the 11th under the last move. The released
    // cell wins, and only now do the click and change fire.
    driver.MouseUp(form->Handle(), Centre({3, 3}));
    driver.ProcessPending();
    EXPECT_EQ(events, Moved("2000-1-12"));
}

TEST_F(CalendarTest, TheReleaseAlwaysReportsTheClickWhereverThePointerIs) {
    TCalendar& c = Start(k25Jan2000);
    driver.MouseDown(form->Handle(), Centre({3, 3}));
    // The release lands far outside the calendar, yet the day picked by the press, the 12th, is
    // reported. No drag timer remains afterwards.
    driver.MouseUp(form->Handle(), OnForm(c, {400, -30}));
    driver.ProcessPending();
    EXPECT_EQ(events, Moved("2000-1-12"));
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
}

struct StepCase {
    const char* Name;
    YearMonthDay Start;
    // Each case places it beside, above or below the week rows, which starts the stepping timer.
    Point Pointer;  // in the calendar, outside the week rows
    // The current cell's day after each 60 ms tick.
    std::vector<int> Days;
};

class DragStepTest : public CalendarTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DragStepTest, OutsideTheWeekRowsTheCurrentCellStepsTowardThePointer) {
    const StepCase& s = GetParam();
    TCalendar& c = Start(s.Start);
    // Pressing on the current cell itself means the press alone changes nothing before the
    // stepping starts.
    driver.MouseDown(form->Handle(), Centre(c.CurrentCell()));
    driver.MouseMove(form->Handle(), OnForm(c, s.Pointer));
    driver.ProcessPending();
    const std::string startDate = DateText(c);
    // After 59 ms the first tick is not yet due; the next millisecond brings it, so the step
    // period is exactly 60 ms.
    driver.AdvanceTime(59);
    EXPECT_EQ(c.CurrentCell(), DayCell(s.Start.Day)) << "no step before 60 ms";
    driver.AdvanceTime(1);
    for (std::size_t i = 0; i < s.Days.size(); ++i) {
        EXPECT_EQ(c.CurrentCell(), DayCell(s.Days[i])) << "after tick " << i + 1;
        // Each Days entry is checked before the next 60 ms passes, so Days[i] is the cell after
        // tick i + 1.
        driver.AdvanceTime(60);
    }
    EXPECT_EQ(DateText(c), startDate) << "the date changes only on release";
    EXPECT_EQ(events, kNothing);
    driver.MouseUp(form->Handle(), OnForm(c, s.Pointer));
    driver.ProcessPending();
    // The release outside the week rows picks the day where the stepping ended, the last Days
    // entry.
    EXPECT_EQ(events, Moved(("2000-1-" + std::to_string(s.Days.back())).c_str()));
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
}

// A repeated last entry shows that the stepping has stopped because every allowed step lands on a
// blank cell, while the timer still runs until the release.
INSTANTIATE_TEST_SUITE_P(
    Steps, DragStepTest,
    ::testing::Values(
        // Straight up through the header; row 1 of column 2 is blank, so it stops on the 4th.
        StepCase{"UpOverTheHeader", {2000, 1, 25}, {112, 5}, {18, 11, 4, 4}},
        // Far above and to the right: diagonally; where the diagonal and the row above are
        // blank, along row 2; then diagonally onto the 1st.
        StepCase{"UpAndRightAboveTheCalendar", {2000, 1, 23}, {300, -40}, {17, 11, 5, 6, 7, 1, 1}},
        // Below, to the right: the diagonal and the row step land on blanks, so along row 5.
        StepCase{"RightAlongTheLastDaysRow", {2000, 1, 25}, {300, 142}, {26, 27, 28, 29, 29}},
        // Left of the calendar in row 3: along the row.
        StepCase{"LeftOfTheCalendar", {2000, 1, 12}, {-30, 70}, {11, 10, 9, 9}}),
    NameOf);

TEST_F(CalendarTest, BackOverTheDaysTheSteppingStopsAndThePointerLeads) {
    TCalendar& c = Start(k25Jan2000);
    driver.MouseDown(form->Handle(), Centre({2, 5}));
    // Above the calendar in column 2, so each tick moves up one row; after one tick the cell is
    // {2, 4}, the 18th.
    driver.MouseMove(form->Handle(), OnForm(c, {112, -10}));
    driver.AdvanceTime(60);
    EXPECT_EQ(c.CurrentCell(), (GridCell{2, 4}));
    // Moving back over a day inside the week rows stops the timer. The current cell jumps to the
    // cell under the pointer, {5, 2}, the 7th, and later time moves nothing.
    driver.MouseMove(form->Handle(), Centre({5, 2}));
    driver.ProcessPending();
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
    driver.AdvanceTime(300);
    EXPECT_EQ(c.CurrentCell(), (GridCell{5, 2}));
    driver.MouseUp(form->Handle(), Centre({5, 2}));
    driver.ProcessPending();
    EXPECT_EQ(events, Moved("2000-1-7"));
}

TEST_F(CalendarTest, CancelModeEndsADragWithoutAClickAndPutsTheCellBack) {
    TCalendar& c = Start(k25Jan2000);
    driver.MouseDown(form->Handle(), Centre({2, 3}));
    driver.MouseMove(form->Handle(), OnForm(c, {112, -10}));
    driver.AdvanceTime(60);
    // The press moved the current cell to {2, 3}, and one tick upward reached {2, 2}, the 4th.
    EXPECT_EQ(c.CurrentCell(), (GridCell{2, 2}));
    platform.Loop().PostToQueue(Message::For(form->Handle(), MessageKind::CancelMode));
    driver.ProcessPending();
    // CancelMode restores the cell from before the press, the 25th at {2, 5}, and removes the
    // timer. The release that follows then fires nothing.
    EXPECT_EQ(c.CurrentCell(), (GridCell{2, 5}));
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
    driver.AdvanceTime(200);
    driver.MouseUp(form->Handle(), Centre({2, 3}));
    driver.ProcessPending();
    EXPECT_EQ(events, kNothing);
    EXPECT_EQ(c.CurrentCell(), (GridCell{2, 5}));
}

TEST_F(CalendarTest, TheSecondPressOfADoubleClickReportsItAndMovesNothing) {
    TCalendar& c = Start(k25Jan2000);
    driver.Click(form->Handle(), Centre({3, 3}));
    // The last argument marks this press as the second one of a double click. It fires only
    // OnDblClick, even though {4, 4}, the 19th, lies under it, and the current cell stays on the
    // 12th.
    driver.Click(form->Handle(), Centre({4, 4}), MouseButton::Left, true);
    driver.ProcessPending();
    EXPECT_EQ(events, (Events{"click", "change 2000-1-12", "dblclick"}));
    EXPECT_EQ(c.CurrentCell(), (GridCell{3, 3}));
}

TEST_F(CalendarTest, AnyPressGivesTheFocusAndTwoCalendarsKeepTheirOwnState) {
    TCalendar& first = Start(k25Jan2000);
    auto* second = new TCalendar(form.get());
    second->SetParent(form.get());
    second->SetBounds(8, 160, 321, 145);
    // The second calendar spans y 160 to 305, so the client height is raised to 320 to fit it.
    form->SetClientHeight(320);
    Record(*second, "second ");
    driver.ProcessPending();
    ASSERT_TRUE(first.Focused());
    // The press on the unfocused second calendar takes the focus. The stepping to the left then
    // moves it from {2, 3} to {1, 3}, the 10th.
    driver.MouseDown(form->Handle(), Centre(*second, {2, 3}));
    driver.MouseMove(form->Handle(), OnForm(*second, {-30, 70}));
    driver.AdvanceTime(60);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(second->CurrentCell(), (GridCell{1, 3}));
    EXPECT_EQ(first.CurrentCell(), (GridCell{2, 5}));
    driver.MouseUp(form->Handle(), OnForm(*second, {-30, 70}));
    // The key goes to the second calendar, which now has the focus. Up from the 10th at {1, 3}
    // lands on the 3rd at {1, 2}.
    driver.Press(Key::Up);
    driver.ProcessPending();
    EXPECT_EQ(events, (Events{"second click", "second change 2000-1-10", "second click",
                              "second change 2000-1-3"}));
    // The first calendar's date and current cell are untouched by everything done to the second.
    EXPECT_EQ(DateText(first), "2000-1-25");
}

// --- Weekday names -----------------------------------------------------------------------------

TEST_F(CalendarTest, WeekdayNamesComeFromTheLocaleWithBuiltInOnesForTheMissing) {
    // An empty entry means the locale has no name for that weekday. Index 0 is Sunday, as in the
    // header tables.
    platform.Facts().SetShortWeekdayNames({"Вс", "", "Вт", "Ср", "Чт", "", "Сб"});
    TCalendar& c = Start(k25Jan2000);
    // The two empty entries, Monday and Friday, fall back to the built-in names.
    EXPECT_EQ(c.WeekdayNames(),
              (std::array<std::string, 7>{"Вс", "Mon", "Вт", "Ср", "Чт", "Fri", "Сб"}));
    c.SetStartOfWeek(5);
    // A Friday start puts Friday in column 0 and Sunday in column 2.
    EXPECT_EQ(c.CellText({0, 0}), "Fri");
    EXPECT_EQ(c.CellText({2, 0}), "Вс");

    platform.Facts().SetShortWeekdayNames({"", "пн", "вт", "ср", "чт", "пт", "сб"});
    // Names are cached when the calendar reads them. Changing the locale alone does not change the
    // header.
    EXPECT_EQ(c.CellText({2, 0}), "Вс") << "read again only when the settings change";
    platform.Loop().PostToQueue(Message::For(form->Handle(), MessageKind::SettingsChanged));
    driver.ProcessPending();
    // After SettingsChanged the new set is read. Friday now comes from the locale, and Sunday, now
    // empty there, falls back to "Sun".
    EXPECT_EQ(c.CellText({0, 0}), "пт");
    EXPECT_EQ(c.CellText({2, 0}), "Sun");
    EXPECT_EQ(events, kNothing);
}

// --- What an assistive client hears -----------------------------------------------------------

struct DateNameCase {
    const char* Name;
    // Placeholders {weekday}, {day}, {month} and {year} are filled in. Text that is not a
    // placeholder is copied as written.
    const char* Format;  // none keeps the default
    // When set, {month} becomes the month's name; otherwise it is the month number.
    bool WithMonthNames;
    const char* Day5;  // the name of the cell of 5 January 2000, a Wednesday
};

class DateNameTest : public CalendarTest, public ::testing::WithParamInterface<DateNameCase> {};

TEST_P(DateNameTest, ADayCellTellsItsDateInTheFormatSet) {
    const DateNameCase& d = GetParam();
    TCalendar& c = Start(k25Jan2000);
    if (d.Format != nullptr) c.SetDateFormat(d.Format);
    if (d.WithMonthNames) {
        c.SetMonthNames({"January", "February", "March", "April", "May", "June", "July", "August",
                         "September", "October", "November", "December"});
    }
    const GridCell day5 = DayCell(5);
    EXPECT_EQ(c.CellName(day5), d.Day5);
    // The accessible cell is addressed by row, then column, the reverse of GridCell's {col, row}.
    // Both routes must give the same name.
    EXPECT_EQ(c.Accessible().CellAt(day5.Row, day5.Col)->Name(), d.Day5);
}

// The default writes the date with zero-padded digits. In the last case the unknown {week} and the
// unclosed "{mm" stay as written, while the inner {dd} of "{{dd}}" becomes the two-digit day,
// "05".
INSTANTIATE_TEST_SUITE_P(
    Formats, DateNameTest,
    ::testing::Values(
        DateNameCase{"TheWeekdayAndTheDateInDigitsUnlessSet", nullptr, false, "Wed, 2000-01-05"},
        DateNameCase{"TheMonthByItsName", "{weekday}, {day} {month} {year} AD", true,
                     "Wed, 5 January 2000 AD"},
        DateNameCase{"WithoutNamesTheMonthsNumber", "{day}.{month}.{year}", false, "5.1.2000"},
        DateNameCase{"OtherBracesAsWritten", "{week} {{dd}} {mm", true, "{week} {05} {mm"}),
    NameOf);

// Cells are made once a client may read them, which can be after the description is set.
TEST_F(CalendarTest, ADayCellsActionIsSelectUnlessSetAndAHeaderCellHasNone) {
    platform.Accessibility().SetInUse(false);
    TCalendar& c = Start(k25Jan2000);
    // Set while no client is in use, before the accessible cells exist.
    c.SetCellActionDescription("Pick");
    platform.Accessibility().SetInUse(true);
    driver.ProcessPending();
    // Row 2, column 3 is the 5th. A day cell has one action, "click", which carries the
    // description set earlier.
    EXPECT_EQ(c.Accessible().CellAt(2, 3)->Actions(),
              (std::vector<AccessibleAction>{{"click", "Pick", ""}}));
    // Row 0 is the header, which has no actions.
    EXPECT_TRUE(c.Accessible().CellAt(0, 3)->Actions().empty());

    TCalendar& fresh = *new TCalendar(form.get());
    // A new calendar that was never given a description uses "Select". Row 6, column 0 is the
    // 30th.
    EXPECT_EQ(fresh.Accessible().CellAt(6, 0)->Actions()[0].Description, "Select");
}

// --- The look ----------------------------------------------------------------------------------

TEST_F(CalendarTest, TheCurrentCellIsHighlightedAndFramedOnlyWhileFocused) {
    TCalendar& c = Start(k25Jan2000);
    // A second focusable control, so the calendar can lose the focus while the form stays active.
    auto* other = new TControl(form.get());
    other->SetParent(form.get());
    other->SetBounds(8, 170, 20, 20);
    driver.ProcessPending();
    const Color highlight = clHighlight.Resolve();
    // Cell {2, 5} holds the 25th and starts at (92, 100).
    const Rect current = c.CellGeometry().CellRect({2, 5});
    const Point corner{current.Left, current.Top};
    const Point inside{current.Left + 2, current.Top + 2};
    ASSERT_TRUE(c.Focused());
    EXPECT_EQ(Pixel(corner), Inverted(highlight)) << "the dotted frame inverts its pixels";
    EXPECT_EQ(Pixel({corner.X + 1, corner.Y}), highlight) << "every other pixel";
    EXPECT_EQ(Pixel(inside), highlight);

    // Without the focus, the cell stays highlighted but loses the frame.
    other->SetFocus();
    driver.ProcessPending();
    EXPECT_EQ(Pixel(corner), highlight);
    EXPECT_EQ(Pixel(inside), highlight);

    c.SetFocus();
    driver.ProcessPending();
    EXPECT_EQ(Pixel(corner), Inverted(highlight));
    // Deactivating the form hides the frame even though the calendar is still the form's focused
    // control.
    platform.Loop().PostToQueue(Message::For(form->Handle(), MessageKind::Deactivate));
    driver.ProcessPending();
    EXPECT_EQ(Pixel(corner), highlight) << "an inactive window shows no focus";
}

TEST_F(CalendarTest, BackgroundsBevelGridLinesAndTheStripBelow) {
#ifdef _WIN32
    // On Windows the bevel colours come from GDI, not from the headless system colours.
    GTEST_SKIP() << "GDI draws the bevel in the system's own shadow colour";
#endif
    Start(k25Jan2000);
    const Color face = clBtnFace.Resolve();
    const Color light = cl3DLight.Resolve();
    struct Expect {
        const char* What;
        Point At;
        Color Is;
    };
    // The header cell {0, 0} covers 0..44 by 0..18, with its bevel on the outer pixels. Its own
    // grid lines are at x 45 and y 19. The week lines are silver, while the header lines are
    // black. Column 6's pixels reach x 320, and its grid line would fall outside the client area.
    // Point (94, 102) lies inside {2, 5}.
    for (const Expect& e : {
             Expect{"header face", {3, 3}, face},
             Expect{
                 "header bevel, light top", {10, 0}, TColor::Sys(SysColor::BtnHighlight).Resolve()},
             Expect{"header bevel, light left",
                    {0, 10},
                    TColor::Sys(SysColor::BtnHighlight).Resolve()},
             Expect{
                 "header bevel, dark bottom", {10, 18}, TColor::Sys(SysColor::BtnShadow).Resolve()},
             Expect{
                 "header bevel, dark right", {44, 10}, TColor::Sys(SysColor::BtnShadow).Resolve()},
             Expect{"header line right", {45, 10}, kBlack},
             Expect{"header line below", {10, 19}, kBlack},
             Expect{"week cell", {5, 25}, light},
             Expect{"blank week cell", {250, 130}, light},
             Expect{"week line right", {45, 25}, kSilver},
             Expect{"week line below", {10, 39}, kSilver},
             Expect{"last week line", {10, 139}, kSilver},
             Expect{"last column's own pixels", {320, 25}, light},
             Expect{"strip below the grid", {10, 140}, light},
             Expect{"strip's last row", {320, 144}, light},
             Expect{"current cell", {94, 102}, clHighlight.Resolve()},
         }) {
        EXPECT_EQ(Pixel(e.At), e.Is) << e.What;
    }
}

TEST_F(CalendarTest, OnASilverBackgroundTheWeekLinesTurnGray) {
    TCalendar& c = Start(k25Jan2000);
    c.SetColor(clSilver);
    driver.ProcessPending();
    // When the background itself is silver, the week lines turn gray so they stay visible against
    // it. The header lines stay black.
    EXPECT_EQ(Pixel({45, 25}), kGray);
    EXPECT_EQ(Pixel({10, 39}), kGray);
    EXPECT_EQ(Pixel({45, 10}), kBlack);
    EXPECT_EQ(Pixel({5, 25}), kSilver);
}

TEST_F(CalendarTest, TextIsCentredInItsCell) {
    TCalendar& c = Start(k25Jan2000);
    const Font& face = c.Font().Face;
    struct Case {
        GridCell Cell;
        TColor Back;
    };
    for (const Case& k :
         {Case{{3, 0}, clBtnFace}, Case{{3, 3}, cl3DLight}, Case{{2, 5}, clHighlight}}) {
        const std::string text = c.CellText(k.Cell);
        const Rect r = c.CellGeometry().CellRect(k.Cell);
        const Size size = platform.Drawing().MeasuringCanvas().TextExtent(text, face);
        // The ink: every pixel inside the bevel or focus frame that is not the background.
        Rect inked{r.Right, r.Bottom, r.Left, r.Top};
        // Skips the outermost pixel ring of the cell, where the bevel or the focus frame is drawn.
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
            for (int x = r.Left + 1; x < r.Right - 1; ++x) {
                if (Pixel({x, y}) == k.Back.Resolve()) continue;
                inked = {std::min(inked.Left, x), std::min(inked.Top, y),
                         std::max(inked.Right, x + 1), std::max(inked.Bottom, y + 1)};
            }
        }
        // Left edge of a text box of the measured size centred in the cell. Every ink pixel must
        // fall inside that box.
        const int left = r.Left + (r.Width() - size.Width) / 2;
        const int top = r.Top + (r.Height() - size.Height) / 2;
        ASSERT_FALSE(inked.IsEmpty()) << text;
        EXPECT_GE(inked.Left, left) << text;
        EXPECT_LE(inked.Right, left + size.Width) << text;
        EXPECT_GE(inked.Top, top) << text;
        EXPECT_LE(inked.Bottom, top + size.Height) << text;
        // The ink leaves about as much room on either side.
        EXPECT_LE(std::abs((inked.Left - r.Left) - (r.Right - inked.Right)), 3) << text;
    }
}

// --- The desktop's colours ---------------------------------------------------------------------

struct InkCase {
    // Used as the test's name, so it must follow the same naming rules as in the other tables.
    std::string Name;
    std::function<void(HeadlessPlatform&)> Colors;
    Color Ground;  // of the week cells and the strip below them
    Color Header;  // of the header cells, clBtnFace under the same ink
    double Ink;    // the least contrast of a cell's strongest ink against its ground
};

class InkTest : public CalendarTest, public ::testing::WithParamInterface<InkCase> {};

// The week cells are cl3DLight written in the form's clWindowText: where a desktop's colours
// make that pair hard to read, the days are written in the window's own pair. Measured from the
// pixels, the days of the classic colours and of the high-contrast set stand out at 7:1 or more.
TEST_P(InkTest, TheDaysStandOutFromTheirGroundAtFourAndAHalfToOne) {
    // Applied before Start, so the first paint already uses these colours.
    GetParam().Colors(platform);
    TCalendar& c = Start(k25Jan2000);
    const Color ground = GetParam().Ground;
    EXPECT_EQ(Pixel({5, 25}), ground) << "week cell";
    EXPECT_EQ(Pixel({10, 140}), ground) << "strip below the grid";
    EXPECT_EQ(Pixel({3, 3}), GetParam().Header) << "header cell";
    // One header cell and two day cells, the 12th and the 31st.
    for (const GridCell cell : {GridCell{3, 0}, DayCell(12), DayCell(31)}) {
        const Rect r = c.CellGeometry().CellRect(cell);
        // Sampled two pixels in, inside the bevel or frame, as the colour of the cell's ground.
        const Color back = Pixel({r.Left + 2, r.Top + 2});
        // 1 is the ratio of a colour against itself, so a cell with no ink stays at 1 and fails.
        double ink = 1;
        for (const Color p :
             PixelsOf(platform, form->Handle(), r.Offset(kCalendarAt.X, kCalendarAt.Y))) {
            ink = std::max(ink, ContrastRatio(p, back));
        }
        EXPECT_GE(ink, GetParam().Ink) << c.CellText(cell);
    }
}

// Black window with white text, with only cl3DLight varying, to find where white ink on that
// ground stops being readable.
const auto kWhiteInk = [](Color light3D) {
    return [light3D](HeadlessPlatform& platform) {
        platform.Drawing().SetSystemColor(SysColor::Window, kBlack);
        platform.Drawing().SetSystemColor(SysColor::WindowText, kWhite);
        platform.Drawing().SetSystemColor(SysColor::Light3D, light3D);
    };
};

// When cl3DLight under white ink is too faint, the days switch to the window's own pair, so the
// ground becomes clWindow, black here. In the white-ink cases the header cells are expected to be
// black as well.
INSTANTIATE_TEST_SUITE_P(
    Colors, InkTest,
    ::testing::Values(
        InkCase{"Classic", [](HeadlessPlatform&) {}, {241, 239, 226}, {212, 208, 200}, 7},
        InkCase{"WhiteOnBlack", UseWhiteOnBlackColors, kBlack, kBlack, 7},
        // 4.54 and 4.48 to 1 against white: just readable (the hinted glyphs' edges fall a
        // little short of the pair), and just not; the classic face under white is not.
        InkCase{"GreyJustReadable", kWhiteInk({118, 118, 118}), {118, 118, 118}, kBlack, 4},
        InkCase{"GreyTooFaint", kWhiteInk({119, 119, 119}), kBlack, kBlack, 7}),
    NameOf);

struct FocusCase {
    std::string Name;
    std::function<void(HeadlessPlatform&)> Colors;
    // Passed to the platform before Start, as the desktop's high-contrast setting.
    bool HighContrast = false;
    // Whether a ring is expected in place of the dotted frame.
    bool Ring = false;
};

class FocusMarkTest : public CalendarTest, public ::testing::WithParamInterface<FocusCase> {};

// The focused day, against the same day without the focus: the dotted frame changes every
// other pixel of the cell's outline; the ring changes a band two pixels wide all round it, in
// one colour that stands out from the cell and from the ground of the cells round it.
TEST_P(FocusMarkTest, TheFocusIsARingWhereTheDottedFrameWouldNotBeSeen) {
    GetParam().Colors(platform);
    platform.Drawing().SetHighContrast(GetParam().HighContrast);
    TCalendar& c = Start(k25Jan2000);
    auto* other = new TControl(form.get());
    other->SetParent(form.get());
    // A second focusable control, so the same cell can be captured once with the focus and once
    // without it.
    other->SetBounds(8, 170, 20, 20);
    driver.ProcessPending();
    const Rect cell = c.CellGeometry().CellRect({2, 5});
    const Rect onForm = cell.Offset(kCalendarAt.X, kCalendarAt.Y);
    ASSERT_TRUE(c.Focused());
    const std::vector<Color> focused = PixelsOf(platform, form->Handle(), onForm);
    other->SetFocus();
    driver.ProcessPending();
    const std::vector<Color> unfocused = PixelsOf(platform, form->Handle(), onForm);
    // Counts only the pixels whose contrast with their unfocused selves reaches kMarkContrast.
    const int changed = ChangedBy(unfocused, focused, kMarkContrast);
    if (!GetParam().Ring) {
        // The 45 × 19 outline has 2 × 45 + 2 × 19 − 4 = 124 pixels, and the dotted frame changes
        // every other one: 62 = 45 + 19 − 2.
        EXPECT_EQ(changed, (cell.Width() + cell.Height()) - 2);
        return;
    }
    // A two-pixel band round the cell is W × H − (W − 4)(H − 4) = 4W + 4H − 16 pixels. For 45 × 19
    // that is 240.
    EXPECT_EQ(changed, 4 * (cell.Width() + cell.Height()) - 16);
    // The top-left pixel lies in the band, so it gives the ring's colour.
    const Color ring = focused.front();
    const Color inside = clHighlight.Resolve();
    // Two pixels left of the cell lies inside the neighbouring day cell, {1, 5}, so this reads the
    // ground the ring must stand out from.
    const Color around = Pixel({cell.Left - 2, cell.Top + 1});
    EXPECT_GE(ContrastRatio(ring, inside), kMarkContrast);
    EXPECT_GE(ContrastRatio(ring, around), kMarkContrast);
    for (int y = 0; y < cell.Height(); ++y) {
        for (int x = 0; x < cell.Width(); ++x) {
            const bool band = x < 2 || y < 2 || x >= cell.Width() - 2 || y >= cell.Height() - 2;
            if (!band) continue;
            // PixelsOf returns the area row by row, so pixel (x, y) sits at y × width + x.
            ASSERT_EQ(focused[static_cast<std::size_t>(y * cell.Width() + x)], ring)
                << x << "," << y;
        }
    }
    // The first pixel inside the band must show the highlight again, which bounds the ring to two
    // pixels.
    EXPECT_EQ(Pixel({cell.Left + 2, cell.Top + 2}), inside) << "no wider than two pixels";
}

// Without high contrast, the classic and white-on-black colours still get the dotted frame. The
// ring replaces it under high contrast, or where the frame's inverted pixels would not stand out,
// as with the grey highlight.
INSTANTIATE_TEST_SUITE_P(
    Colors, FocusMarkTest,
    ::testing::Values(FocusCase{"Classic", [](HeadlessPlatform&) {}},
                      FocusCase{"WhiteOnBlackUnasked", UseWhiteOnBlackColors},
                      FocusCase{"ClassicUnderHighContrast", [](HeadlessPlatform&) {}, true, true},
                      FocusCase{"WhiteOnBlackUnderHighContrast", UseWhiteOnBlackColors, true, true},
                      // A mid-grey highlight, whose inverted pixels are the same grey.
                      FocusCase{"GreyHighlight",
                                [](HeadlessPlatform& platform) {
                                    platform.Drawing().SetSystemColor(SysColor::Highlight, kGray);
                                },
                                false, true}),
    NameOf);

}  // namespace

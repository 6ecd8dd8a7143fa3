/*
 * Shows one month as a grid of seven columns, a row of weekday names and six week rows. The
 * selected date lives in date_ as a day number; each setter goes through ChangeDate, which stores
 * the date, lays the month out again and fires OnChange. LayOutMonth derives the first day's
 * column and the month's length, from which CellText, CellName and DayInCell map between cells and
 * days. Clicking a cell picks its day, and readOnly_ keeps any cell from becoming current.
 */
#include "toolkit/controls/TCalendar.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "core/CalendarRules.h"
#include "core/EConvertError.h"
#include "core/Today.h"
#include "toolkit/Services.h"

namespace spanly {
namespace {

constexpr int kDaysInWeek = 7;
constexpr int kWeekRows = 6;

constexpr std::array<const char*, kDaysInWeek> kBuiltInWeekdayNames{"Sun", "Mon", "Tue", "Wed",
                                                                    "Thu", "Fri", "Sat"};

// For example, 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

using Field = std::pair<std::string_view, std::string>;

// The format with each known field's name in braces replaced by its value.
std::string FillFields(std::string_view format, std::span<const Field> fields) {
    std::string text;
    std::size_t at = 0;
    while (at < format.size()) {
        // When no brace is left, npos as the length copies the rest and the loop ends. An unknown
        // name or an unclosed brace copies the "{" and goes on after it: "{day}/{mm}" for day 5 of
        // month 3 gives "5/03", while "{x}" stays "{x}".
        const std::size_t open = format.find('{', at);
        text += format.substr(at, open - at);
        if (open == std::string_view::npos) break;
        const std::size_t close = format.find('}', open);
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
            return close != std::string_view::npos &&
                   f.first == format.substr(open + 1, close - open - 1);
        });
        if (field != fields.end()) {
            text += field->second;
            at = close + 1;
        } else {
            text += '{';
            at = open + 1;
        }
    }
    return text;
}

}  // namespace

TCalendar::TCalendar(TComponent* owner) : TCustomGrid(owner) {
    SetColor(clWindow);
    // Six week rows hold any month: one starting in the last column needs 6 + 31 = 37 cells.
    SetGridSize(kDaysInWeek, 1 + kWeekRows, 1);
    useCurrentDate_ = true;
    date_ = TodayDayNumber(Facts().LocalDate());
    ReadWeekdayNames();
    LayOutMonth();
}

int TCalendar::Year() const { return DayNumberToDate(date_).Year; }
int TCalendar::Month() const { return DayNumberToDate(date_).Month; }
int TCalendar::Day() const { return DayNumberToDate(date_).Day; }

// A year below 1 or the same year is ignored.
void TCalendar::SetYear(int year) {
    if (year < 1) return;
    const YearMonthDay date = DayNumberToDate(date_);
    if (year == date.Year) return;
    ChangeDate(year, date.Month, date.Day);
}

void TCalendar::SetMonth(int month) {
    if (month < 1) return;
    const YearMonthDay date = DayNumberToDate(date_);
    if (month > 12 || month == date.Month) return;
    ChangeDate(date.Year, month, date.Day);
}

void TCalendar::SetDay(int day) {
    if (day < 1) return;
    const YearMonthDay date = DayNumberToDate(date_);
    // The day is checked against the length of the month now shown.
    if (day > MonthLength(date.Year, date.Month) || day == date.Day) return;
    ChangeDate(date.Year, date.Month, day);
}

// OnChange fires after the layout, so a handler already sees the new current cell.
void TCalendar::ChangeDate(int year, int month, int day) {
    // A year too large for a date's field is no date either, rather than one cut short.
    if (year > std::numeric_limits<std::uint16_t>::max()) throw EConvertError();
    date_ = DateToDayNumber({static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                             static_cast<std::uint16_t>(day)});
    useCurrentDate_ = false;
    LayOutMonth();
    if (OnChange) OnChange(this);
}

void TCalendar::SetStartOfWeek(TDayOfWeek day) {
    // Values of seven and above are ignored.
    if (day >= kDaysInWeek || day == startOfWeek_) return;
    startOfWeek_ = day;
    LayOutMonth();
}

void TCalendar::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Accessible().SetState(AccessibleState::ReadOnly, readOnly_);
    DescribeCells();
}

void TCalendar::LayOutMonth() {
    const YearMonthDay date = DayNumberToDate(date_);
    const int first =
        FirstDayColumn(WeekdayOf(DateToDayNumber({date.Year, date.Month, 1})), startOfWeek_);
    const int length = MonthLength(date.Year, date.Month);
    // Another arrangement of the days repaints everything; the same one only the cells that
    // the current cell leaves and enters.
    const int month = date.Year * 12 + date.Month;
    const bool arranged = first != firstDayColumn_ || length != monthLength_;
    if (arranged || month != describedMonth_) {
        firstDayColumn_ = first;
        monthLength_ = length;
        describedMonth_ = month;
        if (arranged) Invalidate();
        DescribeCells();
    }
    SetCurrentCell(CellOfDay(first, date.Day));
}

int TCalendar::FirstDayColumn(int weekdayOfFirst, TDayOfWeek startOfWeek) {
    // The outer modulo keeps the column in 0..6: weekday 1 with start 1 gives (-1 % 7 + 7) % 7 =
    // 6.
    return ((weekdayOfFirst - 1 - startOfWeek) % kDaysInWeek + kDaysInWeek) % kDaysInWeek;
}

GridCell TCalendar::CellOfDay(int firstDayColumn, int day) {
    // With the first day in column 6, day 1 is column 6 of row 1, and day 31 is i = 36, column 1
    // of row 6.
    const int i = firstDayColumn + day - 1;
    return {i % kDaysInWeek, 1 + i / kDaysInWeek};
}

int TCalendar::DayInCell(int firstDayColumn, int monthLength, GridCell cell) {
    if (cell.Col < 0 || cell.Col >= kDaysInWeek || cell.Row < 1 || cell.Row > kWeekRows) return 0;
    // With the first day in column 6, the cell (0,1) gives -5, so it is blank; header and outside
    // cells give 0 too.
    const int day = cell.Col + kDaysInWeek * (cell.Row - 1) - firstDayColumn + 1;
    return day >= 1 && day <= monthLength ? day : 0;
}

std::string TCalendar::CellText(GridCell cell) const {
    // Header names turn with the start of week: with start 1, column 0 shows name 1.
    if (cell.Row == 0) return weekdayNames_[(cell.Col + startOfWeek_) % kDaysInWeek];
    const int day = DayInCell(firstDayColumn_, monthLength_, cell);
    return day != 0 ? std::to_string(day) : std::string();
}

std::string TCalendar::CellName(GridCell cell) const {
    if (cell.Row == 0) return CellText(cell);
    const int day = DayInCell(firstDayColumn_, monthLength_, cell);
    if (day == 0) return {};
    // Every day cell belongs to the shown month, so month and year come from the selected date; a
    // missing month name falls back to its number.
    const YearMonthDay date = DayNumberToDate(date_);
    const std::string& monthName = monthNames_[date.Month - 1];
    const Field fields[] = {
        {"weekday", weekdayNames_[(cell.Col + startOfWeek_) % kDaysInWeek]},
        {"day", std::to_string(day)},
        {"dd", TwoDigits(day)},
        {"month", monthName.empty() ? std::to_string(date.Month) : monthName},
        {"mm", TwoDigits(date.Month)},
        {"year", std::to_string(date.Year)},
    };
    return FillFields(dateFormat_, fields);
}

void TCalendar::SetDateFormat(std::string format) {
    dateFormat_ = std::move(format);
    DescribeCells();
}

void TCalendar::SetMonthNames(std::array<std::string, 12> names) {
    monthNames_ = std::move(names);
    DescribeCells();
}

bool TCalendar::CanBeCurrent(GridCell cell) const {
    return !readOnly_ && DayInCell(firstDayColumn_, monthLength_, cell) != 0;
}

void TCalendar::Click() {
    TCustomGrid::Click();
    // A blank cell gives 0 and the same day changes nothing, both ignored by SetDay.
    SetDay(DayInCell(firstDayColumn_, monthLength_, CurrentCell()));
}

void TCalendar::ReadWeekdayNames() {
    weekdayNames_ = Facts().ShortWeekdayNames();
    for (int i = 0; i < kDaysInWeek; ++i) {
        // Filling by index keeps each blank name in the same weekday's place.
        if (weekdayNames_[i].empty()) weekdayNames_[i] = kBuiltInWeekdayNames[i];
    }
}

// The header shows the new names from its next repaint.
void TCalendar::SettingsChanged() {
    TCustomGrid::SettingsChanged();
    ReadWeekdayNames();
    DescribeCells();
}

}  // namespace spanly

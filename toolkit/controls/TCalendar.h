// A month calendar: the month of its date as a grid of a header row of weekday names over six
// week rows of day numbers, the cell of the date's day being the current cell. The date is
// always a valid calendar date; the user picks a day of the shown month in the grid, and every
// change of the date, by the user or by code, raises OnChange.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/YearMonthDay.h"
#include "toolkit/controls/TCustomGrid.h"

namespace spanly {

// A weekday as the first column of a calendar: 0 = Sunday to 6 = Saturday.
using TDayOfWeek = std::uint8_t;

class TCalendar : public TCustomGrid {
  public:
    // Starts on today's date with UseCurrentDate true, raising no OnChange.
    explicit TCalendar(TComponent* owner);

    int Year() const;
    int Month() const;
    int Day() const;
    // Each setter ignores a value below 1 or equal to the present one, and SetMonth one above
    // 12, SetDay one beyond the length of the shown month. A date that does not exist raises
    // EConvertError and changes nothing. Otherwise the new date is in place and laid out, and
    // UseCurrentDate false, before OnChange runs. The day is never adjusted to fit.
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);

    // True until the date first changes; only a flag, since a date change it made would go
    // unreported.
    bool UseCurrentDate() const { return useCurrentDate_; }
    void SetUseCurrentDate(bool use) { useCurrentDate_ = use; }
    // The weekday of the first column; values above 6 are ignored. Lays the month out again,
    // raising no OnChange.
    TDayOfWeek StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(TDayOfWeek day);
    // With ReadOnly the user cannot move the current cell.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    TNotifyEvent OnChange;

    // The header texts, Sunday first: the locale's abbreviated names, "Sun" to "Sat" where it
    // gives none; read at creation and again when the system's settings change.
    const std::array<std::string, 7>& WeekdayNames() const { return weekdayNames_; }
    // A weekday name in the header row, the day's number in plain digits in a week row, or
    // nothing for a cell outside the month.
    std::string CellText(GridCell cell) const override;
    // A day cell's full date in the date format; a header cell's weekday name; nothing for a
    // cell outside the month.
    std::string CellName(GridCell cell) const override;

    // How a day cell tells its full date to an assistive client: the format with its fields in
    // braces put in, {weekday} (the header's name), {day}, {month} (the month's name), {year},
    // and {dd} and {mm} (the day and the month in two digits); other braces stay as written.
    // "{weekday}, {year}-{mm}-{dd}" unless set.
    void SetDateFormat(std::string format);
    // The months' names for {month}, January first, in the form a date gives them; where one is
    // empty, the month's number. All empty unless set.
    void SetMonthNames(std::array<std::string, 12> names);

    // The month's arithmetic. The column of day 1, from the weekday of the first (1 = Sunday
    // to 7 = Saturday) and the first column's weekday.
    static int FirstDayColumn(int weekdayOfFirst, TDayOfWeek startOfWeek);
    // The cell of a day of the month; day 1 always lies in week row 1.
    static GridCell CellOfDay(int firstDayColumn, int day);
    // The day in a cell, 0 for a header cell or one outside the month.
    static int DayInCell(int firstDayColumn, int monthLength, GridCell cell);

    void SettingsChanged() override;

  protected:
    bool CanBeCurrent(GridCell cell) const override;
    // Reports the click, then takes the current cell's day as the date's.
    void Click() override;

  private:
    // The last steps of every setter: encode, store, lay out, notify.
    void ChangeDate(int year, int month, int day);
    // Places the month by the first day's weekday and moves the current cell onto the day.
    void LayOutMonth();
    void ReadWeekdayNames();

    DayNumber date_ = 0;
    bool useCurrentDate_ = true;
    TDayOfWeek startOfWeek_ = 0;
    bool readOnly_ = false;
    int firstDayColumn_ = 0;
    int monthLength_ = 0;
    int describedMonth_ = 0;  // year * 12 + month of the month the cells' names tell
    std::array<std::string, 7> weekdayNames_;
    std::string dateFormat_ = "{weekday}, {year}-{mm}-{dd}";
    std::array<std::string, 12> monthNames_;
};

}  // namespace spanly

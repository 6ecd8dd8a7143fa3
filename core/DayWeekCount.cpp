#include "core/DayWeekCount.h"

#include <charconv>
#include <cmath>

#include "core/CalendarRules.h"

namespace spanly {
namespace {

// Plain decimal digits whatever the locale: no sign, separators or padding.
std::string Digits(std::int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

}  // namespace

DayWeekCount CountDaysAndWeeks(YearMonthDay first, YearMonthDay second) {
    const DayNumber a = DateToDayNumber(first);
    const DayNumber b = DateToDayNumber(second);
    DayWeekCount count;
    count.Days = std::fabs(b - a);  // exact: both are whole and far below 2^53
    // Rounded in the program's mode, round to nearest; a quotient of a whole number by 7 is
    // never a tie.
    count.Weeks = std::llrint(count.Days / 7);
    count.DayText = Digits(static_cast<std::int64_t>(count.Days));
    count.WeekText = Digits(count.Weeks);
    return count;
}

}  // namespace spanly

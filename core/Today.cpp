/*
 * Hands the platform's local date to DateToDayNumber, which validates and converts it.
 */
#include "core/Today.h"

#include "core/CalendarRules.h"

namespace spanly {

DayNumber TodayDayNumber(const YearMonthDay& localDate) { return DateToDayNumber(localDate); }

}  // namespace spanly

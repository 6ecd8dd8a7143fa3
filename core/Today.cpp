#include "core/Today.h"

#include "core/CalendarRules.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace spanly {

YearMonthDay SystemLocalDate() {
#ifdef _WIN32
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
#else
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    return {static_cast<std::uint16_t>(local.tm_year + 1900),
            static_cast<std::uint16_t>(local.tm_mon + 1),
            static_cast<std::uint16_t>(local.tm_mday)};
#endif
}

DayNumber TodayDayNumber(const YearMonthDay& localDate) { return DateToDayNumber(localDate); }

}  // namespace spanly

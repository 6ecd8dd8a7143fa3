#include "core/Today.h"

#include "core/CalendarRules.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace spanly {
namespace {

std::function<YearMonthDay()>& Source() {
    static std::function<YearMonthDay()> source;
    return source;
}

}  // namespace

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

DayNumber TodayDayNumber() {
    const auto& source = Source();
    return DateToDayNumber(source ? source() : SystemLocalDate());
}

void SetTodaySource(std::function<YearMonthDay()> source) { Source() = std::move(source); }

}  // namespace spanly

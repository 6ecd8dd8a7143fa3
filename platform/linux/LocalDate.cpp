/*
 * Reads today's date in the local zone and turns the tm offsets into a calendar year, month and
 * day.
 */
#include "platform/linux/LocalDate.h"

#include <ctime>

namespace spanly {

YearMonthDay SystemLocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A default date when the conversion fails.
    if (localtime_r(&now, &local) == nullptr) return {};
    return {static_cast<std::uint16_t>(local.tm_year + 1900),
            static_cast<std::uint16_t>(local.tm_mon + 1),
            static_cast<std::uint16_t>(local.tm_mday)};
}

}  // namespace spanly

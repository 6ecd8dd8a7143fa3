/*
 * Checks that SystemLocalDate gives the date of the zone TZ names, for fixed offsets of zero,
 * fourteen hours east and twelve west, and afterwards puts TZ back as it was.
 */
#include "platform/linux/LocalDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace spanly;

// The local date worked out apart from the backend's own reading of the clock: the system
// clock's day in UTC, moved by the zone's fixed offset.
TEST(LocalDateTest, TheSystemClockGivesTheLocalDateOfItsZone) {
    const char* saved = std::getenv("TZ");
    // Copied, as the setenv calls below may leave the pointer getenv gave no longer valid.
    const std::string savedZone = saved != nullptr ? saved : "";
    struct Zone {
        const char* tz;
        int hoursEastOfUtc;
    };
    // A POSIX TZ offset counts hours west of UTC, so EAST-14 is fourteen hours east.
    for (const Zone zone : {Zone{"UTC0", 0}, Zone{"EAST-14", 14}, Zone{"WEST+12", -12}}) {
        setenv("TZ", zone.tz, 1);
        tzset();
        const auto localDate = [&] {
            using namespace std::chrono;
            const year_month_day ymd{floor<days>(system_clock::now() + hours(zone.hoursEastOfUtc))};
            return YearMonthDay{static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
                                static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
                                static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()))};
        };
        // The backend's date is checked against the dates just before and after it, so a midnight
        // passed between the reads still matches one of them.
        const YearMonthDay before = localDate();
        const YearMonthDay today = SystemLocalDate();
        const YearMonthDay after = localDate();
        EXPECT_TRUE(today == before || today == after) << zone.tz;
    }
    if (saved != nullptr) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

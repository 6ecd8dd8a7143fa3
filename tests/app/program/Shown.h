// What the main window shows, read through Form1, and the dates the tests write.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "core/YearMonthDay.h"
#include "toolkit/controls/TCalendar.h"

namespace spanly {

// What the window shows: the two counts, each date picker's month, year and calendar date.
struct Shown {
    std::string Days;
    std::string Weeks;
    std::string Month1;
    std::string Year1;
    YearMonthDay Date1;
    std::string Month2;
    std::string Year2;
    YearMonthDay Date2;

    // Read from the running window.
    static Shown Now();
    // What the window shows when each month list and year field agree with its calendar.
    static Shown Agreeing(const YearMonthDay& first, const YearMonthDay& second);
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& shown);
};

std::ostream& operator<<(std::ostream& out, const YearMonthDay& date);

// The items of both month lists, January first.
extern const char* const kMonthNames[12];

YearMonthDay DateOf(const TCalendar& calendar);

inline YearMonthDay Ymd(int year, int month, int day) {
    return {static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
            static_cast<std::uint16_t>(day)};
}

}  // namespace spanly

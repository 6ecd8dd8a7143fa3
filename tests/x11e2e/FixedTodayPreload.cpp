// Loaded into the real program with LD_PRELOAD, this moves the wall clock to noon of the day
// that SPANLY_TEST_TODAY names (YYYY-MM-DD, local time), so that a run of the program starts on
// a known "today" although it reads no command line and no settings. The clock runs on from
// there; the monotonic clock, which the program's timers use, is left alone.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);

ClockGetTime RealClockGetTime() {
    static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    return real;
}

// Seconds from the real time to the faked one, worked out once, at the first reading.
time_t Shift() {
    static const time_t shift = [] {
        const char* day = std::getenv("SPANLY_TEST_TODAY");
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        if (day == nullptr || std::sscanf(day, "%d-%d-%d", &year, &month, &dayOfMonth) != 3) {
            return time_t{0};
        }
        std::tm noon{};
        noon.tm_year = year - 1900;
        noon.tm_mon = month - 1;
        noon.tm_mday = dayOfMonth;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        timespec now{};
        RealClockGetTime()(CLOCK_REALTIME, &now);
        return std::mktime(&noon) - now.tv_sec;
    }();
    return shift;
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t clock, timespec* time) noexcept {
    const int result = RealClockGetTime()(clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) {
        time->tv_sec += Shift();
    }
    return result;
}

time_t time(time_t* out) noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out != nullptr) *out = now.tv_sec;
    return now.tv_sec;
}

}  // extern "C"

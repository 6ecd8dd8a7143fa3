/*
 * Milliseconds on the monotonic clock, unmoved by wall-clock changes; spare nanoseconds are
 * truncated.
 */
#include "platform/posix/MonotonicClock.h"

#include <ctime>

namespace spanly {

std::int64_t NowMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

}  // namespace spanly

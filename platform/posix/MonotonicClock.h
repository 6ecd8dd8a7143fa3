// The monotonic clock in milliseconds: the time base of a loop's queue and timers, and of the
// bounded waits, which a change of the wall clock must not stretch or cut.
#pragma once

#include <cstdint>

namespace spanly {

std::int64_t NowMilliseconds();

}  // namespace spanly

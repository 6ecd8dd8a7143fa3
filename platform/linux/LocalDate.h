// Today's local date as the system's clock and the zone (TZ) give it; the time of day plays no
// part.
#pragma once

#include "core/YearMonthDay.h"

namespace spanly {

YearMonthDay SystemLocalDate();

}  // namespace spanly

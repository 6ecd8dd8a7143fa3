// Today's local date as the system's clock and the zone (TZ) give it; the time of day plays no
// part. The X11 backend's LocalDate.
#pragma once

#include "core/YearMonthDay.h"

namespace spanly {

YearMonthDay SystemLocalDate();

}  // namespace spanly

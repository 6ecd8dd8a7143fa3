/*
 * Resolves a colour, looking system colours up through the platform's drawing service.
 */
#include "toolkit/TColor.h"

#include "toolkit/Services.h"

namespace spanly {

Color TColor::Resolve() const { return IsSystem ? Drawing().SystemColor(System) : Fixed; }

}  // namespace spanly

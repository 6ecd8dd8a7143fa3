#include "toolkit/TColor.h"

#include "platform/Platform.h"

namespace spanly {

Color TColor::Resolve() const { return IsSystem ? Platform::Current().SystemColor(System) : Fixed; }

}  // namespace spanly

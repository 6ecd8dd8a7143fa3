/*
 * Sets and checks the C rounding direction in the floating-point environment of <cfenv>.
 */
#include "core/FloatingPointMode.h"

#include <cfenv>

namespace spanly {

void SetProgramFloatingPointMode() noexcept { std::fesetround(FE_TONEAREST); }

bool ProgramFloatingPointModeInForce() noexcept { return std::fegetround() == FE_TONEAREST; }

}  // namespace spanly

// The floating-point mode the whole program runs under: round to nearest, ties to even.
#pragma once

namespace spanly {

// Puts the program's mode in force; called at start-up and again before the last-resort box.
void SetProgramFloatingPointMode() noexcept;

bool ProgramFloatingPointModeInForce() noexcept;

}  // namespace spanly

// The program's entry on a given platform: start, create the main window, run the loop, end.
#pragma once

#include <functional>

#include "app/TApplication.h"
#include "platform/Platform.h"

namespace spanly {

// Returns the exit code: 0 after the main window closes or the session ends, 1 after the
// last-resort box.
int RunProgram(Platform& platform, const std::function<void(TApplication&)>& createMainWindow);

}  // namespace spanly

// Spanly itself: the program's entry with its main window, on whichever platform the caller
// brings up.
#pragma once

#include "platform/Platform.h"

namespace spanly {

int RunSpanly(Platform& platform);

}  // namespace spanly

// The key codes of the seam for X keysyms.
#pragma once

#include "platform/Message.h"

namespace spanly {

// The key of a keysym; Key{} for keys the program has no use for. Letters of either case give
// the letter's key; ISO_Left_Tab (Shift+Tab on most layouts) gives Tab, and the caller adds Shift.
Key KeyOfKeysym(unsigned long keysym);

}  // namespace spanly

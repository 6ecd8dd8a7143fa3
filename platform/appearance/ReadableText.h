// The rule every text is written by: its ink stands out from its ground by at least the contrast
// text wants. A desktop's colours may make two names that a control pairs alike (a high-contrast
// set with white text and white light edges does); such a text takes the window's own pair,
// which every colour set makes readable.
#pragma once

#include "platform/appearance/Color.h"

namespace spanly {

inline constexpr SysColor kReadableGround = SysColor::Window;
inline constexpr SysColor kReadableInk = SysColor::WindowText;

bool IsReadable(Color ground, Color ink);

}  // namespace spanly

// The system colours of the Linux backends: the classic grey desktop scheme, and the colours of
// a cairo canvas's 3D edges where no platform gives it its own.
#pragma once

#include "platform/appearance/Color.h"

namespace spanly {

Color ClassicSystemColor(SysColor color);

}  // namespace spanly

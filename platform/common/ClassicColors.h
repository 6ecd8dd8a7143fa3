// The system colours of the Linux backends: the classic grey desktop scheme. The cairo canvas
// draws its 3D edges in the same colours, so the controls and their edges always match.
#pragma once

#include "platform/Color.h"

namespace spanly {

Color ClassicSystemColor(SysColor color);

}  // namespace spanly

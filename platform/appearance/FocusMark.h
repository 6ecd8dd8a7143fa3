// The mark of the focused cell, item or button, for the controls and for the backends' own
// windows alike. The classic look has the system's dotted frame; where a low-vision user could
// not see that one (the desktop asks for high contrast, or the frame's inverted pixels would
// stand out from the cell by less than 3:1), the mark is a ring two pixels thick just inside the
// rectangle, in the system colour that stands out most from both the cell and the ground round
// it.
#pragma once

#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/appearance/Color.h"

namespace spanly {

// Marks the rectangle, filled with `cell`, that lies on `around`, in the colours and the
// contrast setting of `graphics`.
void DrawFocusMark(const Graphics& graphics, Canvas& canvas, const Rect& r, Color cell,
                   Color around);

}  // namespace spanly

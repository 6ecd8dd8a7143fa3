// The mark of the focused cell or item. The classic look has the system's dotted frame; where a
// low-vision user could not see that one (the desktop asks for high contrast, or the frame's
// inverted pixels would stand out from the cell by less than 3:1), the mark is a ring two pixels
// thick just inside the rectangle, in the system colour that stands out most from both the
// cell and the ground round it.
#pragma once

#include "platform/Canvas.h"
#include "platform/Color.h"

namespace spanly {

// Marks the rectangle, filled with `cell`, that lies on `around`.
void DrawFocusMark(Canvas& canvas, const Rect& r, Color cell, Color around);
// The system colour of the ring on such a cell.
SysColor FocusRingColor(Color cell, Color around);

}  // namespace spanly

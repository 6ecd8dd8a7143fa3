// The 3D edges of the controls, one rule for every canvas. An edge is one frame one pixel wide
// round its rectangle, or two, the second just inside the first. Each frame has its top and left
// sides in one system colour and its bottom and right sides in another; the bottom and right
// sides own the top-right and bottom-left corners, as the system's own edges have them. A canvas
// fills each line in the colour that its platform's graphics give, so that the edges follow the
// desktop's colours as the faces and texts of the controls do.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/appearance/Color.h"

namespace spanly {

// One side of a frame: a rectangle one pixel wide or high, and the system colour it is filled in.
struct EdgeLine {
    Rect Area;
    SysColor Fill;
};

// The lines of an edge, the outer frame's first.
class EdgeLines {
  public:
    // The lines of the edge round the rectangle; an empty rectangle has none.
    EdgeLines(const Rect& r, Edge edge);

    const EdgeLine* begin() const { return lines_.data(); }
    const EdgeLine* end() const { return lines_.data() + count_; }

  private:
    void AddFrame(const Rect& r, SysColor topLeft, SysColor bottomRight);

    std::array<EdgeLine, 8> lines_{};
    std::size_t count_ = 0;
};

}  // namespace spanly

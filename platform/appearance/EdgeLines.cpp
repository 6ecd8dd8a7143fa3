/*
 * Builds the lines of a 3D edge: the constructor picks one or two frames by the kind of edge, and
 * AddFrame appends each frame's four sides to the fixed array, outer frame first, which begin and
 * end then walk.
 */
#include "platform/appearance/EdgeLines.h"

namespace spanly {

EdgeLines::EdgeLines(const Rect& r, Edge edge) {
    if (r.IsEmpty()) return;
    // The inner frame lies one pixel inside on every side; only Raised and Sunken use it.
    const Rect inner = r.Inflate(-1, -1);
    switch (edge) {
        case Edge::RaisedInner:
            AddFrame(r, SysColor::BtnHighlight, SysColor::BtnShadow);
            break;
        case Edge::Raised:
            AddFrame(r, SysColor::Light3D, SysColor::DkShadow3D);
            AddFrame(inner, SysColor::BtnHighlight, SysColor::BtnShadow);
            break;
        case Edge::Sunken:
            AddFrame(r, SysColor::BtnShadow, SysColor::BtnHighlight);
            AddFrame(inner, SysColor::DkShadow3D, SysColor::Light3D);
            break;
        case Edge::SunkenOuter:
            AddFrame(r, SysColor::BtnShadow, SysColor::BtnHighlight);
            break;
    }
}

void EdgeLines::AddFrame(const Rect& r, SysColor topLeft, SysColor bottomRight) {
    // For r = {0,0,10,5}: top {0,0,9,1}, left {0,1,1,4}, bottom {0,4,10,5}, right {9,0,10,4}, so
    // the bottom and right own both far corners.
    const EdgeLine frame[] = {
        {{r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft},
        {{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, topLeft},
        {{r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight},
        {{r.Right - 1, r.Top, r.Right, r.Bottom - 1}, bottomRight},
    };
    // Two frames at most, four lines each, fill the eight slots of lines_ exactly.
    for (const EdgeLine& line : frame) lines_[count_++] = line;
}

}  // namespace spanly

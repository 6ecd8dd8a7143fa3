// The 3D edges as the eye finds them, for the tests of every canvas that draws them: of each
// kind, the system colours of its frames, and the pixels where each frame's two colours show.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/appearance/Color.h"

namespace spanly {

// One frame one pixel wide: its top and left sides, and its bottom and right sides.
struct FrameColors {
    SysColor TopLeft;
    SysColor BottomRight;
};

struct EdgeCase {
    const char* Name;
    Edge Kind;
    std::vector<FrameColors> Frames;  // the outer frame first
};

inline const EdgeCase kEdgeCases[] = {
    {"raised inner", Edge::RaisedInner, {{SysColor::BtnHighlight, SysColor::BtnShadow}}},
    {"raised",
     Edge::Raised,
     {{SysColor::Light3D, SysColor::DkShadow3D}, {SysColor::BtnHighlight, SysColor::BtnShadow}}},
    {"sunken",
     Edge::Sunken,
     {{SysColor::BtnShadow, SysColor::BtnHighlight}, {SysColor::DkShadow3D, SysColor::Light3D}}},
    {"sunken outer", Edge::SunkenOuter, {{SysColor::BtnShadow, SysColor::BtnHighlight}}},
};

inline const EdgeCase& EdgeCaseOf(Edge kind) {
    return *std::find_if(std::begin(kEdgeCases), std::end(kEdgeCases),
                         [kind](const EdgeCase& edge) { return edge.Kind == kind; });
}

struct EdgePixel {
    Point At;
    SysColor Shows;
};

// Where the frames of an edge round the rectangle (five pixels or more each way) show which
// colour: a frame's top-left corner and the middles of its top and left sides show its first
// colour; its other three corners (the bottom and right sides own the top-right and bottom-left
// ones) and the middles of its bottom and right sides its second.
inline std::vector<EdgePixel> EdgePixels(const EdgeCase& edge, const Rect& r) {
    std::vector<EdgePixel> pixels;
    Rect f = r;
    for (const FrameColors& frame : edge.Frames) {
        const int midX = (f.Left + f.Right) / 2;
        const int midY = (f.Top + f.Bottom) / 2;
        for (const Point p : {Point{f.Left, f.Top}, Point{midX, f.Top}, Point{f.Left, midY}}) {
            pixels.push_back({p, frame.TopLeft});
        }
        for (const Point p : {Point{f.Right - 1, f.Top}, Point{f.Left, f.Bottom - 1},
                              Point{f.Right - 1, f.Bottom - 1}, Point{midX, f.Bottom - 1},
                              Point{f.Right - 1, midY}}) {
            pixels.push_back({p, frame.BottomRight});
        }
        f = f.Inflate(-1, -1);
    }
    return pixels;
}

// The first pixel inside the edge, which the edge leaves as it was.
inline Point InsideEdge(const EdgeCase& edge, const Rect& r) {
    const int width = static_cast<int>(edge.Frames.size());
    return {r.Left + width, r.Top + width};
}

// A colour set in which no two system colours are alike, so that an edge drawn in a colour of
// another set, or in the wrong one of this set, shows.
inline Color DistinctColor(SysColor c) {
    const int i = static_cast<int>(c);
    return {static_cast<std::uint8_t>(20 + 20 * i), static_cast<std::uint8_t>(200 - 15 * i),
            static_cast<std::uint8_t>(3 + 7 * i)};
}

}  // namespace spanly

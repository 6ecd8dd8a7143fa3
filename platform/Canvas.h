// What the controls draw with. Coordinates are whole pixels in the current origin; every
// operation is clipped to the current clip rectangle.
#pragma once

#include <string_view>

#include "platform/Bitmap.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/appearance/Color.h"

namespace spanly {

enum class Edge : unsigned char {
    RaisedInner,  // one pixel: light top and left, shadow bottom and right (header cells)
    Raised,       // two pixels, as a button at rest
    Sunken,       // two pixels, as an edit field or a pressed button
    SunkenOuter,  // one pixel, as a pressed flat button
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Saves the origin and clip; Restore goes back to the last saved state.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual void Translate(int dx, int dy) = 0;
    // Narrows the clip to the rectangle (in the current origin).
    virtual void ClipTo(const Rect& r) = 0;

    virtual void FillRect(const Rect& r, Color c) = 0;
    // A line from one point toward another, the end point itself not drawn.
    virtual void Line(Point from, Point to, Color c) = 0;
    virtual void DrawEdge(const Rect& r, Edge edge) = 0;
    // The dotted focus frame; drawing it twice at the same place removes it.
    virtual void DrawFocusRect(const Rect& r) = 0;
    virtual void DrawBitmap(const Bitmap& bitmap, Point at) = 0;

    // One line of UTF-8 text; `at` is the top-left corner of its line (the top of the ascent).
    // The background is left as it is.
    virtual void DrawTextRun(Point at, std::string_view utf8, const Font& font, Color c) = 0;
    // The width of the text and the font's line height.
    virtual Size TextExtent(std::string_view utf8, const Font& font) = 0;
    virtual FontMetrics Metrics(const Font& font) = 0;
};

}  // namespace spanly

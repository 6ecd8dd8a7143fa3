// The canvas on a GDI device context: the controls are drawn with the system's own fills, focus
// frames and text, so they look native, and their 3D edges in the system colours that the
// controls are drawn in. Coordinates are kept here and handed to GDI as device coordinates; the
// clip is a rectangle region of the device context.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/Canvas.h"
#include "platform/Graphics.h"
#include "platform/gdi/GdiFonts.h"

namespace spanly {

class GdiCanvas : public Canvas {
  public:
    // Draws on the device context, which stays the caller's. `origin` is where the canvas's
    // (0, 0) lies in device coordinates and `clip` the device area it may draw in. The 3D edges
    // take the system colours of the graphics at each edge, which must outlive the canvas.
    GdiCanvas(HDC dc, GdiFonts& fonts, const Graphics& colors, Point origin, const Rect& clip);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void Save() override;
    void Restore() override;
    void Translate(int dx, int dy) override;
    void ClipTo(const Rect& r) override;
    void FillRect(const Rect& r, Color c) override;
    void Line(Point from, Point to, Color c) override;
    void DrawEdge(const Rect& r, Edge edge) override;
    void DrawFocusRect(const Rect& r) override;
    void DrawBitmap(const Bitmap& bitmap, Point at) override;
    void DrawTextRun(Point at, std::string_view utf8, const Font& font, Color c) override;
    Size TextExtent(std::string_view utf8, const Font& font) override;
    FontMetrics Metrics(const Font& font) override;

  private:
    struct State {
        Point Origin;
        Rect Clip;
    };

    RECT ToDevice(const Rect& r) const;
    void ApplyClip();
    void SelectFont(const Font& font);

    HDC dc_;
    GdiFonts& fonts_;
    const Graphics& colors_;
    State state_;
    std::vector<State> saved_;
    HGDIOBJ originalFont_;
};

}  // namespace spanly

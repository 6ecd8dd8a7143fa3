// The canvas on a cairo image surface, shared by the headless and the X11 backends so that
// both draw the same pixels. Text goes through FreeType and fontconfig, hinted to the pixel
// grid; "MS Sans Serif" is drawn in a metric-compatible free font, characters it lacks in
// fallback faces, complex scripts shaped (see ShapedText). Metrics are the font's own face's.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/Canvas.h"
#include "platform/Graphics.h"

namespace spanly {

class CairoFonts;

class CairoCanvas : public Canvas {
  public:
    // Draws on the surface (CAIRO_FORMAT_RGB24 or CAIRO_FORMAT_ARGB32), which stays the caller's
    // and must outlive the canvas, with the fonts, which must outlive it too. The 3D edges take
    // the system colours that the controls see, from the platform's graphics at each edge, so
    // that they follow the desktop as the controls do (the classic colours without one).
    CairoCanvas(cairo_surface_t* surface, CairoFonts& fonts, const Graphics* colors = nullptr);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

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
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace spanly

// The pixels of a headless window and the canvas that paints them: a cairo image where the build
// has cairo, a GDI bitmap in memory on Windows, drawn with the system's own text and edges. Both
// keep a pixel as 0x00RRGGBB in rows from the top, so the logic tests read them alike.
#pragma once

#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "platform/appearance/Color.h"

#ifndef _WIN32
#include <cairo.h>
#endif

namespace spanly {

#ifdef _WIN32
class GdiFonts;
using HeadlessFonts = GdiFonts;
#else
class CairoFonts;
using HeadlessFonts = CairoFonts;
#endif

class WindowPixels {
  public:
    // Fonts of the platform's own, which its windows draw and measure with unless told
    // otherwise: the window font's families on cairo, the system's faces on Windows.
    using OwnedFonts = std::unique_ptr<HeadlessFonts, void (*)(HeadlessFonts*)>;
    static OwnedFonts NewFonts();

    // Pixels of the size (a negative side counts as 0). Throws EOutOfResources when the system
    // cannot make them.
    explicit WindowPixels(Size size);
    ~WindowPixels();
    WindowPixels(WindowPixels&& other) noexcept;
    WindowPixels& operator=(WindowPixels&& other) noexcept;

    // A new size that keeps the pixels both sizes share.
    void Resize(Size size);

    // The canvas of one paint, drawing with the fonts inside the area, its edges in the
    // graphics' system colours; it lasts until EndPaint.
    Canvas& BeginPaint(HeadlessFonts& fonts, const Graphics& colors, const Rect& area);
    void EndPaint();
    bool Painting() const;

    // Throws std::out_of_range outside the pixels.
    Color At(Point p) const;

#ifndef _WIN32
    // For the tests that compare or save pictures.
    cairo_surface_t* Surface() const;
#endif

  private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace spanly

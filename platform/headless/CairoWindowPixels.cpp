/*
 * Keeps a headless window's client area as a Cairo image surface that survives between paints.
 * BeginPaint wraps the surface in a canvas clipped to the area, and EndPaint drops that canvas and
 * flushes the surface. At reads one pixel back, so a test paints, ends the paint, then inspects.
 * Resize moves the old pixels onto a new surface at the top-left corner.
 */
#include <stdexcept>

#include "platform/cairo/CairoCanvas.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/headless/WindowPixels.h"

namespace spanly {

struct WindowPixels::Store {
    CairoSurface Pixels;
    std::unique_ptr<CairoCanvas> Paint;
};

WindowPixels::OwnedFonts WindowPixels::NewFonts() {
    // The deleter deletes through CairoFonts*, the type that was made here.
    return {new CairoFonts(CairoFonts::WindowFontFamilies()),
            [](CairoFonts* fonts) { delete fonts; }};
}

WindowPixels::WindowPixels(Size size)
    : store_(std::make_unique<Store>(Store{CreateImageSurface(size), nullptr})) {}

WindowPixels::~WindowPixels() = default;
WindowPixels::WindowPixels(WindowPixels&& other) noexcept = default;
WindowPixels& WindowPixels::operator=(WindowPixels&& other) noexcept = default;

void WindowPixels::Resize(Size size) {
    CairoSurface pixels = CreateImageSurface(size);
    cairo_t* cr = cairo_create(pixels.get());
    // Painting the old surface at the origin keeps the area both sizes share; pixels beyond a
    // smaller new size are cut off.
    cairo_set_source_surface(cr, store_->Pixels.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    store_->Pixels = std::move(pixels);
}

Canvas& WindowPixels::BeginPaint(HeadlessFonts& fonts, const Graphics& colors, const Rect& area) {
    store_->Paint = std::make_unique<CairoCanvas>(store_->Pixels.get(), fonts, &colors);
    store_->Paint->ClipTo(area);
    return *store_->Paint;
}

void WindowPixels::EndPaint() {
    store_->Paint.reset();
    cairo_surface_flush(store_->Pixels.get());
}

bool WindowPixels::Painting() const { return store_->Paint != nullptr; }

Color WindowPixels::At(Point p) const {
    cairo_surface_t* surface = store_->Pixels.get();
    // Flushing first makes any drawing Cairo still holds reach the data read below.
    cairo_surface_flush(surface);
    if (p.X < 0 || p.Y < 0 || p.X >= cairo_image_surface_get_width(surface) ||
        p.Y >= cairo_image_surface_get_height(surface)) {
        throw std::out_of_range("pixel outside the window's client area");
    }
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + p.Y * cairo_image_surface_get_stride(surface);
    // Each pixel is one native 32-bit word with red, green and blue from high byte to low, so the
    // shifts pick them out; 0x00FF8000 gives (255, 128, 0).
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[p.X];
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

cairo_surface_t* WindowPixels::Surface() const { return store_->Pixels.get(); }

}  // namespace spanly

/*
 * Each window's paint draws into its record's pixels, clipped to its client size. A one-pixel
 * measuring canvas stays open with the current fonts. A change of colours or contrast marks every
 * window for a full repaint, and the paint of a window that is gone draws on a canvas that goes
 * nowhere.
 */
#include "platform/headless/HeadlessGraphics.h"

#include <stdexcept>

#include "platform/headless/HeadlessWindows.h"

namespace spanly {

// The measuring canvas begins its paint here and never ends it, so fonts_ must already be set by
// the initialisers above it.
HeadlessGraphics::HeadlessGraphics(HeadlessWindows& windows)
    : windows_(windows),
      ownFonts_(WindowPixels::NewFonts()),
      fonts_(ownFonts_.get()),
      measurePixels_({1, 1}),
      measureCanvas_(&measurePixels_.BeginPaint(*fonts_, *this, {0, 0, 1, 1})) {}

void HeadlessGraphics::InvalidateRect(WindowId window, const Rect& area) {
    HeadlessWindows::Record* record = windows_.Find(window);
    if (record == nullptr) return;
    const Size size = record->Params.ClientSize;
    // Only the part inside the client area is added to what already waits for a paint.
    record->Invalid = record->Invalid.Union(area.Intersect({0, 0, size.Width, size.Height}));
}

Canvas& HeadlessGraphics::BeginPaint(WindowId window, const Rect& area) {
    HeadlessWindows::Record* record = windows_.Find(window);
    if (record == nullptr) return nowhere_;
    if (record->Pixels.Painting()) {
        throw std::logic_error("BeginPaint while the window is painting");
    }
    // The whole pending area is cleared, not just the part painted, so even a partial paint ends
    // the window's wait.
    record->Invalid = {};
    const Size size = record->Params.ClientSize;
    return record->Pixels.BeginPaint(*fonts_, *this,
                                     area.Intersect({0, 0, size.Width, size.Height}));
}

void HeadlessGraphics::EndPaint(WindowId window) {
    if (HeadlessWindows::Record* record = windows_.Find(window)) record->Pixels.EndPaint();
}

void HeadlessGraphics::UseFonts(HeadlessFonts& fonts) {
    fonts_ = &fonts;
    // The measuring canvas was begun with the old fonts, so its paint is ended and a new one begun
    // with the new fonts.
    measurePixels_.EndPaint();
    measureCanvas_ = &measurePixels_.BeginPaint(fonts, *this, {0, 0, 1, 1});
}

Color HeadlessGraphics::SystemColor(SysColor color) const {
    const auto set = systemColors_.find(color);
    // A colour set one by one wins over the scheme's.
    return set != systemColors_.end() ? set->second : SchemeColor(scheme_, color);
}

void HeadlessGraphics::SetSystemColor(SysColor color, Color value) {
    systemColors_[color] = value;
    windows_.InvalidateAll();
}

void HeadlessGraphics::SetColorScheme(ColorScheme scheme) {
    scheme_ = scheme;
    systemColors_.clear();
    windows_.InvalidateAll();
}

void HeadlessGraphics::SetHighContrast(bool on) {
    highContrast_ = on;
    windows_.InvalidateAll();
}

// Measured on the measuring canvas, so the height follows the fonts given by UseFonts.
int HeadlessGraphics::SystemFontHeight() const { return measureCanvas_->Metrics(Font{}).Height; }

Color HeadlessGraphics::PixelAt(WindowId window, Point client) const {
    return windows_.Get(window).Pixels.At(client);
}

#ifndef _WIN32
cairo_surface_t* HeadlessGraphics::Surface(WindowId window) const {
    return windows_.Get(window).Pixels.Surface();
}

void HeadlessGraphics::SavePng(WindowId window, const std::string& path) const {
    cairo_surface_t* surface = Surface(window);
    // Pending drawing is flushed to the surface before cairo writes it.
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write the PNG " + path);
    }
}
#endif

}  // namespace spanly

/*
 * Implements painting, measuring and system colours over the window system's per-window canvases.
 * A paint runs from InvalidateRect, which gathers a pending area, through BeginPaint, which clips
 * the canvas to the paint area, to EndPaint, which restores the canvas and copies the area to the
 * screen. A window without a canvas still records the Painting flag, so the Begin/End pairs stay
 * matched. Measurements use a separate 1×1 image canvas, made on first need.
 */
#include "platform/x11/X11Graphics.h"

#include <stdexcept>

#include "platform/appearance/ColorScheme.h"
#include "platform/x11/X11WindowSystem.h"

namespace spanly {

X11Graphics::X11Graphics(X11WindowSystem& windows, CairoFonts& fonts, const std::string& sessionBus)
    : windows_(windows), fonts_(fonts), appearance_(sessionBus) {}

void X11Graphics::InvalidateRect(WindowId id, const Rect& area) {
    X11WindowRecord* w = windows_.Find(id);
    if (w == nullptr || !w->Canvas) return;
    // The area is clipped to the client rectangle before the union. For a 200×100 client, an
    // invalidation of {150,50,100,100} adds only {150,50,50,50}.
    w->Pending = w->Pending.Union(area.Intersect(Rect{0, 0, w->Client.Width, w->Client.Height}));
}

Canvas& X11Graphics::BeginPaint(WindowId id, const Rect& area) {
    X11WindowRecord* w = windows_.Find(id);
    if (w == nullptr) return nowhere_;
    // Nested paints of one window are refused, because the canvas's Save/Restore pairing would
    // break.
    if (w->Painting) throw std::logic_error("BeginPaint while the window is painting");
    w->Painting = true;
    if (!w->Canvas) return nowhere_;  // the application window, which shows no area
    // Pending is cleared, so areas invalidated before this paint are not carried past it.
    w->Pending = {};
    w->PaintArea = area.Intersect(Rect{0, 0, w->Client.Width, w->Client.Height});
    w->Canvas->Save();
    w->Canvas->ClipTo(w->PaintArea);
    return *w->Canvas;
}

void X11Graphics::EndPaint(WindowId id) {
    X11WindowRecord* w = windows_.Find(id);
    if (w == nullptr || !w->Painting) return;
    w->Painting = false;
    if (!w->Canvas) return;
    // Restore undoes the Save and the clip set in BeginPaint, so the next paint starts unclipped.
    w->Canvas->Restore();
    w->Painted = true;
    windows_.CopyToScreen(*w, w->PaintArea);
}

Canvas& X11Graphics::MeasuringCanvas() { return Measuring(); }

Canvas& X11Graphics::Measuring() const {
    if (!measuringCanvas_) {
        // A one-pixel surface is enough, because this canvas only measures and never shows.
        measuringSurface_ = CreateImageSurface({1, 1});
        measuringCanvas_ = std::make_unique<CairoCanvas>(measuringSurface_.get(), fonts_);
    }
    return *measuringCanvas_;
}

Color X11Graphics::SystemColor(SysColor color) const {
    return SchemeColor(appearance_.Scheme(), color);
}

bool X11Graphics::HighContrast() const { return appearance_.Scheme() == ColorScheme::HighContrast; }

int X11Graphics::SystemFontHeight() const {
    // 0 marks that the height has not yet been measured; the first call measures the default Font
    // and caches the result.
    if (systemFontHeight_ == 0) systemFontHeight_ = Measuring().Metrics(Font{}).Height;
    return systemFontHeight_;
}

// A new colour scheme shows at once in every window, repainted whole in the new colours; the
// layout and the sizes stay as they are.
void X11Graphics::Process() {
    if (!appearance_.Process()) return;
    for (const auto& [id, w] : windows_.All()) {
        InvalidateRect(id, Rect{0, 0, w->Client.Width, w->Client.Height});
    }
}

void X11Graphics::AddPollEntries(std::vector<pollfd>& entries) const {
    if (appearance_.Listening()) entries.push_back(appearance_.PollEntry());
}

}  // namespace spanly

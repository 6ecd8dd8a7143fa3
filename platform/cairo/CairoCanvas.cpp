/*
 * Carries out the Canvas calls with a cairo context over an image surface. State holds the fonts,
 * the optional graphics for system colours, the surface, the context, and a count of Save calls
 * not yet restored so that Restore can refuse an unmatched call. Fills, lines, edges and bitmaps
 * go through cairo paths with antialiasing off; the focus frame instead writes the surface's
 * memory directly, flushing first and marking the pixels dirty after. Text is shaped by ShapedText
 * with fonts from the shared CairoFonts cache.
 */
#include "platform/cairo/CairoCanvas.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/appearance/ClassicColors.h"
#include "platform/appearance/EdgeLines.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/ShapedText.h"

namespace spanly {
namespace {

// The red, green and blue bytes of a 32-bit pixel in cairo's RGB24 and ARGB32 layouts; the top
// byte is left alone.
constexpr std::uint32_t kRgbBits = 0x00FFFFFF;

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgb(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0);
}

}  // namespace

struct CairoCanvas::State {
    CairoFonts* fonts = nullptr;
    const Graphics* colors = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int saved = 0;  // Save calls not yet restored

    // The rectangle of `r` on the surface, and the surface's part inside the clip.
    Rect ToDevice(const Rect& r) const {
        // The offset in effect is the user-space origin mapped to the device; this canvas only
        // ever translates, so shifting by that offset is enough.
        double x = 0, y = 0;
        cairo_user_to_device(cr, &x, &y);
        return r.Offset(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    Rect DeviceClip() const {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Clip extents come back in user space, so they are moved to the device and trimmed to the
        // surface, whose size bounds the pixels that may be written.
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        const Rect clip =
            ToDevice({static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
                      static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2))});
        return clip.Intersect({0, 0, cairo_image_surface_get_width(surface),
                               cairo_image_surface_get_height(surface)});
    }
};

CairoCanvas::CairoCanvas(cairo_surface_t* surface, CairoFonts& fonts, const Graphics* colors)
    : state_(std::make_unique<State>()) {
    state_->fonts = &fonts;
    state_->colors = colors;
    state_->surface = surface;
    // The context draws on the caller's surface; the destructor destroys only the context.
    state_->cr = cairo_create(surface);
    // Without antialiasing a rectangle on whole-pixel coordinates fills exactly its pixels, with
    // no blended border.
    cairo_set_antialias(state_->cr, CAIRO_ANTIALIAS_NONE);
}

CairoCanvas::~CairoCanvas() { cairo_destroy(state_->cr); }

void CairoCanvas::Save() {
    cairo_save(state_->cr);
    ++state_->saved;
}

void CairoCanvas::Restore() {
    // An unmatched restore would put cairo's context into an error state that stops all later
    // drawing, so it is refused here.
    if (state_->saved == 0) throw std::logic_error("Canvas::Restore without a matching Save");
    cairo_restore(state_->cr);
    --state_->saved;
}

void CairoCanvas::Translate(int dx, int dy) { cairo_translate(state_->cr, dx, dy); }

void CairoCanvas::ClipTo(const Rect& r) {
    // Negative sizes are clamped to zero, so an inverted rectangle clips everything away.
    cairo_rectangle(state_->cr, r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
    cairo_clip(state_->cr);
}

void CairoCanvas::FillRect(const Rect& r, Color c) {
    // An empty rectangle draws nothing, which also makes a zero-length Line draw nothing.
    if (r.IsEmpty()) return;
    SetColor(state_->cr, c);
    cairo_rectangle(state_->cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_fill(state_->cr);
}

void CairoCanvas::Line(Point from, Point to, Color c) {
    if (from.Y == to.Y) {
        // The start is kept and the end left out: from 5 to 2 gives left 3, covering 3, 4 and 5.
        const int left = from.X <= to.X ? from.X : to.X + 1;
        FillRect({left, from.Y, left + std::abs(to.X - from.X), from.Y + 1}, c);
        return;
    }
    if (from.X == to.X) {
        const int top = from.Y <= to.Y ? from.Y : to.Y + 1;
        FillRect({from.X, top, from.X + 1, top + std::abs(to.Y - from.Y)}, c);
        return;
    }
    // Bresenham's steps from the start toward the end point, one pixel each.
    const int dx = std::abs(to.X - from.X);
    // dy is kept negative so one error term serves both axes.
    const int dy = -std::abs(to.Y - from.Y);
    const int sx = from.X < to.X ? 1 : -1;
    const int sy = from.Y < to.Y ? 1 : -1;
    int error = dx + dy;
    // The loop stops on reaching the end without adding it, leaving out the end pixel as the
    // straight cases do; all squares are filled at once below.
    for (Point p = from; p != to;) {
        cairo_rectangle(state_->cr, p.X, p.Y, 1, 1);
        const int twice = 2 * error;
        if (twice >= dy) error += dy, p.X += sx;
        if (twice <= dx) error += dx, p.Y += sy;
    }
    SetColor(state_->cr, c);
    cairo_fill(state_->cr);
}

void CairoCanvas::DrawEdge(const Rect& r, Edge edge) {
    const Graphics* colors = state_->colors;
    for (const EdgeLine& line : EdgeLines(r, edge)) {
        // Without a Graphics the edges take the classic colours.
        FillRect(line.Area, colors != nullptr ? colors->SystemColor(line.Fill)
                                              : ClassicSystemColor(line.Fill));
    }
}

void CairoCanvas::DrawFocusRect(const Rect& r) {
    if (r.IsEmpty()) return;
    // The frame is worked in device pixels because it is written straight into the surface's
    // memory, which the translation does not reach.
    const Rect frame = state_->ToDevice(r);
    const Rect clip = state_->DeviceClip();
    // Nothing to invert when the frame lies wholly outside the clip.
    if (frame.Intersect(clip).IsEmpty()) return;

    // Pending cairo drawing must reach the memory before it is read and changed.
    cairo_surface_flush(state_->surface);
    unsigned char* data = cairo_image_surface_get_data(state_->surface);
    const int stride = cairo_image_surface_get_stride(state_->surface);
    // Every other pixel of the frame, counted from its top-left corner, each exactly once, so a
    // second call inverts the same pixels back.
    const auto invert = [&](int x, int y) {
        // Pixels outside the clip are skipped, as cairo's own drawing would skip them.
        if (((x - frame.Left) + (y - frame.Top)) % 2 != 0 || !clip.Contains({x, y})) return;
        auto* pixel = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
        *pixel ^= kRgbBits;
    };
    for (int x = frame.Left; x < frame.Right; ++x) {
        invert(x, frame.Top);
        // A frame one pixel high has its top and bottom on one row, inverted once only; a second
        // XOR would undo the first.
        if (frame.Bottom - 1 > frame.Top) invert(x, frame.Bottom - 1);
    }
    // The sides leave out the top and bottom rows, already inverted above.
    for (int y = frame.Top + 1; y < frame.Bottom - 1; ++y) {
        invert(frame.Left, y);
        if (frame.Right - 1 > frame.Left) invert(frame.Right - 1, y);
    }
    // cairo is told which pixels changed outside its own calls, so its view of the surface stays
    // in step.
    const Rect dirty = frame.Intersect(clip);
    cairo_surface_mark_dirty_rectangle(state_->surface, dirty.Left, dirty.Top, dirty.Width(),
                                       dirty.Height());
}

void CairoCanvas::DrawBitmap(const Bitmap& bitmap, Point at) {
    if (bitmap.Width <= 0 || bitmap.Height <= 0) return;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.Width, bitmap.Height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < bitmap.Height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < bitmap.Width; ++x) {
            // cairo wants premultiplied alpha.
            const std::uint32_t argb =
                bitmap.Pixels[static_cast<std::size_t>(y * bitmap.Width + x)];
            const std::uint32_t a = argb >> 24;
            // Rounds to nearest: a channel of 255 at alpha 128 gives (255*128+127)/255 = 128.
            const auto scale = [a](std::uint32_t channel) { return (channel * a + 127) / 255; };
            row[x] = (a << 24) | (scale((argb >> 16) & 0xFF) << 16) |
                     (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_set_source_surface(state_->cr, image, at.X, at.Y);
    // Nearest filtering copies each pixel without blending its neighbours into it.
    cairo_pattern_set_filter(cairo_get_source(state_->cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(state_->cr, at.X, at.Y, bitmap.Width, bitmap.Height);
    cairo_fill(state_->cr);
    // The source pattern still references the image, so this only drops the canvas's own
    // reference.
    cairo_surface_destroy(image);
}

void CairoCanvas::DrawTextRun(Point at, std::string_view utf8, const Font& font, Color c) {
    if (utf8.empty()) return;
    // Get throws std::runtime_error when no suitable face is installed, and that passes out of
    // this call.
    const CairoFont& sized = state_->fonts->Get(font);
    const ShapedText text(*state_->fonts, sized, utf8);
    SetColor(state_->cr, c);
    // cairo places text by its baseline, so the top-left point is moved down by the ascent.
    text.Draw(state_->cr, at.X, at.Y + sized.Metrics.Ascent);
}

Size CairoCanvas::TextExtent(std::string_view utf8, const Font& font) {
    // The metrics of the font's own face: a fallback face changes the width, never the line.
    const CairoFont& sized = state_->fonts->Get(font);
    const ShapedText text(*state_->fonts, sized, utf8);
    // The advance is rounded to whole pixels; the height is the line of the font's own face.
    return {static_cast<int>(std::lround(text.Advance())), sized.Metrics.Height};
}

FontMetrics CairoCanvas::Metrics(const Font& font) { return state_->fonts->Get(font).Metrics; }

}  // namespace spanly

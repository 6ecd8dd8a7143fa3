/*
 * Wraps a borrowed device context. The constructor sets transparent text and top-left alignment
 * and selects the clip, and the destructor clears the clip and reselects the font that was there.
 * Origin and clip live in a State that Save and Restore push and pop, and each drawing call adds
 * the origin itself, since GDI's own transform is left alone.
 */
#include "platform/gdi/GdiCanvas.h"

#include "platform/appearance/EdgeLines.h"
#include "platform/gdi/GdiText.h"

namespace spanly {
namespace {

COLORREF ToColorRef(Color c) { return RGB(c.R, c.G, c.B); }

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, GdiFonts& fonts, const Graphics& colors, Point origin,
                     const Rect& clip)
    : dc_(dc),
      fonts_(fonts),
      colors_(colors),
      state_{origin, clip},
      originalFont_(GetCurrentObject(dc, OBJ_FONT)) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    ApplyClip();
}

GdiCanvas::~GdiCanvas() {
    SelectClipRgn(dc_, nullptr);
    SelectObject(dc_, originalFont_);
}

RECT GdiCanvas::ToDevice(const Rect& r) const {
    return {r.Left + state_.Origin.X, r.Top + state_.Origin.Y, r.Right + state_.Origin.X,
            r.Bottom + state_.Origin.Y};
}

void GdiCanvas::ApplyClip() {
    const Rect& clip = state_.Clip;
    const HRGN region = CreateRectRgn(clip.Left, clip.Top, clip.Right, clip.Bottom);
    // SelectClipRgn keeps a copy of the region, so deleting it right away leaves the clip in
    // place.
    SelectClipRgn(dc_, region);
    DeleteObject(region);
}

void GdiCanvas::Save() { saved_.push_back(state_); }

void GdiCanvas::Restore() {
    // An unmatched Restore does nothing, and a font selected since Save stays selected.
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
    ApplyClip();
}

void GdiCanvas::Translate(int dx, int dy) {
    // Only the origin moves; the clip is kept in device coordinates and stays where it was.
    state_.Origin.X += dx;
    state_.Origin.Y += dy;
}

void GdiCanvas::ClipTo(const Rect& r) {
    // The rectangle is moved into device coordinates before the intersection, so the clip can only
    // shrink: with origin (10, 20), a clip to (0, 0, 5, 5) becomes at most (10, 20, 15, 25).
    state_.Clip = state_.Clip.Intersect(r.Offset(state_.Origin.X, state_.Origin.Y));
    ApplyClip();
}

void GdiCanvas::FillRect(const Rect& r, Color c) {
    if (r.IsEmpty()) return;
    const RECT rect = ToDevice(r);
    const HBRUSH brush = CreateSolidBrush(ToColorRef(c));
    ::FillRect(dc_, &rect, brush);
    DeleteObject(brush);
}

void GdiCanvas::Line(Point from, Point to, Color c) {
    const HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(c));
    const HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, from.X + state_.Origin.X, from.Y + state_.Origin.Y, nullptr);
    LineTo(dc_, to.X + state_.Origin.X, to.Y + state_.Origin.Y);
    SelectObject(dc_, old);
    DeleteObject(pen);
}

void GdiCanvas::DrawEdge(const Rect& r, Edge edge) {
    // Each edge line is a filled strip whose system colour is looked up from the graphics at draw
    // time.
    for (const EdgeLine& line : EdgeLines(r, edge)) {
        FillRect(line.Area, colors_.SystemColor(line.Fill));
    }
}

void GdiCanvas::DrawFocusRect(const Rect& r) {
    if (r.IsEmpty()) return;
    const RECT rect = ToDevice(r);
    // The frame inverts the pixels under it only with black text on a white background.
    const COLORREF text = SetTextColor(dc_, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc_, RGB(255, 255, 255));
    ::DrawFocusRect(dc_, &rect);
    SetTextColor(dc_, text);
    SetBkColor(dc_, back);
}

void GdiCanvas::DrawBitmap(const Bitmap& bitmap, Point at) {
    // The pictures are small (arrows, an icon): their opaque pixels are set one by one, and a
    // transparent pixel leaves what is below.
    const int left = at.X + state_.Origin.X;
    const int top = at.Y + state_.Origin.Y;
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const std::uint32_t pixel =
                bitmap.Pixels[static_cast<std::size_t>(y * bitmap.Width + x)];
            // Each pixel holds alpha in the top byte with red, green and blue below it; any
            // nonzero alpha is drawn fully opaque.
            if ((pixel >> 24) == 0) continue;
            SetPixelV(dc_, left + x, top + y,
                      RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
        }
    }
}

void GdiCanvas::SelectFont(const Font& font) { SelectObject(dc_, fonts_.Get(font)); }

void GdiCanvas::DrawTextRun(Point at, std::string_view utf8, const Font& font, Color c) {
    SetTextColor(dc_, ToColorRef(c));
    GdiText(dc_, fonts_, font, utf8).Draw(at.X + state_.Origin.X, at.Y + state_.Origin.Y);
}

Size GdiCanvas::TextExtent(std::string_view utf8, const Font& font) {
    // The height is the font's full height from its metrics, not a measure of this text.
    return {GdiText(dc_, fonts_, font, utf8).Width(), Metrics(font).Height};
}

FontMetrics GdiCanvas::Metrics(const Font& font) {
    // Leaves the font selected in the device context, which the destructor undoes.
    SelectFont(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return {static_cast<int>(metrics.tmHeight), static_cast<int>(metrics.tmAscent),
            static_cast<int>(metrics.tmDescent)};
}

}  // namespace spanly

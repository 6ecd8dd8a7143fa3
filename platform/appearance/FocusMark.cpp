/*
 * Draws the focus mark: the canvas's dotted frame when it will show, else a solid ring in
 * whichever system colour MostContrasting picks from a fixed candidate list against the cell and
 * the ground round it.
 */
#include "platform/appearance/FocusMark.h"

#include <algorithm>

#include "platform/appearance/ContrastRatio.h"

namespace spanly {
namespace {

constexpr int kRingWidth = 2;

// Every system colour, the text colours first, so that they win a tie.
constexpr SysColor kRingCandidates[] = {
    SysColor::WindowText, SysColor::HighlightText, SysColor::BtnText,  SysColor::Highlight,
    SysColor::Window,     SysColor::BtnFace,       SysColor::Light3D,  SysColor::BtnHighlight,
    SysColor::BtnShadow,  SysColor::DkShadow3D,    SysColor::GrayText,
};

// The colour the dotted frame's inverted pixels take over the cell; (200,200,200) becomes
// (55,55,55).
Color Inverted(Color c) {
    return {static_cast<std::uint8_t>(255 - c.R), static_cast<std::uint8_t>(255 - c.G),
            static_cast<std::uint8_t>(255 - c.B)};
}

// A mid grey such as (128,128,128) inverts to (127,127,127), nearly the same colour, so it gets
// the ring.
bool DottedFrameShows(const Graphics& graphics, Color cell) {
    return !graphics.HighContrast() && ContrastRatio(cell, Inverted(cell)) >= kMarkContrast;
}

}  // namespace

void DrawFocusMark(const Graphics& graphics, Canvas& canvas, const Rect& r, Color cell,
                   Color around) {
    if (DottedFrameShows(graphics, cell)) return canvas.DrawFocusRect(r);
    const Color ring =
        graphics.SystemColor(MostContrasting(graphics, kRingCandidates, cell, around));
    // The ring thins to fit a rectangle under two pixels wide or high; at a height of 1, w is 1.
    const int w = std::min({kRingWidth, r.Width(), r.Height()});
    canvas.FillRect({r.Left, r.Top, r.Right, r.Top + w}, ring);
    canvas.FillRect({r.Left, r.Bottom - w, r.Right, r.Bottom}, ring);
    // The side strips run only between the top and bottom strips, so no pixel is filled twice.
    canvas.FillRect({r.Left, r.Top + w, r.Left + w, r.Bottom - w}, ring);
    canvas.FillRect({r.Right - w, r.Top + w, r.Right, r.Bottom - w}, ring);
}

}  // namespace spanly

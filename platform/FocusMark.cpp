/*
 * Draws the focus mark. It uses the system's dotted frame when high contrast is off and the
 * frame's inverted pixels stand out from the cell. Otherwise it draws a filled ring in whichever
 * system colour contrasts best with both the cell and its surroundings.
 */
#include "toolkit/FocusMark.h"

#include <algorithm>

#include "platform/ContrastRatio.h"
#include "toolkit/Services.h"

namespace spanly {
namespace {

constexpr int kRingWidth = 2;

// Every system colour, the text colours first, so that they win a tie.
constexpr SysColor kRingCandidates[] = {
    SysColor::WindowText, SysColor::HighlightText, SysColor::BtnText,  SysColor::Highlight,
    SysColor::Window,     SysColor::BtnFace,       SysColor::Light3D,  SysColor::BtnHighlight,
    SysColor::BtnShadow,  SysColor::DkShadow3D,    SysColor::GrayText,
};

Color Inverted(Color c) {
    return {static_cast<std::uint8_t>(255 - c.R), static_cast<std::uint8_t>(255 - c.G),
            static_cast<std::uint8_t>(255 - c.B)};
}

// A mid grey of 128,128,128 inverts to 127,127,127, a ratio near 1, so such a cell gets the ring.
bool DottedFrameShows(Color cell) {
    return !Drawing().HighContrast() && ContrastRatio(cell, Inverted(cell)) >= kMarkContrast;
}

}  // namespace

SysColor FocusRingColor(Color cell, Color around) {
    SysColor best = kRingCandidates[0];
    double bestRatio = 0;
    for (const SysColor candidate : kRingCandidates) {
        const Color c = Drawing().SystemColor(candidate);
        // The weaker of the two contrasts is what counts; the strict > keeps the earlier candidate
        // on a tie.
        const double ratio = std::min(ContrastRatio(c, cell), ContrastRatio(c, around));
        if (ratio > bestRatio) best = candidate, bestRatio = ratio;
    }
    return best;
}

void DrawFocusMark(Canvas& canvas, const Rect& r, Color cell, Color around) {
    if (DottedFrameShows(cell)) return canvas.DrawFocusRect(r);
    const Color ring = Drawing().SystemColor(FocusRingColor(cell, around));
    // For a rectangle less than two pixels wide or high, the bands shrink to its size.
    const int w = std::min({kRingWidth, r.Width(), r.Height()});
    // The top and bottom bands span the full width; the side bands fill only the rows between
    // them.
    canvas.FillRect({r.Left, r.Top, r.Right, r.Top + w}, ring);
    canvas.FillRect({r.Left, r.Bottom - w, r.Right, r.Bottom}, ring);
    canvas.FillRect({r.Left, r.Top + w, r.Left + w, r.Bottom - w}, ring);
    canvas.FillRect({r.Right - w, r.Top + w, r.Right, r.Bottom - w}, ring);
}

}  // namespace spanly

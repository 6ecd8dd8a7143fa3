/*
 * Computes the WCAG relative luminance and contrast ratio from 8-bit sRGB channels.
 * MostContrasting uses the ratio to pick, among system colours as the given Graphics resolves
 * them, the one that stands out best from two grounds at once.
 */
#include "platform/appearance/ContrastRatio.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"

namespace spanly {
namespace {

// One sRGB channel made linear.
double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Color c) {
    return 0.2126 * Linear(c.R) + 0.7152 * Linear(c.G) + 0.0722 * Linear(c.B);
}

double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 added to both luminances keeps the quotient finite for black: black on white gives
    // (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SysColor MostContrasting(const Graphics& graphics, std::span<const SysColor> candidates, Color a,
                         Color b) {
    SysColor best = candidates.front();
    double bestRatio = 0;
    for (const SysColor candidate : candidates) {
        const Color c = graphics.SystemColor(candidate);
        const double ratio = std::min(ContrastRatio(c, a), ContrastRatio(c, b));
        if (ratio > bestRatio) best = candidate, bestRatio = ratio;
    }
    return best;
}

}  // namespace spanly

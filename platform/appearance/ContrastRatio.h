// How far two colours stand apart for a reader, as the WCAG contrast ratio: from 1 (the same
// luminance) to 21 (black on white). Text wants at least 4.5, large text and the marks of
// controls (edges, the focus) at least 3.
#pragma once

#include <span>

#include "platform/appearance/Color.h"

namespace spanly {

class Graphics;

inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;

// The colour's relative luminance, from 0 (black) to 1 (white), of its sRGB channels.
double RelativeLuminance(Color c);
// The same for either order of the two colours.
double ContrastRatio(Color a, Color b);
// Of the candidates, the system colour that stands out most from both grounds in the colours of
// `graphics`: the one whose lesser ratio to the two is the greatest; the first of equals wins.
SysColor MostContrasting(const Graphics& graphics, std::span<const SysColor> candidates, Color a,
                         Color b);

}  // namespace spanly

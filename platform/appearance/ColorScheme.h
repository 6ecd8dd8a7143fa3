// The colour sets the Linux backends draw the system colours in: the classic grey desktop
// scheme, and for a desktop that asks for them a dark set and a high-contrast one. In each set
// every text stands out from its ground by at least 7:1 (WCAG's contrast ratio), the selected
// day's ground from the other days' by at least 3:1, and every edge has a side at 3:1 against
// the face it is drawn on.
#pragma once

#include <cstdint>

#include "platform/appearance/Color.h"

namespace spanly {

enum class ColorScheme : std::uint8_t {
    Classic,
    // Light text on dark grounds; the selection is light with dark text, so that it stands out
    // from the dark days and an inverted focus mark stands out from it.
    Dark,
    // Black on white with a navy selection; the edges' shadow grey stands out from both the
    // selection and the white around it, for a focus ring that must be seen against both.
    HighContrast,
};

Color SchemeColor(ColorScheme scheme, SysColor color);

}  // namespace spanly

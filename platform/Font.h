// A font as the controls name it, and the measures the layout and the controls depend on.
#pragma once

#include <string>

namespace spanly {

struct Font {
    std::string Name = "MS Sans Serif";
    int Height = -11;  // negative: character height in pixels; positive: cell height in pixels
    bool Bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

struct FontMetrics {
    int Height = 0;   // line height: ascent plus descent
    int Ascent = 0;   // from the top of the line to the baseline
    int Descent = 0;  // from the baseline to the bottom of the line
};

}  // namespace spanly

// A family that may draw the window's font, with the width its letters are drawn at, as a share
// of their own: each backend keeps a list of them, best first, and takes the first it has.
#pragma once

#include <string>

namespace spanly {

struct WindowFontFamily {
    std::string Family;
    double Width = 1;
};

}  // namespace spanly

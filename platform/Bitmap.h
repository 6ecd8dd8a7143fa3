// A small picture in memory: rows of 0xAARRGGBB pixels; an alpha of 0 is transparent.
#pragma once

#include <cstdint>
#include <vector>

namespace spanly {

struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width * Height, row by row from the top
};

}  // namespace spanly

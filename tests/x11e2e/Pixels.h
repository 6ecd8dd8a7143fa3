// A picture of a window's client area as 0xRRGGBB values, row by row, from the X server or from
// the headless platform, so that the two can be compared pixel for pixel.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace spanly::test {

struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Values;

    // The pixels of an image surface in the RGB24 or ARGB32 format, without the alpha byte.
    static Pixels FromSurface(cairo_surface_t* surface);

    bool Empty() const { return Values.empty(); }
    // The picture as a display with so many bits of red, green and blue shows it: each channel
    // cut to its high bits (8 or more keep all of them).
    Pixels ToPrecision(const std::array<int, 3>& channelBits) const;
    // The smallest rectangle that holds every pixel where the two differ (empty when they are
    // equal; the whole area when their sizes differ), and how many pixels differ.
    Rect DifferenceWith(const Pixels& other, int* count = nullptr) const;
    void SavePng(const std::string& path) const;

    friend bool operator==(const Pixels&, const Pixels&) = default;
};

}  // namespace spanly::test

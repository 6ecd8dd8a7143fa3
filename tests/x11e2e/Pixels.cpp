/*
 * Turns cairo image surfaces into packed 0xRRGGBB values and works on them: masking channels to a
 * display's precision, locating differences, and writing PNGs back through a cairo surface.
 */
#include "tests/x11e2e/Pixels.h"

#include <algorithm>
#include <cstring>

namespace spanly::test {

Pixels Pixels::FromSurface(cairo_surface_t* surface) {
    // Flushing makes any pending drawing reach the surface's data before it is read.
    cairo_surface_flush(surface);
    Pixels picture;
    picture.Width = cairo_image_surface_get_width(surface);
    picture.Height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.Values.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            std::uint32_t value = 0;
            // Each pixel is one native-endian 32-bit word with alpha in the top byte, which the
            // 0xFFFFFF mask drops.
            std::memcpy(&value, data + y * stride + x * 4, sizeof value);
            picture.Values[static_cast<std::size_t>(y) * picture.Width + x] = value & 0xFFFFFF;
        }
    }
    return picture;
}

Pixels Pixels::ToPrecision(const std::array<int, 3>& channelBits) const {
    std::uint32_t keep = 0;
    for (std::size_t i = 0; i < channelBits.size(); ++i) {
        const int dropped = std::max(0, 8 - channelBits[i]);
        // For 5 bits, dropped is 3 and the mask is 0xF8; for 10 bits, dropped is 0 and the mask is
        // 0xFF. Red shifts by 16, green by 8 and blue by 0, so {5, 6, 5} keeps 0xF8FCF8.
        const std::uint32_t channel = (0xFFU >> dropped) << dropped;
        keep |= channel << (16 - 8 * static_cast<int>(i));
    }
    Pixels reduced = *this;
    for (std::uint32_t& value : reduced.Values) value &= keep;
    return reduced;
}

Rect Pixels::DifferenceWith(const Pixels& other, int* count) const {
    if (Width != other.Width || Height != other.Height) {
        // Pictures of different sizes count the larger area as wholly different.
        if (count != nullptr) *count = std::max(Width * Height, other.Width * other.Height);
        return {0, 0, std::max(Width, other.Width), std::max(Height, other.Height)};
    }
    Rect bounds;
    int differing = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * Width + x;
            if (Values[i] == other.Values[i]) continue;
            ++differing;
            // Bounds grows by Union with each differing one-pixel rectangle.
            bounds = bounds.Union(Rect{x, y, x + 1, y + 1});
        }
    }
    if (count != nullptr) *count = differing;
    return bounds;
}

void Pixels::SavePng(const std::string& path) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < Height; ++y) {
        // Rows are copied one at a time because the surface's stride can exceed Width * 4.
        std::memcpy(data + y * stride, Values.data() + static_cast<std::size_t>(y) * Width,
                    static_cast<std::size_t>(Width) * 4);
    }
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

}  // namespace spanly::test

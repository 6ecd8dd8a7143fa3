// A tool of the Windows build, run on the build machine: turns a picture in the bitmap text
// format into an icon file (a 32-bit image with its transparency mask for each picture, the
// shell picks the size it shows) for the resource compiler.
//   IconFromBitmap PICTURE... ICON
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/layout/BitmapText.h"

namespace {

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// An image of the icon file: its header, its colours from the bottom row up, then its mask.
std::string IconImage(const spanly::Bitmap& bitmap) {
    const auto width = static_cast<std::uint32_t>(bitmap.Width);
    const auto height = static_cast<std::uint32_t>(bitmap.Height);
    const std::uint32_t maskStride = (width + 31) / 32 * 4;
    std::string out;
    Put32(out, 40);  // the image's header; its height counts the colour rows and the mask's
    Put32(out, width);
    Put32(out, height * 2);
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // The colours with their alpha, then the mask (1 = transparent).
    for (std::uint32_t y = height; y-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) Put32(out, bitmap.Pixels[y * width + x]);
    }
    for (std::uint32_t y = height; y-- > 0;) {
        std::vector<unsigned char> row(maskStride, 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            if ((bitmap.Pixels[y * width + x] >> 24) == 0) row[x / 8] |= 0x80 >> (x % 8);
        }
        out.append(row.begin(), row.end());
    }
    return out;
}

std::string IconFile(const std::vector<spanly::Bitmap>& bitmaps) {
    std::string out;
    Put16(out, 0);  // the icon directory
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(bitmaps.size()));
    std::vector<std::string> images;
    auto offset = static_cast<std::uint32_t>(6 + 16 * bitmaps.size());
    for (const spanly::Bitmap& bitmap : bitmaps) {
        images.push_back(IconImage(bitmap));
        out += static_cast<char>(bitmap.Width >= 256 ? 0 : bitmap.Width);
        out += static_cast<char>(bitmap.Height >= 256 ? 0 : bitmap.Height);
        out += '\0';  // no palette
        out += '\0';
        Put16(out, 1);   // planes
        Put16(out, 32);  // bits per pixel
        Put32(out, static_cast<std::uint32_t>(images.back().size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images.back().size());
    }
    for (const std::string& image : images) out += image;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: IconFromBitmap PICTURE... ICON\n");
        return 2;
    }
    try {
        std::vector<spanly::Bitmap> bitmaps;
        for (int i = 1; i + 1 < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            bitmaps.push_back(spanly::DecodeBitmap(argv[i], text));
        }
        const std::string icon = IconFile(bitmaps);
        std::ofstream(argv[argc - 1], std::ios::binary)
            .write(icon.data(), static_cast<std::streamsize>(icon.size()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "IconFromBitmap: %s\n", error.what());
        return 1;
    }
    return 0;
}

// A tool of the Windows build, run on the build machine: turns a picture in the bitmap text
// format into an icon file (one 32-bit image with its transparency mask) for the resource
// compiler.
//   IconFromBitmap PICTURE ICON
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/BitmapResource.h"

namespace {

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string IconFile(const spanly::Bitmap& bitmap) {
    const auto width = static_cast<std::uint32_t>(bitmap.Width);
    const auto height = static_cast<std::uint32_t>(bitmap.Height);
    const std::uint32_t maskStride = (width + 31) / 32 * 4;
    const std::uint32_t imageSize = 40 + width * height * 4 + maskStride * height;
    std::string out;
    Put16(out, 0);  // the icon directory: one image
    Put16(out, 1);
    Put16(out, 1);
    out += static_cast<char>(width >= 256 ? 0 : width);
    out += static_cast<char>(height >= 256 ? 0 : height);
    out += '\0';  // no palette
    out += '\0';
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, imageSize);
    Put32(out, 6 + 16);
    Put32(out, 40);  // the image's header; its height counts the colour rows and the mask's
    Put32(out, width);
    Put32(out, height * 2);
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // Rows from the bottom up: the colours with their alpha, then the mask (1 = transparent).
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: IconFromBitmap PICTURE ICON\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const std::string icon = IconFile(spanly::DecodeBitmap(argv[1], text));
        std::ofstream(argv[2], std::ios::binary)
            .write(icon.data(), static_cast<std::streamsize>(icon.size()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "IconFromBitmap: %s\n", error.what());
        return 1;
    }
    return 0;
}

/*
 * Decodes the text picture format line by line. Header lines set the size and fill a 256-entry
 * palette indexed by the key's byte. The pixels line then switches to reading exactly Height rows,
 * each of Width keys, mapped through the palette into the bitmap. Every fault throws through Fail,
 * naming the picture and the line number taken from TextLines.
 */
#include "toolkit/layout/BitmapText.h"

#include <array>
#include <charconv>
#include <string>

#include "core/Exception.h"
#include "core/TextLines.h"

namespace spanly {
namespace {

[[noreturn]] void Fail(std::string_view name, int line, std::string_view what) {
    throw Exception("Bitmap " + std::string(name) + ", line " + std::to_string(line) + ": " +
                    std::string(what));
}

bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

Bitmap DecodeBitmap(std::string_view name, std::string_view text) {
    Bitmap bitmap;
    // A defined colour is stored as a non-negative 32-bit value, including 0 for none, so -1 can
    // never be mistaken for one.
    std::array<std::int64_t, 256> palette;  // -1: key not defined
    palette.fill(-1);
    bool inPixels = false;
    int row = 0;
    TextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const int lineNumber = lines.Number();
        if (inPixels) {
            if (row == bitmap.Height) {
                // Once every row is read, only blank lines may follow.
                if (line.empty()) continue;
                Fail(name, lineNumber, "more rows than the size gives");
            }
            if (static_cast<int>(line.size()) != bitmap.Width) {
                Fail(name, lineNumber, "a row must be as long as the width");
            }
            for (int x = 0; x < bitmap.Width; ++x) {
                // Going through unsigned char makes bytes above 127 index entries 128 to 255
                // rather than a negative slot.
                const std::int64_t colour = palette[static_cast<unsigned char>(line[x])];
                if (colour < 0) Fail(name, lineNumber, "a key that no colour line defines");
                bitmap.Pixels[static_cast<std::size_t>(row * bitmap.Width + x)] =
                    static_cast<std::uint32_t>(colour);
            }
            ++row;
            continue;
        }
        if (line.empty() || line.front() == ';') continue;
        if (line.starts_with("size ")) {
            const std::string_view rest = line.substr(5);
            const std::size_t space = rest.find(' ');
            // Both numbers must parse whole and lie within 1 to 1024. For example "size 5 3" gives
            // Width 5 and Height 3, while "size 5 3x" or "size 0 3" fails.
            if (space == std::string_view::npos || !ParseInt(rest.substr(0, space), bitmap.Width) ||
                !ParseInt(rest.substr(space + 1), bitmap.Height) || bitmap.Width <= 0 ||
                bitmap.Height <= 0 || bitmap.Width > 1024 || bitmap.Height > 1024) {
                Fail(name, lineNumber, "expected \"size WIDTH HEIGHT\" of 1 to 1024 each");
            }
            bitmap.Pixels.assign(static_cast<std::size_t>(bitmap.Width * bitmap.Height), 0);
        } else if (line.starts_with("colour ") && line.size() >= 10 && line[8] == ' ') {
            const std::string_view value = line.substr(9);
            std::uint32_t rgb = 0;
            if (value == "none") {
                palette[static_cast<unsigned char>(line[7])] = 0;
                continue;
            }
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), rgb, 16);
            // Exactly six hex digits. For example 00FF00 is stored as 0xFF00FF00, with the top
            // byte set, while none stores 0.
            if (value.size() != 6 || error != std::errc{} || end != value.data() + 6) {
                Fail(name, lineNumber, "expected a colour as RRGGBB or none");
            }
            palette[static_cast<unsigned char>(line[7])] = 0xFF000000u | rgb;
        } else if (line == "pixels") {
            // A successful size line leaves Width at least 1, so this check means a size line came
            // first.
            if (bitmap.Width == 0) Fail(name, lineNumber, "pixels before the size");
            inPixels = true;
        } else {
            Fail(name, lineNumber, "expected size, colour or pixels");
        }
    }
    // Also covers a text with no pixels line at all. The number reported is the last line read.
    if (!inPixels || row != bitmap.Height)
        Fail(name, lines.Number(), "fewer rows than the size gives");
    return bitmap;
}

}  // namespace spanly

/*
 * Checks DecodeBitmap on text made of size, colour and pixels lines. A good bitmap becomes
 * row-major 32-bit pixels, and each malformed text raises an Exception whose message names the
 * bitmap and the line.
 */
#include "toolkit/layout/BitmapText.h"

#include <gtest/gtest.h>

#include "core/Exception.h"

using namespace spanly;

TEST(BitmapResource, DecodesKeysToColoursAndTransparency) {
    // The text mixes a comment line, a CRLF line end and a trailing blank line, and the decoder
    // accepts all of them.
    const Bitmap b = DecodeBitmap(
        "Arrow", "; an arrow\r\nsize 3 2\ncolour . none\ncolour x 0A0B0C\npixels\n.x.\nxxx\n\n");
    ASSERT_EQ(b.Width, 3);
    ASSERT_EQ(b.Height, 2);
    // Row '.x.' gives 0, colour, 0 and row 'xxx' gives three colours. 'none' decodes to 0, and
    // 0A0B0C gets 0xFF above its three bytes.
    EXPECT_EQ(b.Pixels,
              (std::vector<std::uint32_t>{0, 0xFF0A0B0C, 0, 0xFF0A0B0C, 0xFF0A0B0C, 0xFF0A0B0C}));
}

TEST(BitmapResource, FaultsNameTheBitmapAndTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"size 2 1\ncolour x 000000\npixels\nxy",
         "Bitmap B, line 4: a key that no colour line defines"},
        {"size 2 1\ncolour x 000000\npixels\nxxx",
         "Bitmap B, line 4: a row must be as long as the width"},
        {"size 2 2\ncolour x 000000\npixels\nxx",
         "Bitmap B, line 4: fewer rows than the size gives"},
        {"size 1 1\ncolour x 000000\npixels\nx\nx",
         "Bitmap B, line 5: more rows than the size gives"},
        {"size 0 1", "Bitmap B, line 1: expected \"size WIDTH HEIGHT\" of 1 to 1024 each"},
        {"size 1 1\ncolour x 00GG00", "Bitmap B, line 2: expected a colour as RRGGBB or none"},
        {"pixels", "Bitmap B, line 1: pixels before the size"},
        {"sizes 1 1", "Bitmap B, line 1: expected size, colour or pixels"},
        {"", "Bitmap B, line 0: fewer rows than the size gives"},
    };
    for (const auto& [text, message] : cases) {
        try {
            DecodeBitmap("B", text);
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message) << text;
        }
    }
}

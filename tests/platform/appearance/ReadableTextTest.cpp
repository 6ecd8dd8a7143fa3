#include "platform/appearance/ReadableText.h"

#include <gtest/gtest.h>

#include "platform/appearance/ColorScheme.h"

namespace spanly {
namespace {

TEST(ReadableText, APairIsReadableFromTheTextContrastOn) {
    struct Case {
        Color Ground;
        Color Ink;
        bool Readable;
    };
    const Case cases[] = {
        {{255, 255, 255}, {0, 0, 0}, true},
        {{0, 0, 0}, {255, 255, 255}, true},
        {{255, 255, 255}, {118, 118, 118}, true},   // 4.54:1
        {{255, 255, 255}, {119, 119, 119}, false},  // 4.48:1
        {{255, 255, 255}, {255, 255, 255}, false},
        {{192, 192, 192}, {128, 128, 128}, false},  // the classic face and shadow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsReadable(c.Ground, c.Ink), c.Readable)
            << int(c.Ink.R) << " on " << int(c.Ground.R);
    }
}

// The pair a text falls back to must itself be readable in every set the backends draw in.
TEST(ReadableText, TheFallbackPairIsReadableInEverySet) {
    for (const ColorScheme scheme :
         {ColorScheme::Classic, ColorScheme::Dark, ColorScheme::HighContrast}) {
        EXPECT_TRUE(
            IsReadable(SchemeColor(scheme, kReadableGround), SchemeColor(scheme, kReadableInk)))
            << static_cast<int>(scheme);
    }
}

}  // namespace
}  // namespace spanly

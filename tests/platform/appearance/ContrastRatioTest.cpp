#include "platform/appearance/ContrastRatio.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

using namespace spanly;

// Ratios that readers of colour advice know by heart: the extremes, each channel's weight, and
// the two greys on either side of the text threshold, whose rounding decides a pass or a fail.
TEST(ContrastRatioTest, KnownPairsHaveTheirRatiosInEitherOrder) {
    struct Case {
        Color A;
        Color B;
        double Ratio;
    };
    const Case cases[] = {
        {kBlack, kWhite, 21.0},          {kWhite, kWhite, 1.0},
        {{255, 0, 0}, kWhite, 4.00},     {{0, 255, 0}, kBlack, 15.30},
        {{0, 0, 255}, kWhite, 8.59},     {{118, 118, 118}, kWhite, 4.54},
        {{119, 119, 119}, kWhite, 4.48}, {{10, 36, 106}, kWhite, 14.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.A.R) << "," << int(c.A.G) << "," << int(c.A.B));
        EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Ratio, 0.005);
        EXPECT_DOUBLE_EQ(ContrastRatio(c.A, c.B), ContrastRatio(c.B, c.A));
    }
    EXPECT_GE(ContrastRatio({118, 118, 118}, kWhite), kTextContrast);
    EXPECT_LT(ContrastRatio({119, 119, 119}, kWhite), kTextContrast);
}

TEST(ContrastRatioTest, LuminanceRunsFromBlackToWhiteThroughTheLinearisedChannels) {
    EXPECT_DOUBLE_EQ(RelativeLuminance(kBlack), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(kWhite), 1.0);
    // Below the knee of the sRGB curve a channel is linear; the grey of 50% light is 0.2158.
    EXPECT_NEAR(RelativeLuminance({10, 10, 10}), 10 / 255.0 / 12.92, 1e-12);
    EXPECT_NEAR(RelativeLuminance(kGray), 0.2158, 0.0001);
}

// A colour that must show on two grounds is judged by the weaker of its two ratios: black beats
// grey on white but vanishes on navy, where the grey still shows. Equals go to the first named.
TEST(ContrastRatioTest, MostContrastingStandsOutFromBothGrounds) {
    const HeadlessPlatform classic;
    const Color navy = classic.Drawing().SystemColor(SysColor::Highlight);
    const SysColor all[] = {SysColor::Window, SysColor::WindowText, SysColor::BtnShadow};
    EXPECT_EQ(MostContrasting(classic.Drawing(), all, kWhite, navy), SysColor::BtnShadow);
    EXPECT_EQ(MostContrasting(classic.Drawing(), all, kWhite, kWhite), SysColor::WindowText);
    const SysColor blacks[] = {SysColor::BtnText, SysColor::WindowText};
    EXPECT_EQ(MostContrasting(classic.Drawing(), blacks, kWhite, kWhite), SysColor::BtnText);
    const SysColor reversed[] = {SysColor::WindowText, SysColor::BtnText};
    EXPECT_EQ(MostContrasting(classic.Drawing(), reversed, kWhite, kWhite), SysColor::WindowText);
}

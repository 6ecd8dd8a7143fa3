// The dark and high-contrast sets against the ratios they are made for (WCAG's contrast ratio):
// every text on its ground at 7:1, the selected day's ground against the days' at 3:1, an edge
// side at 3:1 against the face, and under high contrast a colour that stands out at 3:1 from
// both the selected day and what is around it, for the focus ring.
#include "platform/appearance/ColorScheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/appearance/ClassicColors.h"
#include "platform/appearance/ContrastRatio.h"

namespace spanly {
namespace {

constexpr SysColor kAll[] = {SysColor::BtnFace,       SysColor::BtnText,    SysColor::BtnHighlight,
                             SysColor::BtnShadow,     SysColor::DkShadow3D, SysColor::Light3D,
                             SysColor::Window,        SysColor::WindowText, SysColor::Highlight,
                             SysColor::HighlightText, SysColor::GrayText};

class Sets : public ::testing::TestWithParam<ColorScheme> {
  protected:
    double Ratio(SysColor a, SysColor b) const {
        return ContrastRatio(SchemeColor(GetParam(), a), SchemeColor(GetParam(), b));
    }
};

TEST_P(Sets, EveryTextStandsOutFromItsGround) {
    // The labels and weekday names on the face, the days (whose calendar is filled with the
    // light 3D colour), fields and lists, the selection, the error box's button, disabled text.
    const std::pair<SysColor, SysColor> pairs[] = {
        {SysColor::WindowText, SysColor::BtnFace}, {SysColor::WindowText, SysColor::Light3D},
        {SysColor::WindowText, SysColor::Window},  {SysColor::HighlightText, SysColor::Highlight},
        {SysColor::BtnText, SysColor::BtnFace},    {SysColor::GrayText, SysColor::Window},
    };
    for (const auto& [text, ground] : pairs) {
        EXPECT_GE(Ratio(text, ground), 7) << int(text) << " on " << int(ground);
    }
    EXPECT_GE(Ratio(SysColor::Highlight, SysColor::Light3D), 3);
    EXPECT_GE(Ratio(SysColor::Highlight, SysColor::Window), 3);
}

TEST_P(Sets, EveryEdgeHasASideThatShows) {
    // The colours of each kind of edge, outer frame first.
    const std::vector<SysColor> edges[] = {
        {SysColor::BtnHighlight, SysColor::BtnShadow},  // raised inner, sunken outer
        {SysColor::Light3D, SysColor::DkShadow3D, SysColor::BtnHighlight, SysColor::BtnShadow},
        {SysColor::BtnShadow, SysColor::BtnHighlight, SysColor::DkShadow3D, SysColor::Light3D},
    };
    for (const std::vector<SysColor>& sides : edges) {
        double strongest = 0;
        for (const SysColor side : sides) {
            strongest = std::max(strongest, Ratio(side, SysColor::BtnFace));
        }
        EXPECT_GE(strongest, 3) << int(sides.front());
    }
}

INSTANTIATE_TEST_SUITE_P(DarkAndHighContrast, Sets,
                         ::testing::Values(ColorScheme::Dark, ColorScheme::HighContrast));

TEST(ColorScheme, HighContrastHasAFocusRingColour) {
    const auto hc = [](SysColor c) { return SchemeColor(ColorScheme::HighContrast, c); };
    double best = 0;
    for (const SysColor ring : kAll) {
        double least = ContrastRatio(hc(ring), hc(SysColor::Highlight));
        for (const SysColor around : {SysColor::Light3D, SysColor::Window, SysColor::BtnFace}) {
            least = std::min(least, ContrastRatio(hc(ring), hc(around)));
        }
        best = std::max(best, least);
    }
    EXPECT_GE(best, 3);
}

TEST(ColorScheme, ClassicIsTheClassicSet) {
    for (const SysColor c : kAll)
        EXPECT_EQ(SchemeColor(ColorScheme::Classic, c), ClassicSystemColor(c));
}

}  // namespace
}  // namespace spanly

// The result line in each face that may stand in for the window's font, at the usual pixel
// densities: the captions and the counts beside them never touch.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#ifdef _WIN32
#include "platform/gdi/GdiFonts.h"
#else
#include "platform/cairo/CairoFonts.h"
#endif

using namespace spanly;

namespace {

// The smallest gap that keeps a caption and its count apart, in pixels; the designed face has
// two at 120 pixels per inch, where the scaled layout rounds against it.
constexpr int kMinimumGap = 2;

}  // namespace

using WindowFont = ScriptedRun;

TEST_F(WindowFont, EveryStandInKeepsTheCaptionsApartFromTheWidestCounts) {
    const std::vector<WindowFontFamily> chain = HeadlessFonts::WindowFontFamilies();
    std::deque<HeadlessFonts> fonts;  // one per run, kept to the end
    for (std::size_t first = 0; first < chain.size(); ++first) {
        // The families from this one on, as on a machine without the ones before it.
        fonts.emplace_back(std::vector<WindowFontFamily>(chain.begin() + first, chain.end()));
        for (const int ppi : {96, 120, 144}) {
            SCOPED_TRACE(::testing::Message()
                         << chain[first].Family << " at " << ppi << " pixels per inch");
            platform.Drawing().UseFonts(fonts.back());
            platform.Facts().SetPixelsPerInch(ppi);
            Then([] {
                // The widest counts the year fields allow.
                Form1->Label1->SetCaption("219510");
                Form1->Label4->SetCaption("31359");
                EXPECT_LE(Form1->Label2->BoundsRect().Right + kMinimumGap, Form1->Label1->Left());
                EXPECT_LE(Form1->Label1->BoundsRect().Right + kMinimumGap, Form1->Label3->Left());
                EXPECT_LE(Form1->Label3->BoundsRect().Right + kMinimumGap, Form1->Label4->Left());
            });
            EXPECT_EQ(Run(), 0);
        }
    }
}

/*
 * Checks a Cairo canvas by drawing on a small white RGB24 image surface and reading the pixels
 * back. The fixture owns the font set, the surface and a canvas built on both. Each test draws
 * through the canvas, then At flushes the surface and decodes one pixel, while InkBounds and
 * Snapshot sum up the whole surface. The tests cover fills, lines, 3D edges, the inverting dotted
 * focus frame, nested clip and origin, alpha bitmaps and text metrics. ScriptTest then shapes text
 * through the window face and its fallback faces and reads the glyph ids from the ShapedText runs.
 */
#include "platform/cairo/CairoCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/appearance/ClassicColors.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/ShapedText.h"
#include "tests/platform/EdgeCases.h"

using namespace spanly;

namespace {

// Pure primaries, compared with == against pixels read back by At.
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

// A small RGB surface filled white, and a canvas on it.
class CanvasTest : public ::testing::Test {
  protected:
    // Every pixel loop in the fixture runs over these bounds, so each InkBounds or Snapshot call
    // reads 40 × 30 = 1200 pixels.
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    // Members are built in declaration order, so fonts_ exists before canvas_ takes it. The white
    // fill gives the background that InkBounds treats as no ink.
    CanvasTest()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
          canvas_(std::make_unique<CairoCanvas>(surface_, fonts_)) {
        canvas_->FillRect({0, 0, kWidth, kHeight}, kWhite);
    }
    // The canvas was built on surface_ and is released before that surface is destroyed.
    ~CanvasTest() override {
        canvas_.reset();
        cairo_surface_destroy(surface_);
    }

    Color At(int x, int y) const {
        // The flush makes pending Cairo drawing reach the image data before it is read. The stride
        // is used instead of kWidth * 4 because rows may be padded.
        cairo_surface_flush(surface_);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // RGB24 keeps each pixel in 32 bits, with red in bits 16–23, green in 8–15 and blue in
        // 0–7. The top byte is ignored by the casts, so 0x00FF0000 reads as {255, 0, 0}.
        const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }

    // The pixels that are not white, as a rectangle bounding them, and their number.
    Rect InkBounds(int* count = nullptr) const {
        // Starts as the default Rect and grows by a 1×1 Union for each inked pixel. With no ink it
        // stays default, which the zero-length line case expects to equal {}.
        Rect bounds;
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // A pixel painted pure white counts as no ink, so only colours other than kWhite
                // can be drawn in a test that measures ink.
                if (At(x, y) == kWhite) continue;
                bounds = bounds.Union({x, y, x + 1, y + 1});
                ++n;
            }
        }
        if (count != nullptr) *count = n;
        return bounds;
    }

    // Row-major with index y * kWidth + x, the layout the focus-rect test indexes into.
    std::vector<Color> Snapshot() const {
        std::vector<Color> pixels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) pixels.push_back(At(x, y));
        }
        return pixels;
    }

    CairoFonts fonts_{CairoFonts::WindowFontFamilies()};
    cairo_surface_t* surface_;
    std::unique_ptr<CairoCanvas> canvas_;
};

}  // namespace

// {2, 3, 7, 9} is half open, covering x 2..6 and y 3..8: 5 × 6 = 30 pixels, with (6, 8) the last
// one inside.
TEST_F(CanvasTest, FillRectCoversExactlyItsHalfOpenRectangle) {
    canvas_->FillRect({2, 3, 7, 9}, kRed);
    int count = 0;
    EXPECT_EQ(InkBounds(&count), (Rect{2, 3, 7, 9}));
    EXPECT_EQ(count, 5 * 6);
    EXPECT_EQ(At(2, 3), kRed);
    EXPECT_EQ(At(6, 8), kRed);
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPointInEveryDirection) {
    struct Case {
        Point from, to;
        Rect drawn;
        int pixels;
    };
    // Rightward from (2, 5) to (8, 5) paints x 2..7. Leftward paints x 8 down to 3, giving bounds
    // {3, 5, 9, 6}. The diagonal paints (0, 0) to (3, 3), four pixels. A line from a point to
    // itself paints nothing.
    const Case cases[] = {
        {{2, 5}, {8, 5}, {2, 5, 8, 6}, 6},  // rightward
        {{8, 5}, {2, 5}, {3, 5, 9, 6}, 6},  // leftward
        {{4, 1}, {4, 7}, {4, 1, 5, 7}, 6},  // downward
        {{4, 7}, {4, 1}, {4, 2, 5, 8}, 6},  // upward
        {{0, 0}, {4, 4}, {0, 0, 4, 4}, 4},  // diagonal
        {{10, 10}, {10, 10}, {}, 0},        // a point: nothing
    };
    for (const Case& c : cases) {
        // The canvas is shared by all cases, so each one starts from a fresh white surface.
        canvas_->FillRect({0, 0, kWidth, kHeight}, kWhite);
        canvas_->Line(c.from, c.to, kBlack);
        int count = 0;
        EXPECT_EQ(InkBounds(&count), c.drawn) << c.from.X << "," << c.from.Y;
        EXPECT_EQ(count, c.pixels) << c.from.X << "," << c.from.Y;
    }
}

TEST_F(CanvasTest, EdgesUseTheClassicColoursOnTheirSides) {
    // The fixture's canvas was made without a Graphics, and this test expects it to draw edges in
    // the classic palette.
    const auto sys = ClassicSystemColor;
    struct Case {
        Edge edge;
        SysColor outerTopLeft, outerBottomRight;
        bool twoPixels;
        SysColor innerTopLeft, innerBottomRight;
    };
    const Case cases[] = {
        {Edge::RaisedInner, SysColor::BtnHighlight, SysColor::BtnShadow, false, {}, {}},
        {Edge::Raised, SysColor::Light3D, SysColor::DkShadow3D, true, SysColor::BtnHighlight,
         SysColor::BtnShadow},
        {Edge::Sunken, SysColor::BtnShadow, SysColor::BtnHighlight, true, SysColor::DkShadow3D,
         SysColor::Light3D},
        {Edge::SunkenOuter, SysColor::BtnShadow, SysColor::BtnHighlight, false, {}, {}},
    };
    // The outer ring is x 5..14, y 5..12. Two-pixel edges add an inner ring at x 6..13, y 6..11,
    // which leaves (7, 7) inside both. The blue ground shows any pixel the edge left alone.
    const Rect r{5, 5, 15, 13};
    for (const Case& c : cases) {
        canvas_->FillRect({0, 0, kWidth, kHeight}, kBlue);
        canvas_->DrawEdge(r, c.edge);
        const int edge = static_cast<int>(c.edge);
        // The top-left corner and the sides' middles; the top-right and bottom-left corners
        // belong to the dark sides.
        EXPECT_EQ(At(5, 5), sys(c.outerTopLeft)) << edge;
        EXPECT_EQ(At(10, 5), sys(c.outerTopLeft)) << edge;
        EXPECT_EQ(At(5, 9), sys(c.outerTopLeft)) << edge;
        EXPECT_EQ(At(14, 5), sys(c.outerBottomRight)) << edge;
        EXPECT_EQ(At(5, 12), sys(c.outerBottomRight)) << edge;
        EXPECT_EQ(At(14, 12), sys(c.outerBottomRight)) << edge;
        EXPECT_EQ(At(10, 12), sys(c.outerBottomRight)) << edge;
        if (c.twoPixels) {
            EXPECT_EQ(At(6, 6), sys(c.innerTopLeft)) << edge;
            EXPECT_EQ(At(13, 11), sys(c.innerBottomRight)) << edge;
            EXPECT_EQ(At(7, 7), kBlue) << edge;
        } else {
            EXPECT_EQ(At(6, 6), kBlue) << edge;
        }
        // (4, 4) and (15, 13) lie just outside the half-open r, so the edge must not spill past
        // it.
        EXPECT_EQ(At(4, 4), kBlue) << edge;
        EXPECT_EQ(At(15, 13), kBlue) << edge;
    }
}

namespace {

// Graphics whose every system colour is its own; the canvas asks them for nothing else.
class DistinctGraphics final : public Graphics {
  public:
    void InvalidateRect(WindowId, const Rect&) override {}
    Canvas& BeginPaint(WindowId, const Rect&) override { throw std::logic_error("no windows"); }
    void EndPaint(WindowId) override {}
    Canvas& MeasuringCanvas() override { throw std::logic_error("no measuring"); }
    // Each system colour has its own value, so a pixel shows which SysColor was drawn. A wrong
    // choice between two entries that share a value, as BtnText and WindowText can, would
    // otherwise pass.
    Color SystemColor(SysColor color) const override { return DistinctColor(color); }
    bool HighContrast() const override { return false; }
    int SystemFontHeight() const override { return 13; }
    int BorderHeight() const override { return 1; }
};

}  // namespace

TEST_F(CanvasTest, EdgesTakeTheColoursOfTheGraphicsTheyAreGiven) {
    const DistinctGraphics graphics;
    // Given &graphics, this canvas must take every edge colour from it rather than from the
    // classic palette.
    CairoCanvas canvas(surface_, fonts_, &graphics);
    const Rect r{5, 5, 15, 13};
    for (const EdgeCase& edge : kEdgeCases) {
        canvas.FillRect({0, 0, kWidth, kHeight}, kBlue);
        canvas.DrawEdge(r, edge.Kind);
        for (const EdgePixel& pixel : EdgePixels(edge, r)) {
            EXPECT_EQ(At(pixel.At.X, pixel.At.Y), DistinctColor(pixel.Shows))
                << edge.Name << " at " << pixel.At.X << ", " << pixel.At.Y;
        }
        // Each edge kind's interior point, and the pixels diagonally just outside r, must keep the
        // blue ground.
        const Point inside = InsideEdge(edge, r);
        EXPECT_EQ(At(inside.X, inside.Y), kBlue) << edge.Name;
        EXPECT_EQ(At(r.Left - 1, r.Top - 1), kBlue) << edge.Name;
        EXPECT_EQ(At(r.Right, r.Bottom), kBlue) << edge.Name;
    }
}

TEST_F(CanvasTest, FocusRectInvertsEveryOtherFramePixelAndASecondOneRestores) {
    // A background of many colours, so an inversion of the wrong pixel cannot hide.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            canvas_->FillRect({x, y, x + 1, y + 1},
                              {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                               static_cast<std::uint8_t>(100 + x + y)});
        }
    }
    const std::vector<Color> before = Snapshot();
    const Rect r{3, 4, 12, 10};
    canvas_->DrawFocusRect(r);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color old = before[static_cast<std::size_t>(y * kWidth + x)];
            // onFrame is the one-pixel border: inside r but not inside r shrunk by one. A pixel is
            // dotted when (x − 3) + (y − 4) is even, so the corner (3, 4) is inverted and (4, 4)
            // is not.
            const bool onFrame = r.Contains({x, y}) && !r.Inflate(-1, -1).Contains({x, y});
            const bool dotted = onFrame && (x - r.Left + y - r.Top) % 2 == 0;
            const Color inverted{static_cast<std::uint8_t>(255 - old.R),
                                 static_cast<std::uint8_t>(255 - old.G),
                                 static_cast<std::uint8_t>(255 - old.B)};
            EXPECT_EQ(At(x, y), dotted ? inverted : old) << x << "," << y;
        }
    }
    // Drawing the same frame again inverts the same pixels back, so the whole surface must match
    // the first snapshot.
    canvas_->DrawFocusRect(r);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CanvasTest, FocusRectHonoursOriginAndClip) {
    canvas_->Translate(10, 10);
    canvas_->ClipTo({0, 0, 4, 30});
    canvas_->DrawFocusRect({0, 0, 8, 3});
    // The frame covers x 10..17, the clip lets through 10..13, and the dots fall on 10 and 12.
    EXPECT_NE(At(10, 10), kWhite);
    EXPECT_EQ(At(11, 10), kWhite);
    EXPECT_NE(At(12, 10), kWhite);
    EXPECT_NE(At(10, 12), kWhite);
    int count = 0;
    // The inked pixels are (10, 10), (12, 10), (10, 12) and (12, 12). The left side's middle (10,
    // 11) has odd parity, and the right side at x 17 is clipped away.
    EXPECT_EQ(InkBounds(&count), (Rect{10, 10, 13, 13}));
    EXPECT_EQ(count, 4);
}

TEST_F(CanvasTest, ClipTranslateSaveAndRestoreNest) {
    canvas_->Save();
    canvas_->Translate(3, 4);
    canvas_->ClipTo({0, 0, 3, 3});
    // The fill is translated and clipped to device {3, 4, 6, 7}, 3 × 3 = 9 pixels, however far it
    // reaches.
    canvas_->FillRect({-10, -10, 50, 50}, kRed);
    canvas_->Restore();
    int count = 0;
    EXPECT_EQ(InkBounds(&count), (Rect{3, 4, 6, 7}));
    EXPECT_EQ(count, 9);
    canvas_->FillRect({0, 0, 1, 1}, kBlue);  // origin and clip are back
    EXPECT_EQ(At(0, 0), kBlue);
    // Save and Restore are balanced above, so one more Restore has nothing to pop and must throw.
    EXPECT_THROW(canvas_->Restore(), std::logic_error);
}

TEST_F(CanvasTest, BitmapsKeepTheBackgroundWhereAlphaIsZero) {
    // The pixels are row-major, so they land on (5, 6), (6, 6), (5, 7) and (6, 7) in that order.
    const Bitmap bitmap{2, 2, {0xFFFF0000, 0x00000000, 0xFF0000FF, 0x80000000}};
    canvas_->DrawBitmap(bitmap, {5, 6});
    EXPECT_EQ(At(5, 6), kRed);
    EXPECT_EQ(At(6, 6), kWhite);
    EXPECT_EQ(At(5, 7), kBlue);
    // Alpha 0x80 is 128/255, about 0.5, so the black over white gives roughly 255 × (1 − 0.502) ≈
    // 127 per channel, inside the 100..155 window.
    const Color half = At(6, 7);  // half-transparent black over white
    EXPECT_GT(half.R, 100);
    EXPECT_LT(half.R, 155);
}

TEST_F(CanvasTest, DigitsAreSixPixelsWideAndTextStaysInsideItsExtent) {
    const Font font;  // "MS Sans Serif", -11
    for (char digit = '0'; digit <= '9'; ++digit) {
        EXPECT_EQ(canvas_->TextExtent(std::string(1, digit), font).Width, 6) << digit;
    }
    const FontMetrics metrics = canvas_->Metrics(font);
    EXPECT_EQ(metrics.Height, 13);
    EXPECT_EQ(metrics.Height, metrics.Ascent + metrics.Descent);

    const Size extent = canvas_->TextExtent("0123456789", font);
    // Ten digits of width 6 give 60, and the height matches metrics.Height of 13.
    EXPECT_EQ(extent, (Size{60, 13}));
    const Point at{4, 7};
    canvas_->DrawTextRun(at, "0123456789", font, kBlack);
    const Rect ink = InkBounds();
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_EQ(ink.Intersect(Rect::FromBounds(at.X, at.Y, extent.Width, extent.Height)), ink);
    // Digits stand on the baseline and reach close to the ascent.
    EXPECT_EQ(ink.Bottom, at.Y + metrics.Ascent);
    EXPECT_LE(ink.Top, at.Y + 3);
}

TEST_F(CanvasTest, CyrillicTextRendersWithRealGlyphs) {
    const Font font;
    const Size extent = canvas_->TextExtent("Дней между двумя датами", font);
    EXPECT_GT(extent.Width, 100);
    canvas_->DrawTextRun({2, 2}, "Дней между двумя датами", font, kBlack);
    EXPECT_GT(InkBounds().Width(), 0);
    // A letter the font lacks would come out as the same box as a private-use character.
    const auto glyph = [&](const char* text) {
        canvas_->FillRect({0, 0, kWidth, kHeight}, kWhite);
        canvas_->DrawTextRun({2, 2}, text, font, kBlack);
        return Snapshot();
    };
    // Each snapshot covers the whole surface after a fresh white fill, so two glyphs differ only
    // if their pixels do.
    EXPECT_NE(glyph("Д"), glyph("\xEE\x80\x80"));
    EXPECT_NE(glyph("Д"), glyph("Ж"));
}

// Text the window's face cannot draw alone: other scripts from fallback faces, shaped.
class ScriptTest : public CanvasTest {
  protected:
    // Shapes with the default Font's face as the primary face. Faces other than the primary come
    // from fonts_ as fallbacks.
    ShapedText Shape(std::string_view text) { return ShapedText(fonts_, fonts_.Get(Font{}), text); }
    // Flattens the glyph ids of every run in run order, and of every glyph in each run in its
    // order.
    static std::vector<unsigned long> GlyphIds(const ShapedText& text) {
        std::vector<unsigned long> ids;
        for (const ShapedText::Run& run : text.Runs()) {
            for (const cairo_glyph_t& glyph : run.Glyphs) ids.push_back(glyph.index);
        }
        return ids;
    }
};

TEST_F(ScriptTest, TheWindowsFaceDrawsWhatItHasInOneRun) {
    const CairoFont& window = fonts_.Get(Font{});
    for (const char* text : {"Дней между двумя датами", "219510", "Sun Mon"}) {
        const ShapedText shaped = Shape(text);
        // A single run in the window's scaled font shows that no fallback face was needed for
        // these texts.
        ASSERT_EQ(shaped.Runs().size(), 1u) << text;
        EXPECT_EQ(shaped.Runs()[0].Font, window.Scaled) << text;
    }
}

TEST_F(ScriptTest, MixedScriptsTakeFallbackFacesButKeepTheWindowsLine) {
    const Font font;
    const FontMetrics metrics = canvas_->Metrics(font);
    for (const char* text : {"Пн 月", "日曜", "\xD7\xA9'", "อา."}) {
        const ShapedText shaped = Shape(text);
        EXPECT_GE(shaped.Runs().size(), 1u) << text;
        // Glyph index 0 is the font's missing glyph, so every letter must have been found in some
        // face.
        for (const unsigned long id : GlyphIds(shaped)) EXPECT_NE(id, 0u) << text;
        // The line is the window face's, whatever face draws the letters.
        const Size extent = canvas_->TextExtent(text, font);
        EXPECT_EQ(extent.Height, metrics.Height) << text;
        // The extent's width is the rounded shaped advance, so measurement and drawing agree,
        // whatever faces the runs use.
        EXPECT_EQ(extent.Width, std::lround(shaped.Advance())) << text;
        EXPECT_GT(extent.Width, 0) << text;
    }
    // The Latin and Cyrillic letters of a mixed text stay in the window's face.
    const ShapedText mixed = Shape("Пн 月");
    // Exactly two runs: the window face for the first part, then a different face for the rest.
    ASSERT_EQ(mixed.Runs().size(), 2u);
    EXPECT_EQ(mixed.Runs()[0].Font, fonts_.Get(Font{}).Scaled);
    EXPECT_NE(mixed.Runs()[1].Font, mixed.Runs()[0].Font);
}

TEST_F(ScriptTest, ArabicIsJoinedAndRunsRightToLeft) {
    // Beh in its joined forms: two are final and initial, three final, medial and initial, each
    // listed left to right; none is the isolated letter.
    const std::vector<unsigned long> one = GlyphIds(Shape("\xD8\xA8"));
    const std::vector<unsigned long> two = GlyphIds(Shape("\xD8\xA8\xD8\xA8"));
    const std::vector<unsigned long> three = GlyphIds(Shape("\xD8\xA8\xD8\xA8\xD8\xA8"));
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three.front(), two.front());  // final
    EXPECT_EQ(three.back(), two.back());    // initial
    EXPECT_NE(two.front(), two.back());
    for (const unsigned long id : three) EXPECT_NE(id, one[0]);
    EXPECT_NE(three[1], three[0]);
    EXPECT_NE(three[1], three[2]);
    // Lam and alef make one ligature.
    EXPECT_EQ(GlyphIds(Shape("\xD9\x84\xD8\xA7")).size(), 1u);
}

TEST_F(ScriptTest, AShapedWordDrawsInsideItsExtent) {
    const Font font;
    const char* word = "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAD\xD8\xAF";  // al-ahad, Sunday
    const Size extent = canvas_->TextExtent(word, font);
    ASSERT_GT(extent.Width, 0);
    const Point at{6, 8};
    canvas_->DrawTextRun(at, word, font, kBlack);
    const Rect ink = InkBounds();
    ASSERT_FALSE(ink.IsEmpty());
    // A cell centred by the extent is centred on the ink, within a pixel or two of bearing.
    EXPECT_GE(ink.Left, at.X - 1);
    EXPECT_LE(ink.Right, at.X + extent.Width + 1);
    // The left margin (ink.Left − at.X) and the right margin (at.X + width − ink.Right) may differ
    // by at most 2. For example, an extent of 30 at x 6 with ink over 7..35 gives margins of 1 and
    // 1.
    EXPECT_LE(std::abs((ink.Left - at.X) - (at.X + extent.Width - ink.Right)), 2);
}

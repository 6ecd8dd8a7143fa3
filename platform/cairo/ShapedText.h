// One line of text as glyphs placed from the left end of its baseline, each in a face that has
// it. When the font's own face has every character and none needs shaping (the window's Russian
// texts and digits), the text is that face's glyphs in a row, exactly as the face alone draws
// it. Otherwise the text is split into runs by the face that has each character (the
// font's own first, then the fallback faces), and each run is shaped when the text holds a
// character that needs it; the runs stand left to right, or right to left when the text begins
// in a right-to-left script.
#pragma once

#include <cairo.h>

#include <string_view>
#include <vector>

namespace spanly {

class CairoFonts;
struct CairoFont;

class ShapedText {
  public:
    struct Run {
        cairo_scaled_font_t* Font = nullptr;
        std::vector<cairo_glyph_t> Glyphs;  // placed from the text's origin
    };

    ShapedText(CairoFonts& fonts, const CairoFont& font, std::string_view utf8);

    const std::vector<Run>& Runs() const { return runs_; }
    // The pen's advance over the whole text, in pixels.
    double Advance() const { return advance_; }
    // Draws the text with its origin at (x, y), in the cairo context's source.
    void Draw(cairo_t* cr, double x, double y) const;

  private:
    void Simple(const CairoFont& font, const std::string& valid);
    void Split(CairoFonts& fonts, const CairoFont& font, const std::u32string& text, bool shaping);

    std::vector<Run> runs_;
    double advance_ = 0;
};

}  // namespace spanly

/*
 * Turns one line of UTF-8 into runs of cairo glyphs, each run in one scaled font, and draws them.
 * The constructor decodes the text once. It takes Simple when no character needs shaping and the
 * font's face has every glyph, and Split otherwise. Split picks a face for each character, groups
 * neighbours that share a face, orders the groups for the text's direction and lays each one out
 * with the shaper or with cairo. Glyph positions stay relative to the text's origin, so Draw only
 * adds the point it is given.
 */
#include "platform/cairo/ShapedText.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/Utf8.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/Shaper.h"

namespace spanly {
namespace {

struct Range {
    char32_t First;
    char32_t Last;
};

bool InAny(char32_t c, std::initializer_list<Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& r) { return c >= r.First && c <= r.Last; });
}

// Marks drawn on the letter before them, and the joiners: they stay in that letter's face.
bool IsMark(char32_t c) {
    return InAny(c, {{0x0300, 0x036F},
                     {0x0483, 0x0489},
                     {0x0591, 0x05C7},
                     {0x0610, 0x061A},
                     {0x064B, 0x065F},
                     {0x0670, 0x0670},
                     {0x06D6, 0x06ED},
                     {0x0E31, 0x0E31},
                     {0x0E34, 0x0E3A},
                     {0x0E47, 0x0E4E},
                     {0x1AB0, 0x1AFF},
                     {0x1DC0, 0x1DFF},
                     {0x200C, 0x200D},
                     {0x20D0, 0x20FF},
                     {0xFE00, 0xFE0F},
                     {0xFE20, 0xFE2F}});
}

bool IsRightToLeft(char32_t c) {
    return InAny(c, {{0x0590, 0x08FF},
                     {0xFB1D, 0xFDFF},
                     {0xFE70, 0xFEFF},
                     {0x10800, 0x10FFF},
                     {0x1E800, 0x1EFFF}});
}

// Characters whose look or place depends on their neighbours: marks, the right-to-left
// scripts, the scripts of South and South-East Asia, Hangul jamo.
bool NeedsShaping(char32_t c) {
    return IsMark(c) || IsRightToLeft(c) ||
           InAny(c, {{0x0900, 0x109F},
                     {0x1100, 0x11FF},
                     {0x1780, 0x18AF},
                     {0x1900, 0x1CFF},
                     {0xA800, 0xABFF},
                     {0xD7B0, 0xD7FF}});
}

// Whether the text begins, at its first letter, in a right-to-left script.
bool BeginsRightToLeft(const std::u32string& text) {
    // The first character that is neither neutral nor a mark decides. For "12 " followed by a
    // letter in IsRightToLeft's ranges, the digits and the space are passed over and that letter
    // gives true. Text of only neutrals and marks gives false.
    for (const char32_t c : text) {
        // Below 0x80, c | 0x20 folds A–Z onto a–z, so only ASCII letters count as strong and every
        // other ASCII character is neutral.
        const bool neutral =
            c < 0x80
                ? !((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                : InAny(c,
                        {{0x00A0, 0x00BF}, {0x2000, 0x2BFF}, {0x3000, 0x303F}, {0xFE00, 0xFE0F}});
        if (!neutral && !IsMark(c)) return IsRightToLeft(c);
    }
    return false;
}

// Cairo's glyphs for the text in one face, without shaping.
double Unshaped(cairo_scaled_font_t* font, const std::string& utf8,
                std::vector<cairo_glyph_t>& out) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // On failure the result is 0 and out is left as it was.
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS) {
        return 0;
    }
    cairo_text_extents_t extents{};
    if (count > 0) cairo_scaled_font_glyph_extents(font, glyphs, count, &extents);
    // Cairo allocated the array, so the glyphs are copied out before cairo_glyph_free releases it.
    out.assign(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    return extents.x_advance;
}

}  // namespace

ShapedText::ShapedText(CairoFonts& fonts, const CairoFont& font, std::string_view utf8) {
    // Every invalid byte becomes U+FFFD.
    std::string valid;
    std::u32string text;
    bool shaping = false;
    // One pass builds the code points for Split and a re-encoded UTF-8 string for Simple, and
    // notes whether any character needs shaping.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Unit unit = DecodeUtf8(utf8, pos);
        const char32_t c = unit.Valid ? unit.CodePoint : U'\uFFFD';
        text.push_back(c);
        AppendUtf8(valid, c);
        shaping = shaping || NeedsShaping(c);
        pos += unit.Length;
    }
    // Empty input leaves no runs and an advance of 0.
    if (text.empty()) return;
    if (!shaping) {
        Simple(font, valid);
        const auto missing = [](const cairo_glyph_t& g) { return g.index == 0; };
        // Glyph index 0 is a font's missing glyph. If the face lacks any character, the single run
        // is thrown away and the text is split across the fallback faces instead.
        if (std::none_of(runs_[0].Glyphs.begin(), runs_[0].Glyphs.end(), missing)) return;
        runs_.clear();
    }
    Split(fonts, font, text, shaping);
}

void ShapedText::Simple(const CairoFont& font, const std::string& valid) {
    Run run{font.Scaled, {}};
    advance_ = Unshaped(font.Scaled, valid, run.Glyphs);
    runs_.push_back(std::move(run));
}

void ShapedText::Split(CairoFonts& fonts, const CairoFont& font, const std::u32string& text,
                       bool shaping) {
    struct Piece {
        cairo_scaled_font_t* Font;
        std::u32string Text;
    };
    std::vector<Piece> pieces;
    for (const char32_t c : text) {
        cairo_scaled_font_t* face = font.Scaled;
        // A mark stays in the face of the piece before it when that face has it, so it is laid out
        // with its letter. Any other character uses the font's own face, or the fallback for it
        // when the own face lacks it and a fallback exists.
        if (!pieces.empty() && IsMark(c) && HasGlyph(pieces.back().Font, c)) {
            face = pieces.back().Font;
        } else if (!HasGlyph(font.Scaled, c)) {
            if (cairo_scaled_font_t* fallback = fonts.Fallback(font, c)) face = fallback;
        }
        // A change of face starts a new piece; neighbours in the same face share one.
        if (pieces.empty() || pieces.back().Font != face) pieces.push_back({face, {}});
        pieces.back().Text.push_back(c);
    }
    // Only the order of the pieces is reversed; the order of glyphs inside a piece is left to the
    // shaper.
    if (BeginsRightToLeft(text)) std::reverse(pieces.begin(), pieces.end());

    // Runs of simple scripts need no shaper, so a Chinese or Japanese text does not load it.
    const Shaper* shaper = shaping ? fonts.TextShaper() : nullptr;
    advance_ = 0;
    for (const Piece& piece : pieces) {
        Run run{piece.Font, {}};
        double advance = 0;
        // When shaping is needed but no shaper is given, each piece falls back to cairo's unshaped
        // glyphs.
        if (shaper != nullptr) {
            advance = shaper->Shape(piece.Font, piece.Text, run.Glyphs);
        } else {
            std::string utf8;
            for (const char32_t c : piece.Text) AppendUtf8(utf8, c);
            advance = Unshaped(piece.Font, utf8, run.Glyphs);
        }
        // Each run starts where the previous one ended. With pieces advancing 30 and 12 pixels,
        // the second run's glyphs move right by 30 and the total advance is 42.
        for (cairo_glyph_t& glyph : run.Glyphs) glyph.x += advance_;
        advance_ += advance;
        runs_.push_back(std::move(run));
    }
}

void ShapedText::Draw(cairo_t* cr, double x, double y) const {
    std::vector<cairo_glyph_t> placed;
    for (const Run& run : runs_) {
        placed.clear();
        std::transform(run.Glyphs.begin(), run.Glyphs.end(), std::back_inserter(placed),
                       [x, y](cairo_glyph_t g) {
                           g.x += x;
                           g.y += y;
                           return g;
                       });
        cairo_set_scaled_font(cr, run.Font);
        cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
    }
}

}  // namespace spanly

// The fonts of the cairo canvas: each Font the controls name, matched through fontconfig to a
// face on this machine, sized and hinted once and kept while the cache lives; for characters
// that face lacks, the faces that have them; and the shaper that lays out their complex
// scripts. A platform keeps one for all its canvases; a test may make its own to choose the
// window font's stand-ins.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Font.h"
#include "platform/cairo/Shaper.h"
#include "platform/common/WindowFontFamily.h"

namespace spanly {

struct CairoFont {
    cairo_scaled_font_t* Scaled = nullptr;  // owned by the cache
    FontMetrics Metrics;
    double EmPixels = 0;
    bool Bold = false;
};

class CairoFonts {
  public:
    // The families that draw "MS Sans Serif", best first. Liberation Sans has its metrics: a
    // line of 13 and digits of 6 pixels at 11, so the layout stays as designed. The others are
    // taller and wider; the taller line scales the layout, but the wider letters alone would
    // run the caption of the day count into the count itself. So the fallback is the condensed
    // DejaVu Sans, and where only the regular one is installed it is drawn about as narrow.
    static std::vector<WindowFontFamily> WindowFontFamilies();

    // A cache that draws "MS Sans Serif" (and an unnamed font) in the first of the families
    // that is installed.
    explicit CairoFonts(std::vector<WindowFontFamily> windowFontFamilies);
    ~CairoFonts();
    CairoFonts(const CairoFonts&) = delete;
    CairoFonts& operator=(const CairoFonts&) = delete;

    // The sized font; throws std::runtime_error when no suitable face is installed.
    const CairoFont& Get(const Font& font);

    // A face of the font's size and weight that has the character: a fallback face found
    // before that has it, else the face that fontconfig ranks first by its coverage of the
    // character. Null when no installed face has it. Searched at the first need only.
    cairo_scaled_font_t* Fallback(const CairoFont& font, char32_t c);

    // The shaper of complex scripts, loaded at the first need; null when it cannot be.
    const Shaper* TextShaper();

  private:
    struct WidthFace {
        cairo_font_face_t* Face = nullptr;
        double Width = 1;
    };
    WidthFace Face(const std::string& name, bool bold);
    FcConfig* Folders();
    cairo_scaled_font_t* Sized(cairo_font_face_t* face, double emPixels);
    cairo_font_face_t* FallbackFace(char32_t c, bool bold);

    std::vector<WindowFontFamily> windowFontFamilies_;
    FcConfig* folders_ = nullptr;  // where the fonts are, made at the first face
    bool foldersTried_ = false;
    std::map<std::pair<std::string, bool>, WidthFace> faces_;
    std::map<std::tuple<std::string, int, bool>, CairoFont> fonts_;
    // The fallback faces in the order found, each by its file and index and weight, with
    // their sizes; and the face found for each character (null: none has it).
    std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*> fallbackFaces_;
    std::vector<std::pair<cairo_font_face_t*, bool>> fallbackOrder_;
    std::map<std::pair<char32_t, bool>, cairo_font_face_t*> fallbackFor_;
    std::map<std::pair<cairo_font_face_t*, double>, cairo_scaled_font_t*> sized_;
    Shaper shaper_;
};

// Whether the face of the sized font has a glyph for the character.
bool HasGlyph(cairo_scaled_font_t* font, char32_t c);

}  // namespace spanly

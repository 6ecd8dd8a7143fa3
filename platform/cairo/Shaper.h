// Shaping of complex scripts: joined and contextual forms, ligatures, marks placed on their
// letters and right-to-left order, by the HarfBuzz library. The library is loaded at the first
// text that needs it, so that a window whose texts never do starts without it; when it cannot
// be loaded, Shape says so and the caller places the glyphs one by one.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace spanly {

class Shaper {
  public:
    Shaper();
    ~Shaper();
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // Loads the library at the first call; false when it is missing.
    bool Loaded();

    // The glyphs of a run of text in one face, placed from the pen at x 0 on the baseline at
    // y 0, left to right in the order they are seen; returns the run's advance. The direction
    // and script are the text's own. Only once Loaded.
    double Shape(cairo_scaled_font_t* font, std::u32string_view text,
                 std::vector<cairo_glyph_t>& glyphs) const;

    struct Library;

  private:
    std::unique_ptr<Library> library_;
    std::optional<bool> loaded_;
};

}  // namespace spanly

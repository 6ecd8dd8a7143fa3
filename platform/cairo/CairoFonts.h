// The fonts of the cairo canvas: each Font the controls name, matched through fontconfig to a
// face on this machine, sized and hinted once and kept for the whole run. Faces are immutable,
// so one cache serves every canvas of the process.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/Font.h"

namespace spanly {

struct CairoFont {
    cairo_scaled_font_t* Scaled = nullptr;  // owned by the cache
    FontMetrics Metrics;
};

class CairoFonts {
  public:
    // The cache of the process.
    static CairoFonts& Shared();

    ~CairoFonts();

    // The sized font; throws std::runtime_error when no suitable face is installed.
    const CairoFont& Get(const Font& font);

  private:
    CairoFonts() = default;
    cairo_font_face_t* Face(const std::string& name, bool bold);

    FcConfig* folders_ = nullptr;  // where the fonts are, made at the first face
    bool foldersTried_ = false;
    std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces_;
    std::map<std::tuple<std::string, int, bool>, CairoFont> fonts_;
};

}  // namespace spanly

#include "platform/cairo/CairoFonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace spanly {
namespace {

bool HasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
    }
    return false;
}

// A configuration that only says where the fonts are: fontconfig's usual font folders and their
// caches. A face is taken by its exact family and drawn with the rendering fixed below, so the
// system's rules (aliases, hinting, antialiasing) would change nothing, and parsing them is
// most of what fontconfig's start costs. Null if fontconfig refuses it.
FcConfig* FontFoldersConfig() {
    static constexpr char kFolders[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
</fontconfig>)";
    FcConfig* config = FcConfigCreate();
    if (config != nullptr &&
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFolders),
                                       FcFalse) &&
        FcConfigBuildFonts(config)) {
        return config;
    }
    if (config != nullptr) FcConfigDestroy(config);
    return nullptr;
}

// A pattern for the face file of the match, with the rendering below; null if it names none.
FcPattern* FileRenderPattern(FcPattern* match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPattern* render = FcPatternCreate();
    FcPatternAddString(render, FC_FILE, file);
    FcPatternAddInteger(render, FC_INDEX, index);
    FcPatternAddBool(render, FC_HINTING, FcTrue);
    FcPatternAddInteger(render, FC_HINT_STYLE, FC_HINT_FULL);
    FcPatternAddBool(render, FC_AUTOHINT, FcFalse);
    FcPatternAddBool(render, FC_ANTIALIAS, FcTrue);
    FcPatternAddInteger(render, FC_RGBA, FC_RGBA_NONE);
    return render;
}

// A pattern for the face file of the family, with the rendering fixed here rather than taken
// from the user's configuration, so every machine and both backends draw the same pixels:
// full hinting on the pixel grid and grey antialiasing. Null when the configuration (the
// system's when null) knows no face of the family.
FcPattern* RenderPattern(FcConfig* config, const std::string& family, bool bold) {
    FcPattern* query = FcPatternCreate();
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(query, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(query, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &result);
    FcPatternDestroy(query);
    if (match == nullptr) return nullptr;

    FcPattern* render = HasFamily(match, family) ? FileRenderPattern(match) : nullptr;
    FcPatternDestroy(match);
    return render;
}

cairo_font_options_t* RenderOptions() {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return options;
}

// The face at the em size, its letters narrowed to the width given as a share of their own.
cairo_scaled_font_t* CreateScaled(cairo_font_face_t* face, double emPixels, double width = 1) {
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, emPixels * width, emPixels);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = RenderOptions();
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    return scaled;
}

// The em size in pixels for a font height: a negative height is the character height, which is
// the em; a positive one is the cell height, ascent plus descent; zero is the default height.
double EmPixels(cairo_font_face_t* face, int height) {
    if (height == 0) height = Font{}.Height;
    if (height < 0) return -height;
    cairo_scaled_font_t* probe = CreateScaled(face, 1.0);
    double em = height;
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(probe)) {
        const double cell = ft->ascender - ft->descender;
        if (cell > 0) em = height * ft->units_per_EM / cell;
        cairo_ft_scaled_font_unlock_face(probe);
    }
    cairo_scaled_font_destroy(probe);
    return em;
}

}  // namespace

bool HasGlyph(cairo_scaled_font_t* font, char32_t c) {
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face == nullptr) return false;
    const bool has = FT_Get_Char_Index(face, c) != 0;
    cairo_ft_scaled_font_unlock_face(font);
    return has;
}

std::vector<WindowFontFamily> CairoFonts::WindowFontFamilies() {
    return {{"Liberation Sans", 1}, {"DejaVu Sans Condensed", 1}, {"DejaVu Sans", 0.88}};
}

CairoFonts::CairoFonts(std::vector<WindowFontFamily> windowFontFamilies)
    : windowFontFamilies_(std::move(windowFontFamilies)) {}

CairoFonts::~CairoFonts() {
    for (auto& [key, font] : fonts_) cairo_scaled_font_destroy(font.Scaled);
    for (auto& [key, scaled] : sized_) cairo_scaled_font_destroy(scaled);
    for (auto& [key, face] : faces_) cairo_font_face_destroy(face.Face);
    for (auto& [key, face] : fallbackFaces_) cairo_font_face_destroy(face);
    if (folders_ != nullptr) FcConfigDestroy(folders_);
}

FcConfig* CairoFonts::Folders() {
    if (!foldersTried_) {
        foldersTried_ = true;
        folders_ = FontFoldersConfig();
    }
    return folders_;
}

CairoFonts::WidthFace CairoFonts::Face(const std::string& name, bool bold) {
    const auto key = std::make_pair(name, bold);
    if (auto found = faces_.find(key); found != faces_.end()) return found->second;
    // The font folders first; the system's whole configuration (null) only for a family kept
    // elsewhere.
    std::vector<FcConfig*> configs;
    if (Folders() != nullptr) configs.push_back(folders_);
    configs.push_back(nullptr);
    std::vector<WindowFontFamily> families = windowFontFamilies_;
    if (name != "MS Sans Serif" && !name.empty()) families.insert(families.begin(), {name, 1});
    for (FcConfig* config : configs) {
        for (const WindowFontFamily& family : families) {
            if (FcPattern* pattern = RenderPattern(config, family.Family, bold)) {
                cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
                FcPatternDestroy(pattern);
                return faces_[key] = {face, family.Width};
            }
        }
    }
    std::string tried;
    for (const WindowFontFamily& family : families) {
        tried += (tried.empty() ? "" : ", ") + family.Family;
    }
    throw std::runtime_error("no font for \"" + name + "\": none of " + tried +
                             " is installed (install the Debian package fonts-liberation2)");
}

const CairoFont& CairoFonts::Get(const Font& font) {
    const auto key = std::make_tuple(font.Name, font.Height, font.Bold);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    const WidthFace face = Face(font.Name, font.Bold);
    const double em = EmPixels(face.Face, font.Height);
    cairo_scaled_font_t* scaled = CreateScaled(face.Face, em, face.Width);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        throw std::runtime_error("cannot load the font \"" + font.Name + "\"");
    }
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled, &extents);
    CairoFont sized{scaled, {}, em, font.Bold};
    sized.Metrics.Ascent = static_cast<int>(std::lround(extents.ascent));
    sized.Metrics.Descent = static_cast<int>(std::lround(extents.descent));
    sized.Metrics.Height = sized.Metrics.Ascent + sized.Metrics.Descent;
    return fonts_[key] = sized;
}

cairo_scaled_font_t* CairoFonts::Sized(cairo_font_face_t* face, double emPixels) {
    const auto key = std::make_pair(face, emPixels);
    if (auto found = sized_.find(key); found != sized_.end()) return found->second;
    cairo_scaled_font_t* scaled = CreateScaled(face, emPixels);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        scaled = nullptr;
    }
    return sized_[key] = scaled;
}

cairo_font_face_t* CairoFonts::FallbackFace(char32_t c, bool bold) {
    const auto key = std::make_pair(c, bold);
    if (auto found = fallbackFor_.find(key); found != fallbackFor_.end()) return found->second;
    // A face found before keeps a script in one face; else fontconfig's choice, which ranks
    // the coverage of the character above the family.
    for (const auto& [face, faceBold] : fallbackOrder_) {
        if (faceBold != bold) continue;
        cairo_scaled_font_t* probe = Sized(face, 10);
        if (probe != nullptr && HasGlyph(probe, c)) return fallbackFor_[key] = face;
    }
    cairo_font_face_t* found = nullptr;
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, c);
    FcPattern* query = FcPatternCreate();
    FcPatternAddCharSet(query, FC_CHARSET, wanted);
    FcPatternAddInteger(query, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(query, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(query, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(Folders(), query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Folders(), query, &result);
    FcPatternDestroy(query);
    FcCharSetDestroy(wanted);
    FcCharSet* coverage = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match != nullptr && FcPatternGetCharSet(match, FC_CHARSET, 0, &coverage) == FcResultMatch &&
        FcCharSetHasChar(coverage, c) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        const auto faceKey =
            std::make_tuple(std::string(reinterpret_cast<const char*>(file)), index, bold);
        if (auto known = fallbackFaces_.find(faceKey); known != fallbackFaces_.end()) {
            found = known->second;
        } else if (FcPattern* render = FileRenderPattern(match)) {
            found = cairo_ft_font_face_create_for_pattern(render);
            FcPatternDestroy(render);
            fallbackFaces_[faceKey] = found;
            fallbackOrder_.emplace_back(found, bold);
        }
    }
    if (match != nullptr) FcPatternDestroy(match);
    return fallbackFor_[key] = found;
}

cairo_scaled_font_t* CairoFonts::Fallback(const CairoFont& font, char32_t c) {
    cairo_font_face_t* face = FallbackFace(c, font.Bold);
    return face == nullptr ? nullptr : Sized(face, font.EmPixels);
}

const Shaper* CairoFonts::TextShaper() { return shaper_.Loaded() ? &shaper_ : nullptr; }

}  // namespace spanly

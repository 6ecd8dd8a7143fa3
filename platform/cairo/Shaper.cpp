/*
 * Reaches HarfBuzz through dlopen rather than by linking, and uses it to shape one run of text in
 * a cairo FreeType font. Library holds the entry points. Loaded loads them once and caches the
 * outcome. Shape turns HarfBuzz's glyph positions into cairo glyphs and relies on every entry
 * point being set, so callers go through Loaded first.
 */
#include "platform/cairo/Shaper.h"

#include <cairo-ft.h>
#include <dlfcn.h>
#include <hb-ft.h>
#include <hb.h>

#include <cstdint>
#include <type_traits>

namespace spanly {

// The library's entry points this program uses.
struct Shaper::Library {
    decltype(&hb_ft_font_create_referenced) FontCreate = nullptr;
    decltype(&hb_ft_font_set_load_flags) FontSetLoadFlags = nullptr;
    decltype(&hb_font_destroy) FontDestroy = nullptr;
    decltype(&hb_buffer_create) BufferCreate = nullptr;
    decltype(&hb_buffer_destroy) BufferDestroy = nullptr;
    decltype(&hb_buffer_add_utf32) BufferAddUtf32 = nullptr;
    decltype(&hb_buffer_guess_segment_properties) BufferGuessSegmentProperties = nullptr;
    decltype(&hb_buffer_get_glyph_infos) BufferGetGlyphInfos = nullptr;
    decltype(&hb_buffer_get_glyph_positions) BufferGetGlyphPositions = nullptr;
    decltype(&hb_shape) Shape = nullptr;

    // Loads the library and takes every entry point; false when any is missing.
    bool Load() {
        // RTLD_NOW resolves every symbol at once, and RTLD_LOCAL keeps the library's names out of
        // the program's global lookup.
        void* handle = dlopen("libharfbuzz.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return false;
        const auto take = [handle](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
            return entry != nullptr;
        };
        // The && chain stops at the first name that is missing, and the handle is then closed.
        if (take(FontCreate, "hb_ft_font_create_referenced") &&
            take(FontSetLoadFlags, "hb_ft_font_set_load_flags") &&
            take(FontDestroy, "hb_font_destroy") && take(BufferCreate, "hb_buffer_create") &&
            take(BufferDestroy, "hb_buffer_destroy") &&
            take(BufferAddUtf32, "hb_buffer_add_utf32") &&
            take(BufferGuessSegmentProperties, "hb_buffer_guess_segment_properties") &&
            take(BufferGetGlyphInfos, "hb_buffer_get_glyph_infos") &&
            take(BufferGetGlyphPositions, "hb_buffer_get_glyph_positions") &&
            take(Shape, "hb_shape")) {
            return true;  // kept loaded for the rest of the run
        }
        dlclose(handle);
        return false;
    }
};

Shaper::Shaper() : library_(std::make_unique<Library>()) {}

Shaper::~Shaper() = default;

bool Shaper::Loaded() {
    // The optional holds the first attempt's outcome, so a failed load is not tried again.
    if (!loaded_) loaded_ = library_->Load();
    return *loaded_;
}

double Shaper::Shape(cairo_scaled_font_t* font, std::u32string_view text,
                     std::vector<cairo_glyph_t>& glyphs) const {
    const Library& hb = *library_;
    // Locking gives the FreeType face behind cairo's font. It is unlocked at the end, after the
    // HarfBuzz buffer and font are destroyed. A font without a face gives an advance of 0 and adds
    // no glyphs.
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face == nullptr) return 0;
    // The face is sized and hinted as cairo draws it, so the advances are the drawn ones.
    hb_font_t* hbFont = hb.FontCreate(face);
    hb.FontSetLoadFlags(hbFont, FT_LOAD_DEFAULT);
    hb_buffer_t* buffer = hb.BufferCreate();
    hb.BufferAddUtf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                      static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // The direction, script and language are guessed from the text itself.
    hb.BufferGuessSegmentProperties(buffer);
    hb.Shape(hbFont, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb.BufferGetGlyphInfos(buffer, &count);
    const hb_glyph_position_t* positions = hb.BufferGetGlyphPositions(buffer, nullptr);
    // Positions are in 64ths of a pixel, y upward.
    double pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After hb_shape, each info's codepoint holds the glyph index. An x_advance of 640 moves
        // the pen 10 pixels. The y offset is negated because cairo's y grows downward.
        glyphs.push_back({infos[i].codepoint, pen + positions[i].x_offset / 64.0,
                          -positions[i].y_offset / 64.0});
        pen += positions[i].x_advance / 64.0;
    }
    hb.BufferDestroy(buffer);
    hb.FontDestroy(hbFont);
    cairo_ft_scaled_font_unlock_face(font);
    return pen;
}

}  // namespace spanly

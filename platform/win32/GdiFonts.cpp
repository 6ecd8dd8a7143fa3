#include "platform/win32/GdiFonts.h"

#include "platform/win32/WideText.h"

namespace spanly {

GdiFonts::~GdiFonts() {
    for (const auto& [font, handle] : fonts_) DeleteObject(handle);
}

HFONT GdiFonts::Get(const Font& font) {
    for (const auto& [known, handle] : fonts_) {
        if (known == font) return handle;
    }
    const HFONT handle =
        CreateFontW(font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                    RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, Widen(font.Name).c_str());
    fonts_.emplace_back(font, handle);
    return handle;
}

}  // namespace spanly

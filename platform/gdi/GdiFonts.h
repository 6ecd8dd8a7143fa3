// The GDI fonts of the controls, made once for each font asked for and kept for the run. The
// program's texts are Russian: every font asks for the Cyrillic character set, and the window's
// font is drawn in the first face of a chosen list that has Cyrillic letters on this system, so
// the texts show and the layout keeps its proportions under any user locale.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Font.h"
#include "platform/common/WindowFontFamily.h"

namespace spanly {

class GdiFonts {
  public:
    // The faces that draw "MS Sans Serif", best first. The face itself where it has Cyrillic
    // letters: a Russian system's own, or else its Cyrillic raster file, which Windows keeps in
    // its font folder under every locale but names "MS Sans Serif" only under a Cyrillic code
    // page; it is loaded for this process alone. Then Tahoma, which every Windows since 2000 and
    // Wine have, with Cyrillic letters: its "0" is as tall, so the layout keeps its size, and its
    // captions stay apart from the counts. Where neither is (Wine without its own fonts), the
    // free faces the system then draws with: their "0" is less tall or their letters wider, so
    // they are drawn narrowed, or the scaled layout would run the day count's caption into it.
    static std::vector<WindowFontFamily> WindowFontFamilies();

    // Fonts that draw "MS Sans Serif" (and an unnamed font) in the first of the families above
    // that has Cyrillic letters here.
    GdiFonts();
    // The same with other families: where none of them is, the system's own choice for the face
    // with the Cyrillic character set.
    explicit GdiFonts(std::vector<WindowFontFamily> windowFontFamilies);
    ~GdiFonts();
    GdiFonts(const GdiFonts&) = delete;
    GdiFonts& operator=(const GdiFonts&) = delete;

    // The font by its face, height and weight; a face other than the window's is taken where it
    // has Cyrillic letters, else the window's families stand in for it.
    HFONT Get(const Font& font);

    // A font of the font's height and weight whose face has the character, for one the font's
    // own face lacks: the face the system gives for the user's locale's character set (the
    // weekday names are in its script), else for another script's; null when none has it.
    // Searched at the first need and kept.
    HFONT Fallback(HFONT font, wchar_t c);

  private:
    // The font in the family when the system has that face with Cyrillic letters, else null.
    HFONT Create(const WindowFontFamily& family, const Font& font);
    // Whether the font is in the face with Cyrillic letters; its metrics in any case.
    bool IsCyrillicFace(HFONT handle, const std::wstring& face, TEXTMETRICW& metrics);
    bool HasGlyph(HFONT handle, wchar_t c);

    std::vector<WindowFontFamily> windowFontFamilies_;
    HDC probe_;  // where a font is selected to see which face the system gave
    std::vector<std::pair<Font, HFONT>> fonts_;
    // Each font's fallbacks in the order they are tried, and the one found for each character.
    std::map<HFONT, std::vector<HFONT>> fallbacks_;
    std::map<std::pair<HFONT, wchar_t>, HFONT> fallbackFor_;
};

}  // namespace spanly

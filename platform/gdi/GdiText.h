// One line of text for GDI, each character in a font that has it. When the font's own face has
// every character and none needs shaping (the window's Russian texts and digits), the text is
// drawn by the system in that face alone. Otherwise the text is split into runs by the font that
// has each character (the font's own first, then its fallbacks), and each run is laid out by the
// system's script processor, which joins and orders complex scripts such as Arabic; the runs stand
// left to right, their baselines on the font's.
#pragma once

#include <usp10.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"
#include "platform/gdi/GdiFonts.h"

namespace spanly {

class GdiText {
  public:
    // The text in the font, laid out on the device context, which must outlive it.
    GdiText(HDC dc, GdiFonts& fonts, const Font& font, std::string_view utf8);
    ~GdiText();
    GdiText(const GdiText&) = delete;
    GdiText& operator=(const GdiText&) = delete;

    // The pen's advance over the whole text, in pixels.
    int Width() const;
    // Draws the text with the top-left corner of its line at (x, y), in the text colour of
    // the device context.
    void Draw(int x, int y) const;

  private:
    struct Run {
        HFONT Font = nullptr;
        SCRIPT_STRING_ANALYSIS Analysis = nullptr;
        int Left = 0;
        int Top = 0;  // from the line's top to the run's, so that the baselines meet
    };
    // The runs, from the glyphs of the font's own face (missing ones marked).
    void Split(GdiFonts& fonts, const std::vector<WORD>& glyphs);
    void AddRun(HFONT font, std::size_t from, std::size_t to, int ascent);

    HDC dc_;
    HFONT font_;
    std::wstring text_;
    std::vector<Run> runs_;  // none when the face alone draws the text
    int width_ = 0;          // of the runs
};

}  // namespace spanly

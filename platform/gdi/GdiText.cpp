#include "platform/gdi/GdiText.h"

#include <algorithm>

#include "platform/winapi/WideText.h"

namespace spanly {
namespace {

constexpr WORD kMissing = 0xFFFF;

int Ascent(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return static_cast<int>(metrics.tmAscent);
}

bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

GdiText::GdiText(HDC dc, GdiFonts& fonts, const Font& font, std::string_view utf8)
    : dc_(dc), font_(fonts.Get(font)), text_(Widen(utf8)) {
    SelectObject(dc_, font_);
    std::vector<WORD> glyphs(text_.size());
    GetGlyphIndicesW(dc_, text_.c_str(), static_cast<int>(text_.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    const bool complex =
        !text_.empty() &&
        ScriptIsComplex(text_.c_str(), static_cast<int>(text_.size()), SIC_COMPLEX) == S_OK;
    if (complex || std::find(glyphs.begin(), glyphs.end(), kMissing) != glyphs.end()) {
        Split(fonts, glyphs);
        SelectObject(dc_, font_);
    }
}

int GdiText::Width() const {
    if (!runs_.empty()) return width_;
    // The face alone: measured only when asked, so drawing does not measure.
    SelectObject(dc_, font_);
    SIZE size{};
    GetTextExtentPoint32W(dc_, text_.c_str(), static_cast<int>(text_.size()), &size);
    return static_cast<int>(size.cx);
}

GdiText::~GdiText() {
    for (Run& run : runs_) ScriptStringFree(&run.Analysis);
}

void GdiText::Split(GdiFonts& fonts, const std::vector<WORD>& glyphs) {
    const int ascent = Ascent(dc_);
    // Each character's font: its own where its face has it, else the first fallback that has
    // it (the font's own again where none has). The second half of a surrogate pair and a space
    // after a fallback's character stay in that character's run, so a run of another script
    // keeps its words together.
    std::vector<HFONT> fontOf(text_.size(), font_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        const bool follows = i > 0 && fontOf[i - 1] != font_;
        if (follows && (IsLowSurrogate(text_[i]) || text_[i] == L' ')) {
            fontOf[i] = fontOf[i - 1];
        } else if (glyphs[i] == kMissing) {
            if (const HFONT fallback = fonts.Fallback(font_, text_[i])) fontOf[i] = fallback;
        }
    }
    std::size_t from = 0;
    for (std::size_t i = 1; i <= text_.size(); ++i) {
        if (i == text_.size() || fontOf[i] != fontOf[from]) {
            AddRun(fontOf[from], from, i, ascent);
            from = i;
        }
    }
}

void GdiText::AddRun(HFONT font, std::size_t from, std::size_t to, int ascent) {
    SelectObject(dc_, font);
    Run run{font, nullptr, width_, ascent - Ascent(dc_)};
    const int length = static_cast<int>(to - from);
    if (FAILED(ScriptStringAnalyse(dc_, text_.c_str() + from, length, length * 3 / 2 + 16, -1,
                                   SSA_GLYPHS, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &run.Analysis))) {
        return;  // only when the system runs out of memory: the run is left out
    }
    if (const SIZE* size = ScriptString_pSize(run.Analysis)) width_ += static_cast<int>(size->cx);
    runs_.push_back(run);
}

void GdiText::Draw(int x, int y) const {
    if (runs_.empty()) {
        SelectObject(dc_, font_);
        ExtTextOutW(dc_, x, y, 0, nullptr, text_.c_str(), static_cast<UINT>(text_.size()), nullptr);
        return;
    }
    for (const Run& run : runs_) {
        SelectObject(dc_, run.Font);
        ScriptStringOut(run.Analysis, x + run.Left, y + run.Top, 0, nullptr, 0, 0, FALSE);
    }
    SelectObject(dc_, font_);
}

}  // namespace spanly

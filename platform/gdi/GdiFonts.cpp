/*
 * Builds GDI fonts on demand and caches them for the object's life. Get tries each candidate face
 * through Create, which makes a Cyrillic font, selects it into a memory DC and keeps it only when
 * the system really gave that face with Cyrillic letters, narrowing it when the family asks.
 * Fallback serves characters that a chosen font lacks: on first use it makes a list of system
 * faces for several character sets per font, then remembers the answer for each character,
 * including a null one. The destructor deletes every cached handle and the probe DC.
 */
#include "platform/gdi/GdiFonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "platform/winapi/WideText.h"

namespace spanly {
namespace {

constexpr char kWindowFace[] = "MS Sans Serif";

HFONT CreateCyrillic(const std::wstring& face, const Font& font, int width) {
    // A width of 0 lets the system pick the face's own proportions, while a nonzero width forces
    // the average character width.
    return CreateFontW(font.Height, width, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 ends the enumeration at the first match, which is enough to know that the face
    // exists.
    return 0;
}

// Whether the system has the window's face with Cyrillic letters, asked without making a font.
bool HasCyrillicWindowFace(HDC dc) {
    LOGFONTW query{};
    query.lfCharSet = RUSSIAN_CHARSET;
    // The query starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves the name
    // terminated.
    Widen(kWindowFace).copy(query.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Where the system lacks it (a code page without Cyrillic letters), adds the Cyrillic raster file
// of "MS Sans Serif" from the system's font folder for this process, at the first call. It must be
// there before the face is first asked for: the system keeps the face it chose for a request.
void AddCyrillicWindowFace(HDC dc) {
    // The static runs the check once per process with the DC of the first call; later calls do
    // nothing, even when the file was not added.
    [[maybe_unused]] static const bool added = [dc] {
        wchar_t folder[MAX_PATH];
        const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
        if (HasCyrillicWindowFace(dc) || length == 0 || length >= MAX_PATH) return false;
        const std::wstring file = std::wstring(folder, length) + L"\\Fonts\\sserifer.fon";
        return AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) > 0;
    }();
}

// The character sets whose faces may have what the window's face lacks: the user's locale's
// first, then those of the scripts the locales' weekday names are written in.
std::vector<BYTE> FallbackCharsets() {
    std::vector<BYTE> charsets;
    DWORD codePage = 0;
    CHARSETINFO info{};
    // With LOCALE_RETURN_NUMBER the code page is written as a DWORD, so the buffer size is given
    // in wchar_t units, two for four bytes; TranslateCharsetInfo with TCI_SRCCODEPAGE takes the
    // code page as the pointer's value.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&codePage), sizeof(codePage) / sizeof(wchar_t)) &&
        TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<std::uintptr_t>(codePage)), &info,
                             TCI_SRCCODEPAGE)) {
        charsets.push_back(static_cast<BYTE>(info.ciCharset));
    }
    static constexpr BYTE kScripts[] = {ARABIC_CHARSET, HEBREW_CHARSET,      GREEK_CHARSET,
                                        THAI_CHARSET,   SHIFTJIS_CHARSET,    HANGUL_CHARSET,
                                        GB2312_CHARSET, CHINESEBIG5_CHARSET, DEFAULT_CHARSET};
    for (const BYTE charset : kScripts) {
        // Skips the locale's own set so that it is not tried twice.
        if (std::find(charsets.begin(), charsets.end(), charset) == charsets.end()) {
            charsets.push_back(charset);
        }
    }
    return charsets;
}

}  // namespace

std::vector<WindowFontFamily> GdiFonts::WindowFontFamilies() {
    return {
        {kWindowFace, 1}, {"Tahoma", 1}, {"Liberation Sans", 0.9}, {"DejaVu Sans Condensed", 0.9}};
}

GdiFonts::GdiFonts() : GdiFonts(WindowFontFamilies()) {}

GdiFonts::GdiFonts(std::vector<WindowFontFamily> windowFontFamilies)
    : windowFontFamilies_(std::move(windowFontFamilies)), probe_(CreateCompatibleDC(nullptr)) {}

GdiFonts::~GdiFonts() {
    for (const auto& [font, handle] : fonts_) DeleteObject(handle);
    for (const auto& [font, fallbacks] : fallbacks_) {
        for (const HFONT fallback : fallbacks) DeleteObject(fallback);
    }
    DeleteDC(probe_);
}

bool GdiFonts::IsCyrillicFace(HFONT handle, const std::wstring& face, TEXTMETRICW& metrics) {
    const HGDIOBJ old = SelectObject(probe_, handle);
    wchar_t given[LF_FACESIZE] = L"";
    GetTextFaceW(probe_, LF_FACESIZE, given);
    const bool cyrillic = GetTextCharset(probe_) == RUSSIAN_CHARSET;
    GetTextMetricsW(probe_, &metrics);
    SelectObject(probe_, old);
    return cyrillic && _wcsicmp(given, face.c_str()) == 0;
}

HFONT GdiFonts::Create(const WindowFontFamily& family, const Font& font) {
    const std::wstring face = Widen(family.Family);
    TEXTMETRICW metrics{};
    if (family.Family == kWindowFace) AddCyrillicWindowFace(probe_);
    HFONT handle = CreateCyrillic(face, font, 0);
    if (!IsCyrillicFace(handle, face, metrics)) {
        DeleteObject(handle);
        return nullptr;
    }
    if (family.Width != 1) {
        DeleteObject(handle);
        // A tmAveCharWidth of 7 with a factor of 0.9 gives round(6.3) = 6.
        const auto width = static_cast<int>(std::lround(metrics.tmAveCharWidth * family.Width));
        handle = CreateCyrillic(face, font, width);
    }
    return handle;
}

HFONT GdiFonts::Get(const Font& font) {
    for (const auto& [known, handle] : fonts_) {
        if (known == font) return handle;
    }
    std::vector<WindowFontFamily> families = windowFontFamilies_;
    // A named face other than the window's goes first, and the window's families follow for when
    // it is absent.
    if (font.Name != kWindowFace && !font.Name.empty())
        families.insert(families.begin(), {font.Name, 1});
    HFONT handle = nullptr;
    for (const WindowFontFamily& family : families) {
        if ((handle = Create(family, font)) != nullptr) break;
    }
    // When no family passes the check, the system's own match for the name with the Cyrillic set
    // is cached, so the search is not repeated.
    if (handle == nullptr) handle = CreateCyrillic(Widen(font.Name), font, 0);
    fonts_.emplace_back(font, handle);
    return handle;
}

bool GdiFonts::HasGlyph(HFONT handle, wchar_t c) {
    const HGDIOBJ old = SelectObject(probe_, handle);
    WORD index = 0xFFFF;
    GetGlyphIndicesW(probe_, &c, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(probe_, old);
    // With GGI_MARK_NONEXISTING_GLYPHS, a missing glyph comes back as index 0xFFFF.
    return index != 0xFFFF;
}

HFONT GdiFonts::Fallback(HFONT font, wchar_t c) {
    const auto key = std::make_pair(font, c);
    if (auto found = fallbackFor_.find(key); found != fallbackFor_.end()) return found->second;
    auto [known, first] = fallbacks_.try_emplace(font);
    if (first) {
        LOGFONTW asked{};
        GetObjectW(font, sizeof(asked), &asked);
        // The width is cleared so that each fallback face keeps its own proportions, while height
        // and weight follow the font.
        asked.lfWidth = 0;
        asked.lfFaceName[0] = L'\0';  // the system's face for the character set
        for (const BYTE charset : FallbackCharsets()) {
            asked.lfCharSet = charset;
            known->second.push_back(CreateFontIndirectW(&asked));
        }
    }
    for (const HFONT fallback : known->second) {
        if (HasGlyph(fallback, c)) return fallbackFor_[key] = fallback;
    }
    return fallbackFor_[key] = nullptr;
}

}  // namespace spanly

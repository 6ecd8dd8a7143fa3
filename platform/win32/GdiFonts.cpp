#include "platform/win32/GdiFonts.h"

#include <cmath>
#include <cwchar>

#include "platform/win32/WideText.h"

namespace spanly {
namespace {

constexpr char kWindowFace[] = "MS Sans Serif";

HFONT CreateCyrillic(const std::wstring& face, const Font& font, int width) {
    return CreateFontW(font.Height, width, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// Where the system's code page is not the Cyrillic one, adds the Cyrillic raster file of "MS Sans
// Serif" from the system's font folder for this process, at the first call. It must be there
// before the face is first asked for, as the system may keep the face it chose for that.
void AddCyrillicWindowFace() {
    [[maybe_unused]] static const bool added = [] {
        wchar_t folder[MAX_PATH];
        const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
        if (GetACP() == 1251 || length == 0 || length >= MAX_PATH) return false;
        const std::wstring file = std::wstring(folder, length) + L"\\Fonts\\sserifer.fon";
        return AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) > 0;
    }();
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
    if (family.Family == kWindowFace) AddCyrillicWindowFace();
    HFONT handle = CreateCyrillic(face, font, 0);
    if (!IsCyrillicFace(handle, face, metrics)) {
        DeleteObject(handle);
        return nullptr;
    }
    if (family.Width != 1) {
        DeleteObject(handle);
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
    if (font.Name != kWindowFace && !font.Name.empty())
        families.insert(families.begin(), {font.Name, 1});
    HFONT handle = nullptr;
    for (const WindowFontFamily& family : families) {
        if ((handle = Create(family, font)) != nullptr) break;
    }
    if (handle == nullptr) handle = CreateCyrillic(Widen(font.Name), font, 0);
    fonts_.emplace_back(font, handle);
    return handle;
}

}  // namespace spanly

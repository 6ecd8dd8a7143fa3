#include "platform/win32/Win32SystemColors.h"

#include <windows.h>

namespace spanly {
namespace {

int SysColorIndex(SysColor color) {
    switch (color) {
        case SysColor::BtnFace:
            return COLOR_BTNFACE;
        case SysColor::BtnText:
            return COLOR_BTNTEXT;
        case SysColor::BtnHighlight:
            return COLOR_BTNHIGHLIGHT;
        case SysColor::BtnShadow:
            return COLOR_BTNSHADOW;
        case SysColor::DkShadow3D:
            return COLOR_3DDKSHADOW;
        case SysColor::Light3D:
            return COLOR_3DLIGHT;
        case SysColor::Window:
            return COLOR_WINDOW;
        case SysColor::WindowText:
            return COLOR_WINDOWTEXT;
        case SysColor::Highlight:
            return COLOR_HIGHLIGHT;
        case SysColor::HighlightText:
            return COLOR_HIGHLIGHTTEXT;
        case SysColor::GrayText:
            return COLOR_GRAYTEXT;
    }
    return COLOR_BTNFACE;
}

}  // namespace

Color Win32SystemColors::SystemColor(SysColor color) const {
    const COLORREF c = GetSysColor(SysColorIndex(color));
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

bool Win32SystemColors::HighContrast() const {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) != FALSE &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace spanly

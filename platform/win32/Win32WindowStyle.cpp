#include "platform/win32/Win32WindowStyle.h"

namespace spanly {
namespace {

DWORD StyleOf(const WindowParams& params) {
    switch (params.Kind) {
        case WindowKind::Application:
            return WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
        case WindowKind::Popup:
            return WS_POPUP | WS_CLIPSIBLINGS;
        case WindowKind::TopLevel:
            break;
    }
    DWORD style = WS_CAPTION | WS_CLIPSIBLINGS;
    style |= params.Frame == FrameStyle::Dialog ? WS_DLGFRAME : WS_BORDER;
    if (params.Icons.SystemMenu) style |= WS_SYSMENU;
    if (params.Icons.Minimize) style |= WS_MINIMIZEBOX;
    if (params.Icons.Maximize) style |= WS_MAXIMIZEBOX;
    return style;
}

DWORD ExStyleOf(const WindowParams& params) {
    if (params.Kind == WindowKind::Popup) return WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    if (params.Kind == WindowKind::TopLevel && params.Frame == FrameStyle::Dialog) {
        return WS_EX_DLGMODALFRAME;
    }
    return 0;
}

}  // namespace

Win32WindowStyle Win32WindowStyle::Of(const WindowParams& params) {
    return {StyleOf(params), ExStyleOf(params)};
}

Win32WindowStyle Win32WindowStyle::Of(HWND hwnd) {
    return {static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
            static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE))};
}

Size Win32WindowStyle::OuterSize(Size client) const {
    RECT outer{0, 0, client.Width, client.Height};
    AdjustWindowRectEx(&outer, Style, FALSE, ExStyle);
    return {static_cast<int>(outer.right - outer.left), static_cast<int>(outer.bottom - outer.top)};
}

}  // namespace spanly

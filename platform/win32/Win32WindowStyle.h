// The system's window styles for a window of the seam, and the outer size they give a client
// area.
#pragma once

#include <windows.h>

#include "platform/Platform.h"

namespace spanly {

struct Win32WindowStyle {
    static Win32WindowStyle Of(const WindowParams& params);
    // The styles the window has now.
    static Win32WindowStyle Of(HWND hwnd);

    // The window's outer size for a client area of the size.
    Size OuterSize(Size client) const;

    DWORD Style = 0;
    DWORD ExStyle = 0;
};

}  // namespace spanly

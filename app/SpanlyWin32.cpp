// The Windows program: Spanly on the user's desktop.
#include <windows.h>

#include "app/Spanly.h"
#include "platform/win32/Win32Platform.h"

int main() {
    spanly::Win32Platform platform(GetModuleHandleW(nullptr));
    return spanly::RunSpanly(platform);
}

#include "platform/win32/Win32WindowClass.h"

namespace spanly {

Win32WindowClass::Win32WindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                                   UINT style, HCURSOR cursor)
    : instance_(instance), name_(name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance_;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = name_;
    atom_ = RegisterClassExW(&windowClass);
}

Win32WindowClass::~Win32WindowClass() {
    if (atom_ != 0) UnregisterClassW(name_, instance_);
}

}  // namespace spanly

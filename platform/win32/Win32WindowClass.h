// A window class of the program's, registered for as long as it lives.
#pragma once

#include <windows.h>

namespace spanly {

class Win32WindowClass {
  public:
    Win32WindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style = 0,
                     HCURSOR cursor = nullptr);
    ~Win32WindowClass();
    Win32WindowClass(const Win32WindowClass&) = delete;
    Win32WindowClass& operator=(const Win32WindowClass&) = delete;

    // False when the system refused it: it makes no windows then.
    bool Registered() const { return atom_ != 0; }
    const wchar_t* Name() const { return name_; }

  private:
    HINSTANCE instance_;
    const wchar_t* name_;
    ATOM atom_;
};

}  // namespace spanly

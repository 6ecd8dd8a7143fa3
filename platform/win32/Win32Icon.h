// The icon of the program's windows: made from the program's picture and destroyed with it, or
// the system's application icon when the program gives none.
#pragma once

#include <windows.h>

#include "platform/Bitmap.h"

namespace spanly {

class Win32Icon {
  public:
    Win32Icon() = default;
    // A 32-bit icon with an alpha channel made from the picture; the system's icon for none or
    // when it cannot be made.
    explicit Win32Icon(const Bitmap* picture);
    ~Win32Icon();
    Win32Icon(Win32Icon&& other) noexcept;
    Win32Icon& operator=(Win32Icon&& other) noexcept;

    // Null until the program gives its icon.
    HICON Handle() const { return icon_; }

  private:
    HICON icon_ = nullptr;
    bool own_ = false;
};

}  // namespace spanly

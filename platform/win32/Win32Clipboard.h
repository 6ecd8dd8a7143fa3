// The clipboard as UTF-16 text (CF_UNICODETEXT), opened for a window of the program's own.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace spanly {

class Win32Clipboard {
  public:
    explicit Win32Clipboard(HWND owner) : owner_(owner) {}

    // Replaces what the clipboard holds; nothing changes when it cannot be opened.
    void SetText(std::string_view utf8);
    // The clipboard's text, or an empty one when it holds none or cannot be opened.
    std::string Text();

  private:
    HWND owner_;
};

}  // namespace spanly

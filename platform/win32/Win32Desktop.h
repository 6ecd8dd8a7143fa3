// What the Windows desktop does beside the windows: the system's beep, the clipboard as UTF-16
// text (CF_UNICODETEXT), opened for a window of the program's own, and the system's message box.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/DesktopServices.h"
#include "platform/win32/PendingException.h"
#include "platform/win32/Win32Windows.h"

namespace spanly {

class Win32Desktop final : public DesktopServices {
  public:
    // The clipboard is opened for `clipboardOwner`; a box is owned by the system's window of its
    // owner, and an error a window procedure kept while the box ran is thrown once it closes.
    Win32Desktop(HWND clipboardOwner, const Win32Windows& windows, PendingException& pending)
        : clipboardOwner_(clipboardOwner), windows_(windows), pending_(pending) {}

    // DesktopServices.
    void Beep() override;
    // Replaces what the clipboard holds; nothing changes when it cannot be opened.
    void SetClipboardText(std::string_view utf8) override;
    // The clipboard's text, or an empty one when it holds none or cannot be opened.
    std::string ClipboardText() override;
    void ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) override;

  private:
    HWND clipboardOwner_;
    const Win32Windows& windows_;
    PendingException& pending_;
};

}  // namespace spanly

// What the desktop does for a program beside its windows: the beep, the clipboard and the modal
// message box.
#pragma once

#include <string>
#include <string_view>

#include "platform/Message.h"

namespace spanly {

class DesktopServices {
  public:
    virtual ~DesktopServices() = default;

    virtual void Beep() = 0;
    virtual void SetClipboardText(std::string_view utf8) = 0;
    virtual std::string ClipboardText() = 0;

    // The modal box with the error icon and one OK button; returns when it is closed. While it
    // is open, paint and timer messages are still dispatched; input reaches only the box. With
    // no owner it is task-modal.
    virtual void ShowMessageBox(WindowId owner, std::string_view caption,
                                std::string_view text) = 0;
};

}  // namespace spanly

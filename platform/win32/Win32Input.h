// The keyboard and the mouse: the system's key, character, button, move and wheel messages
// into the seam's messages, with the modifiers held at the time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/Message.h"

namespace spanly {

class Win32Input {
  public:
    // The input message of a system message, made from `message` (window and time already set);
    // none for a message that is not input. A character of two UTF-16 units arrives as two
    // messages: the first gives a message of kind None, the second the whole character.
    std::optional<Message> Translate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     Message message);

  private:
    std::uint16_t highSurrogate_ = 0;
};

}  // namespace spanly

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
    // What a button or move message of the mouse gives.
    struct MouseMessage {
        UINT Msg;
        MessageKind Kind;
        MouseButton Button;
        int Clicks;
    };
    // Double clicks come from the window class's CS_DBLCLKS.
    static constexpr MouseMessage kMouseMessages[] = {
        {WM_LBUTTONDOWN, MessageKind::MouseDown, MouseButton::Left, 1},
        {WM_LBUTTONDBLCLK, MessageKind::MouseDown, MouseButton::Left, 2},
        {WM_RBUTTONDOWN, MessageKind::MouseDown, MouseButton::Right, 1},
        {WM_RBUTTONDBLCLK, MessageKind::MouseDown, MouseButton::Right, 2},
        {WM_MBUTTONDOWN, MessageKind::MouseDown, MouseButton::Middle, 1},
        {WM_MBUTTONDBLCLK, MessageKind::MouseDown, MouseButton::Middle, 2},
        {WM_LBUTTONUP, MessageKind::MouseUp, MouseButton::Left, 1},
        {WM_RBUTTONUP, MessageKind::MouseUp, MouseButton::Right, 1},
        {WM_MBUTTONUP, MessageKind::MouseUp, MouseButton::Middle, 1},
        {WM_MOUSEMOVE, MessageKind::MouseMove, MouseButton::None, 1},
    };

    // The input message of a system message, made from `message` (window and time already set);
    // none for a message that is not input. A character of two UTF-16 units arrives as two
    // messages: the first gives a message of kind None, the second the whole character.
    std::optional<Message> Translate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                     Message message);

  private:
    std::uint16_t highSurrogate_ = 0;
};

}  // namespace spanly

#include "platform/win32/Win32Input.h"

#include <windowsx.h>

namespace spanly {
namespace {

unsigned KeyModifiers() {
    unsigned modifiers = kNoModifier;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= kCtrl;
    if (GetKeyState(VK_MENU) < 0) modifiers |= kAlt;
    return modifiers;
}

}  // namespace

std::optional<Message> Win32Input::Translate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                             Message message) {
    for (const MouseMessage& mouse : kMouseMessages) {
        if (mouse.Msg != msg) continue;
        message.Kind = mouse.Kind;
        message.Button = mouse.Button;
        message.Clicks = mouse.Clicks;
        message.Pos = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        message.Modifiers = KeyModifiers();
        return message;
    }
    switch (msg) {
        case WM_MOUSEWHEEL: {
            // The wheel's position is on the screen.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(hwnd, &point);
            message.Kind = MessageKind::MouseWheel;
            message.WheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
            message.Pos = {static_cast<int>(point.x), static_cast<int>(point.y)};
            message.Modifiers = KeyModifiers();
            return message;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            message.Kind = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN ? MessageKind::KeyDown
                                                                     : MessageKind::KeyUp;
            message.KeyCode = static_cast<Key>(wParam);
            message.Modifiers = KeyModifiers();
            return message;
        case WM_CHAR: {
            const auto unit = static_cast<std::uint16_t>(wParam);
            if (unit >= 0xD800 && unit < 0xDC00) {
                highSurrogate_ = unit;
                return message;
            }
            char32_t code = unit;
            if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate_ != 0) {
                code = 0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10) + (unit - 0xDC00);
            }
            highSurrogate_ = 0;
            message.Kind = MessageKind::Char;
            message.Char = code;
            message.Modifiers = KeyModifiers();
            return message;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace spanly

// The messages of the one queue: input, paint, timers, window and session events.
#pragma once

#include <cstdint>

#include "platform/AccessibleRequest.h"
#include "platform/Geometry.h"

namespace spanly {

using WindowId = std::uint32_t;
constexpr WindowId kNoWindow = 0;

// Virtual key codes; the values are the usual ones of the desktop, so any backend maps easily.
enum class Key : std::uint16_t {
    None = 0,
    Back = 8,
    Tab = 9,
    Return = 13,
    Shift = 16,
    Control = 17,
    Menu = 18,  // Alt
    Escape = 27,
    Space = 32,
    Prior = 33,  // Page Up
    Next = 34,   // Page Down
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Digit0 = '0',
    A = 'A',
    C = 'C',
    V = 'V',
    X = 'X',
    Z = 'Z',
    F4 = 115,
};

enum Modifier : unsigned {
    kNoModifier = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4,
};

enum class MouseButton : std::uint8_t { None, Left, Right, Middle };

enum class MessageKind : std::uint8_t {
    None,
    MouseDown,        // Button, Pos (client), Clicks (2 for the second press of a double click)
    MouseUp,          // Button, Pos
    MouseMove,        // Pos
    MouseWheel,       // WheelDelta (kWheelNotch for each notch, positive away from the user), Pos
    KeyDown,          // Key, Modifiers
    KeyUp,            // Key, Modifiers
    Char,             // Char (a Unicode code point; 8 Backspace, 13 Enter, below 32 Ctrl+letter)
    Paint,            // Area: the part of the client area to draw
    Close,            // the user asks to close the window
    Activate,         // the window became the active window
    Deactivate,       // the window stopped being the active window
    CancelMode,       // end any mouse action in progress
    CaptureLost,      // the mouse capture went elsewhere
    Timer,            // TimerId
    SettingsChanged,  // the system's settings changed (to the application window)
    QueryEndSession,  // the session wants to end; the handler's answer says whether it may
    EndSession,       // the session ends now (to the application window)
    Minimize,         // the user minimised the window from its frame
    Restore,          // the user restored the application from the taskbar
    Quit,             // Code: the exit code asked for
    // Request: an assistive client's request for a node of the window's accessibility model;
    // input like a key, so a disabled window does not get it.
    AccessibilityRequest,
    // An assistive client may read the window's tree from now on: what was left out of it
    // while none could is to be filled in.
    AccessibilityStarted,
};

struct Message {
    MessageKind Kind = MessageKind::None;
    WindowId Window = kNoWindow;
    Point Pos;
    MouseButton Button = MouseButton::None;
    int Clicks = 1;
    int WheelDelta = 0;
    Key KeyCode = Key::None;
    unsigned Modifiers = kNoModifier;
    char32_t Char = 0;
    Rect Area;
    std::uint32_t TimerId = 0;
    int Code = 0;
    std::uint32_t Time = 0;  // milliseconds, of the platform's clock
    AccessibleRequest Request;

    // A message of the given kind for a window, every other field at its default.
    static Message For(WindowId window, MessageKind kind) {
        Message message;
        message.Kind = kind;
        message.Window = window;
        return message;
    }
};

// The wheel's delta for one notch.
inline constexpr int kWheelNotch = 120;

inline bool IsMouseMessage(MessageKind kind) {
    return kind == MessageKind::MouseDown || kind == MessageKind::MouseUp ||
           kind == MessageKind::MouseMove || kind == MessageKind::MouseWheel;
}

inline bool IsInputMessage(MessageKind kind) {
    switch (kind) {
        case MessageKind::MouseDown:
        case MessageKind::MouseUp:
        case MessageKind::MouseMove:
        case MessageKind::MouseWheel:
        case MessageKind::KeyDown:
        case MessageKind::KeyUp:
        case MessageKind::Char:
        case MessageKind::AccessibilityRequest:
            return true;
        default:
            return false;
    }
}

}  // namespace spanly

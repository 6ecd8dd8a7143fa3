/*
 * Maps X keysyms onto the program's Key values. Letters and digits map by their ASCII offset, F1
 * to F12 map by their offset from F1, and the remaining keys are matched one by one. Keypad
 * navigation keys give the same Key as the main keys.
 */
#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>

namespace spanly {

Key KeyOfKeysym(unsigned long keysym) {
    // Lower-case letters map to the upper-case key, so 'q' gives Key 'Q', just as Shift+Q does.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<Key>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<Key>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<Key>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F12) {
        // F1 is taken as three places before Key::F4, and F1 to F12 are assumed to be consecutive.
        // For example, XK_F5 is 4 past XK_F1, giving F4 - 3 + 4, one past F4.
        return static_cast<Key>(static_cast<unsigned>(Key::F4) - 3 + (keysym - XK_F1));
    }
    switch (keysym) {
        case XK_BackSpace:
            return Key::Back;
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return Key::Tab;
        case XK_Return:
        case XK_KP_Enter:
            return Key::Return;
        case XK_Escape:
            return Key::Escape;
        case XK_space:
            return Key::Space;
        case XK_Prior:
        case XK_KP_Prior:
            return Key::Prior;
        case XK_Next:
        case XK_KP_Next:
            return Key::Next;
        case XK_End:
        case XK_KP_End:
            return Key::End;
        case XK_Home:
        case XK_KP_Home:
            return Key::Home;
        case XK_Left:
        case XK_KP_Left:
            return Key::Left;
        case XK_Up:
        case XK_KP_Up:
            return Key::Up;
        case XK_Right:
        case XK_KP_Right:
            return Key::Right;
        case XK_Down:
        case XK_KP_Down:
            return Key::Down;
        case XK_Insert:
        case XK_KP_Insert:
            return Key::Insert;
        case XK_Delete:
        case XK_KP_Delete:
            return Key::Delete;
        case XK_Shift_L:
        case XK_Shift_R:
            return Key::Shift;
        case XK_Control_L:
        case XK_Control_R:
            return Key::Control;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
            // Both Alt and Meta map to Menu, matching ModifiersOf, which reads Mod1 as Alt.
            return Key::Menu;
        default:
            return Key{};
    }
}

}  // namespace spanly

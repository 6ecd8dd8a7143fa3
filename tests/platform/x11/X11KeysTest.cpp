// The key table of the X11 backend: each keysym the program acts on gives the seam's key, the
// keypad's give their main keys' (with Num Lock off), and the keysyms at the edges of the ranges
// it maps give none.
#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace spanly {
namespace {

TEST(X11Keys, EachKeysymGivesItsKey) {
    struct Case {
        unsigned long Keysym;
        Key Expected;
    };
    constexpr auto key = [](unsigned code) { return static_cast<Key>(code); };
    const Case cases[] = {
        {XK_a, Key::A},
        {XK_z, Key::Z},
        {XK_A, Key::A},
        {XK_Z, Key::Z},
        {XK_c, Key::C},
        {XK_V, Key::V},
        {XK_0, Key::Digit0},
        {XK_9, key('9')},
        {XK_F1, key(112)},
        {XK_F4, Key::F4},
        {XK_F12, key(123)},
        {XK_BackSpace, Key::Back},
        {XK_Tab, Key::Tab},
        {XK_ISO_Left_Tab, Key::Tab},
        {XK_Return, Key::Return},
        {XK_KP_Enter, Key::Return},
        {XK_Escape, Key::Escape},
        {XK_space, Key::Space},
        {XK_Prior, Key::Prior},
        {XK_KP_Prior, Key::Prior},
        {XK_Next, Key::Next},
        {XK_KP_Next, Key::Next},
        {XK_End, Key::End},
        {XK_KP_End, Key::End},
        {XK_Home, Key::Home},
        {XK_KP_Home, Key::Home},
        {XK_Left, Key::Left},
        {XK_KP_Left, Key::Left},
        {XK_Up, Key::Up},
        {XK_KP_Up, Key::Up},
        {XK_Right, Key::Right},
        {XK_KP_Right, Key::Right},
        {XK_Down, Key::Down},
        {XK_KP_Down, Key::Down},
        {XK_Insert, Key::Insert},
        {XK_KP_Insert, Key::Insert},
        {XK_Delete, Key::Delete},
        {XK_KP_Delete, Key::Delete},
        {XK_Shift_L, Key::Shift},
        {XK_Shift_R, Key::Shift},
        {XK_Control_L, Key::Control},
        {XK_Control_R, Key::Control},
        {XK_Alt_L, Key::Menu},
        {XK_Alt_R, Key::Menu},
        {XK_Meta_L, Key::Menu},
        {XK_Meta_R, Key::Menu},
        // Just outside the ranges of letters, digits and function keys.
        {XK_at, Key::None},
        {XK_bracketleft, Key::None},
        {XK_grave, Key::None},
        {XK_braceleft, Key::None},
        {XK_slash, Key::None},
        {XK_colon, Key::None},
        {XK_KP_Equal, Key::None},
        {XK_F13, Key::None},
        // Keys the program has no use for, and letters of other alphabets: the caller looks the
        // key up again in the layout's first group.
        {XK_Caps_Lock, Key::None},
        {XK_Super_L, Key::None},
        {XK_Cyrillic_a, Key::None},
        {XK_adiaeresis, Key::None},
        {0, Key::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyOfKeysym(c.Keysym), c.Expected) << "keysym 0x" << std::hex << c.Keysym;
    }
}

}  // namespace
}  // namespace spanly

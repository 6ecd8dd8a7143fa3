/*
 * Checks how Win32Input::Translate turns raw window messages into the program's Message. Mouse
 * messages go through the backend's own table, system keys arrive as ordinary keys, and WM_CHAR
 * joins a UTF-16 surrogate pair across two calls. Every result keeps the window and time of the
 * base message it was given.
 */
#include "platform/win32/Win32Input.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

namespace spanly {
namespace {

// Window 42 and time 1234 must come back unchanged on every translated message; Translate only
// fills in the kind and the input fields.
Message Base() {
    Message message = Message::For(42, MessageKind::None);
    message.Time = 1234;
    return message;
}

// Through the backend's own table of the mouse messages: each gives its entry's message at its
// signed position, and every button is pressed, released and double-clicked there.
TEST(Win32InputTest, MouseMessagesGiveTheirKindButtonClicksAndSignedPosition) {
    Win32Input input;
    // Left of and below the client area, where a captured mouse goes.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(-5), 400);
    // Collects each (button, kind, clicks) the table yields, so the loop below can check that
    // every button has a press, a release and a double click.
    std::set<std::tuple<MouseButton, MessageKind, int>> given;
    for (const Win32Input::MouseMessage& mouse : Win32Input::kMouseMessages) {
        SCOPED_TRACE(mouse.Msg);
        const auto message = input.Translate(nullptr, mouse.Msg, 0, at, Base());
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->Kind, mouse.Kind);
        EXPECT_EQ(message->Button, mouse.Button);
        EXPECT_EQ(message->Clicks, mouse.Clicks);
        EXPECT_EQ(message->Pos, (Point{-5, 400}));
        EXPECT_EQ(message->Window, 42u);
        EXPECT_EQ(message->Time, 1234u);
        given.insert({message->Button, message->Kind, message->Clicks});
    }
    using Press = std::pair<MessageKind, int>;
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        for (const Press& press : {Press{MessageKind::MouseDown, 1}, Press{MessageKind::MouseUp, 1},
                                   Press{MessageKind::MouseDown, 2}}) {
            EXPECT_TRUE(given.contains({button, press.first, press.second}))
                << static_cast<int>(button);
        }
    }
    // WM_PAINT is not input, so Translate gives no message at all.
    EXPECT_FALSE(input.Translate(nullptr, WM_PAINT, 0, 0, Base()).has_value());
}

TEST(Win32InputTest, SystemKeysAreKeysAndCharactersJoinTheirSurrogates) {
    Win32Input input;
    // WM_SYSKEYDOWN, sent when Alt is involved, must come out as a plain KeyDown with the same
    // key.
    const auto down = input.Translate(nullptr, WM_SYSKEYDOWN, VK_F4, 0, Base());
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->Kind, MessageKind::KeyDown);
    EXPECT_EQ(down->KeyCode, Key::F4);
    EXPECT_EQ(input.Translate(nullptr, WM_KEYUP, VK_F4, 0, Base())->Kind, MessageKind::KeyUp);

    EXPECT_EQ(input.Translate(nullptr, WM_CHAR, 0x0434, 0, Base())->Char, U'д');
    // The high surrogate is held inside this Win32Input, so both halves must go through the same
    // object. The result is a None message until the low half arrives. Joined:
    // (0xD83D-0xD800)*0x400 + (0xDE00-0xDC00) + 0x10000 = 0x1F600.
    const auto high = input.Translate(nullptr, WM_CHAR, 0xD83D, 0, Base());
    ASSERT_TRUE(high.has_value());
    EXPECT_EQ(high->Kind, MessageKind::None);  // nothing to deliver until the second half
    const auto whole = input.Translate(nullptr, WM_CHAR, 0xDE00, 0, Base());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->Kind, MessageKind::Char);
    EXPECT_EQ(whole->Char, U'\U0001F600');
}

}  // namespace
}  // namespace spanly

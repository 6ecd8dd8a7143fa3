#include "platform/win32/Win32Input.h"

#include <gtest/gtest.h>

namespace spanly {
namespace {

Message Base() {
    Message message = Message::For(42, MessageKind::None);
    message.Time = 1234;
    return message;
}

TEST(Win32InputTest, MouseMessagesGiveTheirKindButtonClicksAndSignedPosition) {
    struct Case {
        UINT Msg;
        MessageKind Kind;
        MouseButton Button;
        int Clicks;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MessageKind::MouseDown, MouseButton::Left, 1},
        {WM_LBUTTONDBLCLK, MessageKind::MouseDown, MouseButton::Left, 2},
        {WM_RBUTTONDBLCLK, MessageKind::MouseDown, MouseButton::Right, 2},
        {WM_MBUTTONDOWN, MessageKind::MouseDown, MouseButton::Middle, 1},
        {WM_LBUTTONUP, MessageKind::MouseUp, MouseButton::Left, 1},
        {WM_RBUTTONUP, MessageKind::MouseUp, MouseButton::Right, 1},
        {WM_MOUSEMOVE, MessageKind::MouseMove, MouseButton::None, 1},
    };
    Win32Input input;
    // Left of and below the client area, where a captured mouse goes.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(-5), 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Msg);
        const auto message = input.Translate(nullptr, c.Msg, 0, at, Base());
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->Kind, c.Kind);
        EXPECT_EQ(message->Button, c.Button);
        EXPECT_EQ(message->Clicks, c.Clicks);
        EXPECT_EQ(message->Pos, (Point{-5, 400}));
        EXPECT_EQ(message->Window, 42u);
        EXPECT_EQ(message->Time, 1234u);
    }
    EXPECT_FALSE(input.Translate(nullptr, WM_PAINT, 0, 0, Base()).has_value());
}

TEST(Win32InputTest, SystemKeysAreKeysAndCharactersJoinTheirSurrogates) {
    Win32Input input;
    const auto down = input.Translate(nullptr, WM_SYSKEYDOWN, VK_F4, 0, Base());
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->Kind, MessageKind::KeyDown);
    EXPECT_EQ(down->KeyCode, Key::F4);
    EXPECT_EQ(input.Translate(nullptr, WM_KEYUP, VK_F4, 0, Base())->Kind, MessageKind::KeyUp);

    EXPECT_EQ(input.Translate(nullptr, WM_CHAR, 0x0434, 0, Base())->Char, U'д');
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

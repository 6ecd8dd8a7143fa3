// The message box of our own, run through the headless platform as the program would run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/appearance/ClassicColors.h"
#include "platform/appearance/ContrastRatio.h"
#include "platform/common/OwnMessageBox.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/platform/Recorder.h"

using namespace spanly;

namespace {

class MessageBoxTest : public ::testing::Test {
  protected:
    // Opens and shows an owner-less main window, "Form1", at (200, 150) with a 300 × 200 client
    // area. It runs the pending messages, then clears the recorder so that the tests count only
    // messages caused by the box.
    MessageBoxTest() {
        WindowParams params;
        params.Caption = "Form1";
        params.Position = {200, 150};
        params.ClientSize = {300, 200};
        main = platform.Windows().OpenWindow(params, &mainRecorder);
        platform.Windows().ShowWindow(main, ShowState::Normal);
        driver.ProcessPending();
        mainRecorder.Messages.clear();
    }

    // The middle of the OK button.
    Point OkButton(WindowId box) const {
        // Takes the button rectangle from OwnMessageBox::OkButton for the box's current client
        // size, so the point follows the box's size.
        const Rect ok = OwnMessageBox::OkButton(platform.Windows().ClientSize(box));
        return {(ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2};
    }

    HeadlessPlatform platform;
    HeadlessDriver driver{platform};
    Recorder mainRecorder;
    WindowId main = kNoWindow;
};

}  // namespace

TEST_F(MessageBoxTest, AutoOkClosesTheBoxAndGivesBackTheWindowsAsTheyWere) {
    // Under the driver's default policy the box is answered without any input. ShowMessageBox
    // returns only once the box has closed, leaving a record in Boxes.
    platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "Invalid argument to date encode.");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const RecordedBox& box = driver.Boxes()[0];
    EXPECT_EQ(box.Caption, "spanly");
    EXPECT_EQ(box.Text, "Invalid argument to date encode.");
    EXPECT_TRUE(box.TaskModal);
    // With no owner the box is task modal and disables every top-level window, which here is only
    // main.
    EXPECT_EQ(box.DisabledWindows, (std::vector<WindowId>{main}));
    EXPECT_NE(box.Window, kNoWindow);
    // The box is gone, the main window enabled and active again.
    EXPECT_EQ(platform.Windows().TopLevelWindows(), (std::vector<WindowId>{main}));
    EXPECT_TRUE(platform.Windows().IsWindowEnabled(main));
    EXPECT_EQ(platform.Windows().ActiveWindow(), main);
    EXPECT_EQ(platform.Desktop().OpenBox(), kNoWindow);
}

TEST_F(MessageBoxTest, AnOwnedBoxDisablesItsOwnerAndSitsOverIt) {
    // The handler runs while the box is open, so these checks see the box in place before it
    // closes.
    driver.SetMessageBoxHandler([&](WindowId box) {
        const WindowInfo info = platform.Windows().Info(box);
        EXPECT_EQ(info.Owner, main);
        EXPECT_EQ(info.Frame, FrameStyle::Dialog);
        EXPECT_EQ(info.Caption, "spanly");
        EXPECT_FALSE(platform.Windows().IsWindowEnabled(main));
        EXPECT_EQ(platform.Windows().ActiveWindow(), box);
        // Centred over the owner's client area.
        const Point ownerMiddle{200 + 3 + 150, 150 + 22 + 100};
        // The owner's middle works out to (200 + 3 + 150, 150 + 22 + 100) = (353, 272). The box's
        // client middle must land within 2 pixels of it, which allows for halving odd sizes.
        EXPECT_NEAR(info.Position.X + info.ClientSize.Width / 2, ownerMiddle.X, 2);
        EXPECT_NEAR(info.Position.Y + info.ClientSize.Height / 2, ownerMiddle.Y, 2);
    });
    platform.Desktop().ShowMessageBox(main, "spanly", "text");
    // An owned box is not task modal, and its owner is enabled again once it returns.
    EXPECT_FALSE(driver.Boxes()[0].TaskModal);
    EXPECT_TRUE(platform.Windows().IsWindowEnabled(main));
}

TEST_F(MessageBoxTest, ManualBoxesCloseOnEscapeEnterSpaceAndAClickOnOk) {
    driver.SetMessageBoxPolicy(MessageBoxPolicy::Manual);
    for (const Key key : {Key::Escape, Key::Return, Key::Space}) {
        int waits = 0;
        // The wait handler runs when the box waits for input. One key press closes it, so each key
        // must cost exactly one wait.
        driver.SetWaitHandler([&] {
            ++waits;
            driver.Press(key);
        });
        platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text");
        EXPECT_EQ(waits, 1) << static_cast<int>(key);
    }

    // A press on OK released outside it does not close; a click does.
    int waits = 0;
    driver.SetWaitHandler([&] {
        const WindowId box = platform.Desktop().OpenBox();
        ++waits;
        // The first wait presses on OK and releases outside it, which must leave the box open and
        // force a second wait. Then the capture must be released and a real click closes the box.
        if (waits == 1) {
            driver.MouseDown(box, OkButton(box));
            driver.MouseMove(box, {2, 2});
            driver.MouseUp(box, {2, 2});
        } else if (waits == 2) {
            EXPECT_EQ(platform.Windows().Capture(), kNoWindow);
            driver.Click(box, OkButton(box));
        }
    });
    platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text");
    EXPECT_EQ(waits, 2);
    // Three boxes from the keys plus the one closed by the click.
    EXPECT_EQ(driver.Boxes().size(), 4u);
}

TEST_F(MessageBoxTest, PaintAndTimersGoOnWhileInputToOtherWindowsIsDropped) {
    driver.SetMessageBoxPolicy(MessageBoxPolicy::Manual);
    // Timer 1 fires every 50 ms. The wait handler presses Escape after the second tick, so the
    // driver's clock ends at 2 × 50 = 100.
    platform.Loop().SetTimer(main, 1, 50);
    driver.SetMessageBoxHandler([&](WindowId) {
        driver.Click(main, {10, 10});
        platform.Drawing().InvalidateRect(main, {0, 0, 10, 10});
    });
    driver.SetWaitHandler([&] {
        if (mainRecorder.Count(MessageKind::Timer) == 2) driver.Press(Key::Escape);
    });
    platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text");
    // The invalidation made while the box was open is painted once. The click on the disabled main
    // window never reaches its recorder.
    EXPECT_EQ(mainRecorder.Count(MessageKind::Paint), 1);
    EXPECT_EQ(mainRecorder.Count(MessageKind::Timer), 2);
    EXPECT_EQ(mainRecorder.Count(MessageKind::MouseDown), 0);
    EXPECT_EQ(mainRecorder.Count(MessageKind::MouseUp), 0);
    EXPECT_EQ(driver.Now(), 100u);
}

TEST_F(MessageBoxTest, AHandlerRunWhileABoxIsOpenCanOpenAnotherOverIt) {
    mainRecorder.OnMessage = [&](const Message& m) {
        if (m.Kind == MessageKind::Close)
            platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "second");
    };
    driver.SetMessageBoxHandler([&](WindowId) {
        // Only the first box posts a Close. Otherwise the second box would post another Close and
        // open a third.
        if (driver.Boxes().size() == 1) {
            platform.Loop().PostToQueue(CloseMessage(main));
        }
    });
    platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "first");
    ASSERT_EQ(driver.Boxes().size(), 2u);
    const RecordedBox& first = driver.Boxes()[0];
    const RecordedBox& second = driver.Boxes()[1];
    EXPECT_EQ(second.Text, "second");
    // The second box disables every top-level window, the first box among them, in the order main
    // then the first box.
    EXPECT_EQ(second.DisabledWindows, (std::vector<WindowId>{main, first.Window}));
    EXPECT_EQ(platform.Windows().TopLevelWindows(), (std::vector<WindowId>{main}));
    EXPECT_TRUE(platform.Windows().IsWindowEnabled(main));
}

TEST_F(MessageBoxTest, AnErrorFromAHandlerLeavesTheBoxAndItsLoop) {
    mainRecorder.OnMessage = [](const Message& m) {
        if (m.Kind == MessageKind::Close) throw std::runtime_error("from a handler");
    };
    // The Close is dispatched by the box's own loop, so the handler's exception is raised inside
    // that loop.
    driver.SetMessageBoxHandler([&](WindowId) { platform.Loop().PostToQueue(CloseMessage(main)); });
    EXPECT_THROW(platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text"),
                 std::runtime_error);
    // After the exception passes through ShowMessageBox, the box window is gone and main is
    // enabled again.
    EXPECT_EQ(platform.Windows().TopLevelWindows(), (std::vector<WindowId>{main}));
    EXPECT_TRUE(platform.Windows().IsWindowEnabled(main));
    EXPECT_EQ(platform.Desktop().OpenBox(), kNoWindow);
}

TEST_F(MessageBoxTest, AQuitMessageClosesTheBoxAndIsPostedAgain) {
    driver.SetMessageBoxPolicy(MessageBoxPolicy::Manual);
    // The quit is posted while the box waits. It must end the box, and it must still be in the
    // queue afterwards so the outer loop can quit too.
    driver.SetMessageBoxHandler([&](WindowId) { platform.Loop().PostQuitMessage(0); });
    platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text");
    Message message;
    // Reads messages until a Quit or an empty queue. The check below tells these two apart.
    while (platform.Loop().PeekNextMessage(message) && message.Kind != MessageKind::Quit) {
    }
    EXPECT_EQ(message.Kind, MessageKind::Quit);
}

// OK's action is described in the program's words where its resources give them.
TEST_F(MessageBoxTest, OksActionIsCloseUnlessTheProgramGivesItsWords) {
    struct Case {
        std::optional<std::string> Resource;
        const char* Description;
    };
    // The nullopt case must come first, because the resource set by the second case stays set on
    // the platform.
    for (const Case& c : {Case{std::nullopt, "Close"}, Case{"Schließen\n", "Schließen"}}) {
        // The trailing newline of "Schließen\n" is not part of the expected description
        // "Schließen".
        if (c.Resource) platform.Facts().SetResource("BoxCloseAction", *c.Resource);
        std::vector<AccessibleAction> actions;
        driver.SetMessageBoxHandler([&](WindowId box) {
            // The box's second accessible child. Its action list is copied out because the box
            // closes before ShowMessageBox returns.
            actions = platform.Accessibility().Root(box)->Child(1)->Actions();
        });
        platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text");
        EXPECT_EQ(actions, (std::vector<AccessibleAction>{{"press", c.Description, "Enter"}}));
    }
}

TEST_F(MessageBoxTest, TheErrorBoxLooksLikeADesktopErrorBox) {
    const std::string path = "ErrorBox.png";
    // The old PNG is removed first, so the exists check below proves that this run wrote the file.
    std::filesystem::remove(path);
    driver.SetMessageBoxHandler([&](WindowId box) {
#ifndef _WIN32
        platform.Drawing().SavePng(box, path);
#endif
        const Size size = platform.Windows().ClientSize(box);
        const Color face = ClassicSystemColor(SysColor::BtnFace);
        EXPECT_EQ(platform.Drawing().PixelAt(box, {1, 1}), face);
        EXPECT_EQ(platform.Drawing().PixelAt(box, {size.Width - 2, size.Height - 2}), face);
        // The icon: red inside its disc, transparent at its corners, a white cross at its centre.
        const Color disc = platform.Drawing().PixelAt(box, {11 + 16, 11 + 6});
        EXPECT_GT(disc.R, 180);
        EXPECT_LT(disc.G, 60);
        EXPECT_EQ(platform.Drawing().PixelAt(box, {11, 11}), face);
        EXPECT_EQ(platform.Drawing().PixelAt(box, {11 + 16, 11 + 16}), kWhite);
        // The button's dark outline.
        const Point ok = OkButton(box);
        EXPECT_EQ(platform.Drawing().PixelAt(box, {ok.X, size.Height - 11 - 1}),
                  ClassicSystemColor(SysColor::DkShadow3D));
        // The text is to the right of the icon, and wide enough for the whole message.
        EXPECT_GT(size.Width, 11 + 32 + 12 + 150);
    });
    platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "Invalid argument to date encode.");
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::exists(path));
#endif
}

// The focus on OK, four pixels inside the button: the dotted frame in the classic look, and
// under high contrast a ring two pixels wide in one colour that stands out from the button's face.
TEST_F(MessageBoxTest, UnderHighContrastOkHasTheFocusRing) {
    struct Case {
        const char* Name;
        ColorScheme Colors;
        bool HighContrast;
    };
    for (const Case& c : {Case{"classic", ColorScheme::Classic, false},
                          Case{"classic under high contrast", ColorScheme::Classic, true},
                          Case{"high-contrast set", ColorScheme::HighContrast, true},
                          Case{"dark set under high contrast", ColorScheme::Dark, true}}) {
        SCOPED_TRACE(c.Name);
        // Both settings persist on the platform, so every case sets both of them.
        platform.Drawing().SetColorScheme(c.Colors);
        platform.Drawing().SetHighContrast(c.HighContrast);
        driver.SetMessageBoxHandler([&](WindowId box) {
            // The focus mark sits 4 pixels inside the button on each side, and the pixel
            // diagonally outside it must still be face.
            const Rect mark =
                OwnMessageBox::OkButton(platform.Windows().ClientSize(box)).Inflate(-4, -4);
            const Color face = platform.Drawing().SystemColor(SysColor::BtnFace);
            const auto at = [&](int x, int y) { return platform.Drawing().PixelAt(box, {x, y}); };
            EXPECT_EQ(at(mark.Left - 1, mark.Top - 1), face);
            if (!c.HighContrast) {
                // In the dotted frame the corner is marked and the next pixel along, and the one
                // inward from it, are not.
                EXPECT_NE(at(mark.Left, mark.Top), face);
                EXPECT_EQ(at(mark.Left + 1, mark.Top), face);
                EXPECT_EQ(at(mark.Left + 1, mark.Top + 1), face);
                return;
            }
            const Color ring = at(mark.Left, mark.Top);
            EXPECT_GE(ContrastRatio(ring, face), kMarkContrast);
            for (int y = mark.Top; y < mark.Bottom; ++y) {
                for (int x = mark.Left; x < mark.Right; ++x) {
                    const bool band = x < mark.Left + 2 || y < mark.Top + 2 ||
                                      x >= mark.Right - 2 || y >= mark.Bottom - 2;
                    if (!band) continue;
                    // ASSERT inside the handler returns only from the lambda, ending this case's
                    // pixel scan at the first wrong pixel.
                    ASSERT_EQ(at(x, y), ring) << x << "," << y;
                }
            }
            EXPECT_EQ(at(mark.Left + 2, mark.Top + 2), face) << "no wider than two pixels";
        });
        platform.Desktop().ShowMessageBox(kNoWindow, "spanly", "text");
    }
}

TEST_F(MessageBoxTest, LinesOfTheTextStackAndWidenTheBoxToTheLongest) {
    Size oneLine;
    Size twoLines;
    driver.SetMessageBoxHandler(
        [&](WindowId box) { oneLine = platform.Windows().ClientSize(box); });
    platform.Desktop().ShowMessageBox(kNoWindow, "Application Error",
                                      "Exception EResNotFound in module");
    driver.SetMessageBoxHandler([&](WindowId box) {
        twoLines = platform.Windows().ClientSize(box);
#ifndef _WIN32
        platform.Drawing().SavePng(box, "FatalErrorBox.png");
#endif
    });
    platform.Desktop().ShowMessageBox(
        kNoWindow, "Application Error",
        "Exception EResNotFound in module spanly at 00012345.\nResource TForm1 not found.");
    // The two-line text's first line is longer, so the box widens to fit the longest line.
    EXPECT_GT(twoLines.Width, oneLine.Width);
    EXPECT_EQ(twoLines.Height, oneLine.Height);  // two lines still fit beside the icon
}

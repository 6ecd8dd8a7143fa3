// The contract of the platform seam, written once against Platform and run on every backend:
// what the toolkit relies on whatever system it runs on. Each backend's test program links this
// file with its own ContractBackend.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PaintScope.h"
#include "tests/platform/Recorder.h"
#include "tests/platform/contract/ContractBackend.h"

namespace spanly {

void ContractBackend::CloseBox() {
    // The box is a window of the program's own, the newest; Enter presses its OK button.
    Platform& platform = Get();
    Message enter = Message::For(platform.Windows().TopLevelWindows().back(), MessageKind::KeyDown);
    enter.KeyCode = Key::Return;
    platform.Loop().PostToQueue(enter);
}

namespace {

constexpr int kPumpInterval = 20;
using Kinds = std::vector<MessageKind>;

class PlatformContract : public ::testing::Test {
  protected:
    PlatformContract()
        : backend_(MakeContractBackend()),
          platform_(backend_->Get()),
          app_(platform_),
          main_(platform_),
          other_(platform_) {}

    void SetUp() override {
        WindowParams params;
        params.Kind = WindowKind::Application;
        params.Caption = "Contract";
        app_.Window = platform_.Windows().OpenWindow(params, &app_);
        ASSERT_NE(app_.Window, kNoWindow);
    }

    void TearDown() override {
        for (const WindowId window : platform_.Windows().TopLevelWindows())
            platform_.Windows().DestroyWindow(window);
        platform_.Windows().DestroyWindow(app_.Window);
    }

    // Opens the window, shows it and runs the loop until it has painted once.
    WindowId Show(Recorder& recorder, WindowKind kind, Point at, Size size,
                  WindowId owner = kNoWindow) {
        WindowParams params;
        params.Kind = kind;
        params.Owner = owner;
        params.Caption = "Contract window";
        params.Position = at;
        params.ClientSize = size;
        recorder.Window = platform_.Windows().OpenWindow(params, &recorder);
        platform_.Windows().ShowWindow(recorder.Window, ShowState::Normal);
        EXPECT_TRUE(RunUntil([&] { return recorder.Got(MessageKind::Paint); }));
        return recorder.Window;
    }
    WindowId ShowMain() { return Show(main_, WindowKind::TopLevel, {238, 157}, {336, 369}); }

    // Takes and dispatches messages until the condition holds, or for about `milliseconds` of
    // the backend's clock, counted by a timer so that a wait always wakes. False when it did not
    // hold. Quit messages are kept in quits_, not dispatched.
    bool RunUntil(const std::function<bool()>& done, int milliseconds = 3000) {
        platform_.Loop().SetTimer(app_.Window, kPumpTimer, kPumpInterval);
        const auto lastResort =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * milliseconds + 5000);
        int ticks = 0;
        bool reached = done();
        while (!reached && ticks * kPumpInterval < milliseconds &&
               std::chrono::steady_clock::now() < lastResort) {
            Message message;
            while (platform_.Loop().PeekNextMessage(message)) {
                if (message.Kind == MessageKind::Timer && message.TimerId == kPumpTimer) ++ticks;
                Take(message);
            }
            reached = done();
            if (!reached) platform_.Loop().WaitMessage();
        }
        platform_.Loop().KillTimer(app_.Window, kPumpTimer);
        return reached;
    }
    void Settle(int milliseconds = 200) {
        RunUntil([] { return false; }, milliseconds);
    }

    // Takes every message there is now, waiting for none.
    void TakeAll() {
        Message message;
        while (platform_.Loop().PeekNextMessage(message)) Take(message);
    }

    void Take(const Message& message) {
        if (message.Kind == MessageKind::Quit) {
            quits_.push_back(message.Code);
        } else {
            platform_.Loop().DispatchToWindow(message);
        }
        taken_.push_back(message);
    }

    // The kinds of the messages taken for the window (Quit messages among them), each at the
    // first time it came, leaving out those of other kinds than `kinds`.
    Kinds FirstTaken(WindowId window, const Kinds& kinds) const {
        Kinds first;
        for (const Message& m : taken_) {
            if ((m.Window != window && m.Kind != MessageKind::Quit) ||
                std::find(kinds.begin(), kinds.end(), m.Kind) == kinds.end() ||
                std::find(first.begin(), first.end(), m.Kind) != first.end()) {
                continue;
            }
            first.push_back(m.Kind);
        }
        return first;
    }

    std::unique_ptr<ContractBackend> backend_;
    Platform& platform_;
    Recorder app_;
    Recorder main_;
    Recorder other_;
    std::vector<Message> taken_;
    std::vector<int> quits_;
};

TEST_F(PlatformContract, PostedInputComesFirstThenQuitThenPaintsThenDueTimers) {
    const WindowId main = ShowMain();
    Settle();
    ASSERT_TRUE(platform_.Loop().SetTimer(main, 1, 10));
    backend_->LetTimePass(60);
    platform_.Drawing().InvalidateRect(main, {0, 0, 5, 5});
    Message typed = Message::For(main, MessageKind::Char);
    typed.Char = U'x';
    platform_.Loop().PostToQueue(typed);
    platform_.Loop().PostToQueue(CloseMessage(main));
    platform_.Loop().PostQuitMessage(3);
    taken_.clear();
    TakeAll();
    platform_.Loop().KillTimer(main, 1);
    EXPECT_EQ(FirstTaken(main, {MessageKind::Char, MessageKind::Close, MessageKind::Quit,
                                MessageKind::Paint, MessageKind::Timer}),
              (Kinds{MessageKind::Char, MessageKind::Close, MessageKind::Quit, MessageKind::Paint,
                     MessageKind::Timer}));
    EXPECT_EQ(quits_, std::vector<int>{3});
}

// A quit asked for inside a nested loop (a box's) ends that loop, and the outer loop gets it too
// with its code; a Quit message posted to the queue is the same request.
TEST_F(PlatformContract, AQuitPostedInsideABoxEndsTheBoxAndReachesTheOuterLoop) {
    const WindowId main = ShowMain();
    int ticks = 0;
    main_.OnMessage = [&](const Message& m) {
        if (m.Kind != MessageKind::Timer) return;
        ++ticks;
        if (ticks == 1) {
            Message quit = Message::For(kNoWindow, MessageKind::Quit);
            quit.Code = 4;
            platform_.Loop().PostToQueue(quit);
        }
        if (ticks == 50) backend_->CloseBox();  // the quit did not end it
    };
    ASSERT_TRUE(platform_.Loop().SetTimer(main, 1, 30));
    platform_.Desktop().ShowMessageBox(main, "Contract", "A quit inside the box");
    EXPECT_GE(ticks, 1);
    EXPECT_LT(ticks, 50);
    platform_.Loop().KillTimer(main, 1);
    EXPECT_TRUE(RunUntil([&] { return !quits_.empty(); }));
    EXPECT_EQ(quits_, std::vector<int>{4});
}

TEST_F(PlatformContract, InputToADisabledWindowIsDroppedAndOtherMessagesArrive) {
    const WindowId main = ShowMain();
    Settle();
    platform_.Windows().EnableWindow(main, false);
    EXPECT_FALSE(platform_.Windows().IsWindowEnabled(main));
    main_.Messages.clear();
    const Kinds input = {MessageKind::MouseDown,  MessageKind::MouseUp, MessageKind::MouseMove,
                         MessageKind::MouseWheel, MessageKind::KeyDown, MessageKind::Char,
                         MessageKind::KeyUp};
    for (const MessageKind kind : input) platform_.Loop().PostToQueue(Message::For(main, kind));
    platform_.Loop().PostToQueue(CloseMessage(main));
    ASSERT_TRUE(RunUntil([&] { return main_.Got(MessageKind::Close); }));
    for (const MessageKind kind : input) {
        EXPECT_FALSE(main_.Got(kind)) << static_cast<int>(kind);
    }

    platform_.Windows().EnableWindow(main, true);
    EXPECT_TRUE(platform_.Windows().IsWindowEnabled(main));
    platform_.Loop().PostToQueue(Message::For(main, MessageKind::KeyDown));
    EXPECT_TRUE(RunUntil([&] { return main_.Got(MessageKind::KeyDown); }));
}

TEST_F(PlatformContract, TheCaptureIsSetMovedWithItsMessageReleasedAndLostWithItsWindow) {
    const WindowId main = ShowMain();
    const WindowId popup = Show(other_, WindowKind::Popup,
                                platform_.Windows().ClientToScreen(main, {8, 45}), {97, 160}, main);
    EXPECT_EQ(platform_.Windows().Capture(), kNoWindow);
    platform_.Windows().SetCapture(main);
    EXPECT_EQ(platform_.Windows().Capture(), main);
    platform_.Windows().SetCapture(popup);
    EXPECT_EQ(platform_.Windows().Capture(), popup);
    ASSERT_TRUE(RunUntil([&] { return main_.Got(MessageKind::CaptureLost); }));
    EXPECT_FALSE(other_.Got(MessageKind::CaptureLost));

    platform_.Windows().ReleaseCapture();
    EXPECT_EQ(platform_.Windows().Capture(), kNoWindow);
    platform_.Windows().SetCapture(popup);
    platform_.Windows().DestroyWindow(popup);
    EXPECT_EQ(platform_.Windows().Capture(), kNoWindow);
}

TEST_F(PlatformContract, TimersTickAtTheirIntervalUntilKilledAndAreRefusedForNoWindow) {
    const WindowId main = ShowMain();
    ASSERT_TRUE(platform_.Loop().SetTimer(main, 5, 50));
    ASSERT_TRUE(RunUntil([&] { return main_.Count(MessageKind::Timer) >= 4; }));
    const std::vector<Message> ticks = main_.Of(MessageKind::Timer);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].TimerId, 5U);
        EXPECT_EQ(ticks[i].Window, main);
        const std::uint32_t gap = ticks[i].Time - ticks[i - 1].Time;
        EXPECT_GE(gap, 40U) << i;
        EXPECT_LT(gap, 1000U) << i;
    }
    platform_.Loop().KillTimer(main, 5);
    main_.Messages.clear();
    Settle();
    EXPECT_FALSE(main_.Got(MessageKind::Timer));

    EXPECT_FALSE(platform_.Loop().SetTimer(12345, 1, 50));
    const WindowId popup = Show(other_, WindowKind::Popup, {0, 0}, {10, 10}, main);
    platform_.Windows().DestroyWindow(popup);
    EXPECT_FALSE(platform_.Loop().SetTimer(popup, 1, 50));
}

TEST_F(PlatformContract, BeginPaintValidatesTheWindow) {
    const WindowId main = ShowMain();
    Settle();
    main_.Messages.clear();
    platform_.Drawing().InvalidateRect(main, {0, 0, 10, 10});
    { const PaintScope paint(platform_.Drawing(), main, {0, 0, 336, 369}); }
    Settle();
    EXPECT_FALSE(main_.Got(MessageKind::Paint));

    platform_.Drawing().InvalidateRect(main, {0, 0, 10, 10});
    ASSERT_TRUE(RunUntil([&] { return main_.Got(MessageKind::Paint); }));
    const Rect area = main_.Of(MessageKind::Paint).front().Area;
    EXPECT_EQ(area.Union({0, 0, 10, 10}), area);
}

// A late paint of a window that is gone, or never was, throws nothing and draws nowhere: not on
// the measuring canvas, nor on a window that paints at the same time.
TEST_F(PlatformContract, APaintOfAGoneWindowDrawsNothingAndThrowsNothing) {
    const WindowId main = ShowMain();
    const WindowId popup = Show(other_, WindowKind::Popup, {400, 300}, {97, 160}, main);
    platform_.Windows().DestroyWindow(popup);
    Canvas& measuring = platform_.Drawing().MeasuringCanvas();
    const Size extent = measuring.TextExtent("Дней", Font{});
    for (const WindowId gone : {popup, WindowId{12345}}) {
        const PaintScope paint(platform_.Drawing(), gone, {0, 0, 97, 160});
        Canvas& canvas = paint.Canvas();
        const PaintScope other(platform_.Drawing(), main, {0, 0, 336, 369});
        EXPECT_NE(&canvas, &measuring);
        EXPECT_NE(&canvas, &other.Canvas());
        canvas.FillRect({0, 0, 97, 160}, kBlack);
        canvas.DrawTextRun({2, 2}, "Дней", Font{}, kBlack);
        EXPECT_EQ(canvas.TextExtent("Дней", Font{}), extent);  // and measures as ever
    }
}

// A second BeginPaint before the window's EndPaint is a programming error; the paint that is
// open goes on, and once it has ended the window paints again.
TEST_F(PlatformContract, ASecondBeginPaintBeforeEndPaintThrows) {
    const WindowId main = ShowMain();
    Settle();
    {
        const PaintScope paint(platform_.Drawing(), main, {0, 0, 336, 369});
        EXPECT_THROW(platform_.Drawing().BeginPaint(main, {0, 0, 10, 10}), std::logic_error);
        paint.Canvas().FillRect({0, 0, 10, 10}, kBlack);
    }
    EXPECT_NO_THROW({ const PaintScope again(platform_.Drawing(), main, {0, 0, 10, 10}); });
}

// While a box is open, paints and timers of the program's other windows still run, and input
// reaches only the box; they take input again once it is closed.
TEST_F(PlatformContract, AModalBoxKeepsPaintsAndTimersAndRefusesInputToTheOtherWindows) {
    const WindowId main = ShowMain();
    Settle();
    main_.Messages.clear();
    bool inBox = false;
    std::optional<bool> enabledInBox;
    bool paintedInBox = false;
    int ticks = 0;
    main_.OnMessage = [&](const Message& m) {
        if (m.Kind == MessageKind::Paint && inBox) paintedInBox = true;
        if (m.Kind != MessageKind::Timer) return;
        ++ticks;
        if (ticks == 1) {
            enabledInBox = platform_.Windows().IsWindowEnabled(main);
            platform_.Loop().PostToQueue(Message::For(main, MessageKind::MouseDown));
            platform_.Loop().PostToQueue(Message::For(main, MessageKind::KeyDown));
            platform_.Drawing().InvalidateRect(main, {0, 0, 336, 369});
        }
        if ((ticks >= 3 && paintedInBox && ticks < 100) || ticks == 100) backend_->CloseBox();
    };
    ASSERT_TRUE(platform_.Loop().SetTimer(main, 1, 30));
    inBox = true;
    platform_.Desktop().ShowMessageBox(main, "Contract", "Paints and timers go on");
    inBox = false;
    platform_.Loop().KillTimer(main, 1);
    EXPECT_GE(ticks, 3);
    EXPECT_LT(ticks, 100);
    EXPECT_TRUE(paintedInBox);
    EXPECT_EQ(enabledInBox, false);
    EXPECT_FALSE(main_.Got(MessageKind::MouseDown));
    EXPECT_FALSE(main_.Got(MessageKind::KeyDown));
    EXPECT_TRUE(platform_.Windows().IsWindowEnabled(main));
}

// The window that stops being active hears it before the one that becomes active.
TEST_F(PlatformContract, ActivationMovesWithItsMessagesDeactivationFirst) {
    const WindowId main = ShowMain();
    ASSERT_TRUE(RunUntil([&] {
        return platform_.Windows().ActiveWindow() == main && main_.Got(MessageKind::Activate);
    }));
    taken_.clear();
    const WindowId second = Show(other_, WindowKind::TopLevel, {500, 200}, {200, 150});
    ASSERT_TRUE(RunUntil([&] {
        return platform_.Windows().ActiveWindow() == second && other_.Got(MessageKind::Activate) &&
               main_.Got(MessageKind::Deactivate);
    }));
    const auto at = [&](WindowId window, MessageKind kind) {
        return std::find_if(taken_.begin(), taken_.end(),
                            [&](const Message& m) { return m.Window == window && m.Kind == kind; });
    };
    EXPECT_LT(at(main, MessageKind::Deactivate), at(second, MessageKind::Activate));

    main_.Messages.clear();
    platform_.Windows().HideWindow(second);
    EXPECT_TRUE(RunUntil([&] {
        return platform_.Windows().ActiveWindow() == main && main_.Got(MessageKind::Activate);
    }));
}

// A popup, as an open drop-down list, shows above its owner and leaves it the activation.
TEST_F(PlatformContract, APopupLeavesTheActivationWithItsOwner) {
    const WindowId main = ShowMain();
    ASSERT_TRUE(RunUntil([&] {
        return platform_.Windows().ActiveWindow() == main && main_.Got(MessageKind::Activate);
    }));
    main_.Messages.clear();
    Show(other_, WindowKind::Popup, platform_.Windows().ClientToScreen(main, {8, 45}), {97, 160},
         main);
    Settle();
    EXPECT_EQ(platform_.Windows().ActiveWindow(), main);
    EXPECT_FALSE(main_.Got(MessageKind::Deactivate));
    EXPECT_FALSE(other_.Got(MessageKind::Activate));
}

TEST_F(PlatformContract, TheClipboardGivesBackTheTextPutThere) {
    for (const std::string text : {"Дней 14 ✓", "36"}) {
        platform_.Desktop().SetClipboardText(text);
        EXPECT_EQ(platform_.Desktop().ClipboardText(), text);
    }
}

TEST_F(PlatformContract, WindowsHaveTheirPlaceClientSizeAndTextAndAreListedOldestFirst) {
    WindowParams params;
    params.Caption = "Дней";
    params.Position = {238, 157};
    params.ClientSize = {336, 369};
    main_.Window = platform_.Windows().OpenWindow(params, &main_);
    const WindowId main = main_.Window;
    EXPECT_FALSE(platform_.Windows().IsWindowVisible(main));
    EXPECT_EQ(platform_.Windows().ClientSize(main), (Size{336, 369}));
    EXPECT_EQ(platform_.Windows().WindowText(main), "Дней");
    platform_.Windows().ShowWindow(main, ShowState::Normal);
    ASSERT_TRUE(RunUntil([&] { return main_.Got(MessageKind::Paint); }));
    EXPECT_TRUE(platform_.Windows().IsWindowVisible(main));
    EXPECT_EQ(platform_.Windows().WindowState(main), ShowState::Normal);
    // The client area lies inside the frame that starts at the outer corner, once the system
    // (on X11 the window manager, in its own time) has framed the window.
    ASSERT_TRUE(RunUntil([&] {
        const Point client = platform_.Windows().ClientToScreen(main, {0, 0});
        return client.X > 238 && client.Y > 157;
    }));
    const Point client = platform_.Windows().ClientToScreen(main, {0, 0});
    EXPECT_LT(client.X, 238 + 20);
    EXPECT_LT(client.Y, 157 + 60);
    EXPECT_EQ(platform_.Windows().ClientToScreen(main, {5, 7}),
              (Point{client.X + 5, client.Y + 7}));

    // A popup's client area is at its position.
    const WindowId popup = Show(other_, WindowKind::Popup, {400, 300}, {97, 160}, main);
    EXPECT_EQ(platform_.Windows().ClientToScreen(popup, {0, 0}), (Point{400, 300}));
    EXPECT_EQ(platform_.Windows().TopLevelWindows(), (std::vector<WindowId>{main, popup}));

    platform_.Windows().SetClientSize(main, {300, 200});
    EXPECT_TRUE(RunUntil([&] { return platform_.Windows().ClientSize(main) == Size{300, 200}; }));
    platform_.Windows().SetWindowCaption(main, "Недель");
    EXPECT_EQ(platform_.Windows().WindowText(main), "Недель");
}

TEST_F(PlatformContract, ASettingsChangeReachesTheApplicationWindowOnly) {
    ShowMain();
    Settle();
    backend_->ChangeSettings();
    EXPECT_TRUE(RunUntil([&] { return app_.Got(MessageKind::SettingsChanged); }));
    Settle();
    EXPECT_FALSE(main_.Got(MessageKind::SettingsChanged));
}

TEST_F(PlatformContract, TheSessionsEndAsksTheApplicationWindowAndEndsOnlyWhenItAgrees) {
    ShowMain();
    for (const bool mayEnd : {false, true}) {
        SCOPED_TRACE(mayEnd ? "may end" : "may not end");
        app_.Messages.clear();
        app_.Answer = mayEnd;
        backend_->EndSession();
        ASSERT_TRUE(RunUntil([&] { return app_.Got(MessageKind::QueryEndSession); }));
        Settle();
        Kinds kinds;
        for (const Message& m : app_.Messages) kinds.push_back(m.Kind);
        EXPECT_EQ(kinds, mayEnd ? (Kinds{MessageKind::QueryEndSession, MessageKind::EndSession})
                                : (Kinds{MessageKind::QueryEndSession}));
        EXPECT_FALSE(main_.Got(MessageKind::QueryEndSession));
    }
}

}  // namespace
}  // namespace spanly

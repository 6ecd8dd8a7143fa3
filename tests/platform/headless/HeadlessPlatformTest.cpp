/*
 * Drives HeadlessPlatform through a HeadlessDriver whose clock moves only when told to, and checks
 * the headless backend's own behaviour: merged paints, capture routing, activation, window states,
 * timers on the driver's clock, waits that stall, the place of Quit in the queue, key translation,
 * facts and resources, installation lifetime and system colours. The fixture opens each window
 * shown and dispatches what its opening queued before clearing the recorder, so a test sees only
 * what it causes. Drain takes messages without dispatching them, while input made by the driver
 * reaches the recorders once ProcessPending runs.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/CalendarRules.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/platform/Recorder.h"

using namespace spanly;

namespace {

class HeadlessTest : public ::testing::Test {
  protected:
    // Opens and shows a window, dispatches the Activate, Paint and the rest its opening queued,
    // then clears the recorder so a test starts from no messages.
    WindowId Open(Recorder& recorder, Point at = {100, 100}, Size size = {200, 100},
                  WindowKind kind = WindowKind::TopLevel) {
        WindowParams params;
        params.Kind = kind;
        params.Caption = "test";
        params.Position = at;
        params.ClientSize = size;
        const WindowId window = platform.Windows().OpenWindow(params, &recorder);
        platform.Windows().ShowWindow(window, ShowState::Normal);
        driver.ProcessPending();
        recorder.Messages.clear();
        return window;
    }

    // The kinds of the messages the queue gives now, without dispatching them.
    std::vector<MessageKind> Drain() {
        std::vector<MessageKind> kinds;
        Message message;
        while (platform.Loop().PeekNextMessage(message)) kinds.push_back(message.Kind);
        return kinds;
    }

    HeadlessPlatform platform;
    HeadlessDriver driver{platform};
};

using Kinds = std::vector<MessageKind>;

}  // namespace

TEST_F(HeadlessTest, InvalidAreasMergeIntoOnePaintInsideTheClientArea) {
    Recorder recorder;
    const WindowId window = Open(recorder);
    platform.Drawing().InvalidateRect(window, {10, 10, 20, 20});
    platform.Drawing().InvalidateRect(window, {150, 50, 400, 70});
    Message message;
    ASSERT_TRUE(platform.Loop().PeekNextMessage(message));
    EXPECT_EQ(message.Kind, MessageKind::Paint);
    // The two areas unite to {10, 10, 400, 70}, and the right edge is then cut to the client width
    // 200.
    EXPECT_EQ(message.Area, (Rect{10, 10, 200, 70}));
    EXPECT_FALSE(platform.Loop().PeekNextMessage(message));

    // Hidden windows get no paint; BeginPaint takes the pending area away.
    platform.Drawing().InvalidateRect(window, {0, 0, 1, 1});
    platform.Windows().HideWindow(window);
    // The hidden window's pending paint is not given, only the Deactivate that hiding causes.
    EXPECT_EQ(Drain(), (Kinds{MessageKind::Deactivate}));
    platform.Windows().ShowWindow(window, ShowState::Normal);
    platform.Drawing().BeginPaint(window, {0, 0, 200, 100}).FillRect({0, 0, 200, 100}, kSilver);
    platform.Drawing().EndPaint(window);
    // Showing again queues Activate but no Paint, since BeginPaint took away the area still
    // pending from before the hide.
    EXPECT_EQ(Drain(), (Kinds{MessageKind::Activate}));
    // The fill covered the whole 200 by 100 client area, so its last pixel is silver.
    EXPECT_EQ(platform.Drawing().PixelAt(window, {199, 99}), kSilver);
}

TEST_F(HeadlessTest, MouseMessagesGoToTheCaptureInItsClientCoordinates) {
    Recorder main;
    Recorder popup;
    const WindowId mainWindow = Open(main, {100, 100});
    const WindowId popupWindow = Open(popup, {300, 200}, {50, 80}, WindowKind::Popup);
    // A top-level window's client origin is its position moved by kFrameOffset.
    EXPECT_EQ(
        platform.Windows().ClientToScreen(mainWindow, {0, 0}),
        (Point{100 + HeadlessWindows::kFrameOffset.X, 100 + HeadlessWindows::kFrameOffset.Y}));

    platform.Windows().SetCapture(popupWindow);
    driver.MouseMove(mainWindow, {10, 10});
    driver.KeyDown(Key::Down);  // keys are not captured
    driver.ProcessPending();
    ASSERT_EQ(popup.Messages.size(), 1u);
    EXPECT_EQ(popup.Messages[0].Kind, MessageKind::MouseMove);
    // The point (10, 10) of main lies on the screen at (100 + 3 + 10, 100 + 22 + 10); the popup's
    // client area starts at its position (300, 200), so the captured move arrives at (-187, -68).
    EXPECT_EQ(popup.Messages[0].Pos, (Point{100 + 3 + 10 - 300, 100 + 22 + 10 - 200}));
    ASSERT_EQ(main.Messages.size(), 1u);
    EXPECT_EQ(main.Messages[0].Kind, MessageKind::KeyDown);

    // Taking the capture away tells the window that had it; released, input goes where it is sent.
    platform.Windows().SetCapture(mainWindow);
    platform.Windows().ReleaseCapture();
    driver.MouseDown(popupWindow, {1, 2});
    driver.ProcessPending();
    // Taking the capture for main told the popup first, so its second message is CaptureLost; with
    // the capture released, the press then goes to the popup at its own client point.
    EXPECT_EQ(popup.Messages[1].Kind, MessageKind::CaptureLost);
    EXPECT_EQ(popup.Messages[2].Pos, (Point{1, 2}));
}

TEST_F(HeadlessTest, ActivationFollowsShowingHidingAndDestroying) {
    Recorder first;
    Recorder second;
    const WindowId a = Open(first);
    EXPECT_EQ(platform.Windows().ActiveWindow(), a);
    const WindowId b = Open(second);
    // Opening b activates it and deactivates a, whose last message says so.
    EXPECT_EQ(first.Messages.back().Kind, MessageKind::Deactivate);
    EXPECT_EQ(platform.Windows().ActiveWindow(), b);

    platform.Windows().HideWindow(b);
    driver.ProcessPending();
    EXPECT_EQ(platform.Windows().ActiveWindow(), a);
    EXPECT_EQ(second.Messages.back().Kind, MessageKind::Deactivate);
    // Hiding the active b gives the activation back to a, each window hearing its own change.
    EXPECT_EQ(first.Messages.back().Kind, MessageKind::Activate);

    platform.Windows().ActivateWindow(b);
    platform.Windows().DestroyWindow(b);
    // Destroying the active window hands the activation back to the one that remains.
    EXPECT_EQ(platform.Windows().ActiveWindow(), a);
    platform.Windows().EnableWindow(a, false);
    platform.Windows().ShowWindow(b, ShowState::Normal);  // gone: nothing happens
    platform.Windows().DestroyWindow(a);
    // With b gone and a destroyed, no window is active.
    EXPECT_EQ(platform.Windows().ActiveWindow(), kNoWindow);
}

TEST_F(HeadlessTest, MaximiseAndMinimiseChangeStateAreaAndActivation) {
    Recorder recorder;
    const WindowId window = Open(recorder, {40, 50}, {300, 200});
    platform.Facts().SetScreenSize({800, 600});
    platform.Windows().ShowWindow(window, ShowState::Maximized);
    EXPECT_EQ(platform.Windows().WindowState(window), ShowState::Maximized);
    // Maximised, the client area spans the 800 by 600 screen but starts 19 down, so its height is
    // 600 - 19 = 581.
    EXPECT_EQ(platform.Windows().ClientSize(window), (Size{800, 600 - 19}));
    EXPECT_EQ(platform.Windows().ClientToScreen(window, {}), (Point{0, 19}));
    platform.Windows().ShowWindow(window, ShowState::Normal);
    // Restoring brings back the position and client size held before maximising.
    EXPECT_EQ(platform.Windows().Info(window).Position, (Point{40, 50}));
    EXPECT_EQ(platform.Windows().ClientSize(window), (Size{300, 200}));

    // Dispatches what the restore queued, so Drain below sees only the minimise's messages.
    driver.ProcessPending();
    platform.Windows().ShowWindow(window, ShowState::Minimized);
    platform.Drawing().InvalidateRect(window, {0, 0, 10, 10});
    EXPECT_EQ(platform.Windows().ActiveWindow(), kNoWindow);
    EXPECT_EQ(Drain(), (Kinds{MessageKind::Deactivate}));  // and no paint while minimised
    platform.Windows().ShowWindow(window, ShowState::Normal);
    // Restoring activates the window and then gives the paint held back while it was minimised.
    EXPECT_EQ(Drain(), (Kinds{MessageKind::Activate, MessageKind::Paint}));
}

TEST_F(HeadlessTest, TimersRepeatAndAHandlerCanChangeTheirInterval) {
    Recorder recorder;
    const WindowId window = Open(recorder);
    std::vector<std::uint64_t> ticks;
    recorder.OnMessage = [&](const Message& m) {
        if (m.Kind != MessageKind::Timer) return;
        // Records the driver's clock at each tick.
        ticks.push_back(driver.Now());
        // The first delay is long, the repeats are fast.
        if (ticks.size() == 1) platform.Loop().SetTimer(window, m.TimerId, 100);
        if (ticks.size() == 4) platform.Loop().KillTimer(window, m.TimerId);
    };
    ASSERT_TRUE(platform.Loop().SetTimer(window, 7, 400));
    driver.AdvanceTime(399);
    EXPECT_TRUE(ticks.empty());
    driver.AdvanceTime(1000);
    // The first tick comes at 400, the handler restarts the timer at 100 from there, giving 500,
    // 600 and 700, and the fourth tick kills it.
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{400, 500, 600, 700}));
    // AdvanceTime adds to the clock: 399 + 1000 = 1399, whether or not timers remain.
    EXPECT_EQ(driver.Now(), 1399u);
    // Killing the timer from its own handler left the list empty.
    EXPECT_EQ(platform.Loop().Queue().Timers().Count(), 0u);
}

TEST_F(HeadlessTest, TimerLimitMakesNewTimersFailButNotRestarts) {
    Recorder recorder;
    const WindowId window = Open(recorder);
    // One place only: a second timer is refused, a restart of the first is not.
    platform.Loop().Queue().Timers().SetLimit(1);
    EXPECT_TRUE(platform.Loop().SetTimer(window, 1, 100));
    EXPECT_FALSE(platform.Loop().SetTimer(window, 2, 100));
    EXPECT_TRUE(platform.Loop().SetTimer(window, 1, 50));
    platform.Loop().KillTimer(window, 1);
    // Killing timer 1 freed the place for timer 2.
    EXPECT_TRUE(platform.Loop().SetTimer(window, 2, 100));
    EXPECT_FALSE(platform.Loop().SetTimer(12345, 3, 100));  // no such window
}

TEST_F(HeadlessTest, WaitingWakesForTimersAsksTheTestAndStallsWithNothingLeft) {
    Recorder recorder;
    const WindowId window = Open(recorder);
    // Nothing is queued, no timer runs and no wait handler is set, so the wait can never end and
    // throws HeadlessStall.
    EXPECT_THROW(platform.Loop().WaitMessage(), HeadlessStall);

    platform.Loop().SetTimer(window, 1, 250);
    platform.Loop().WaitMessage();
    EXPECT_EQ(driver.Now(), 250u);
    // Waiting with a timer set jumps the clock to its deadline at 250, counted as one wake-up.
    EXPECT_EQ(driver.WakeUpCount(), 1);
    platform.Loop().KillTimer(window, 1);

    int asked = 0;
    // The handler is asked when a wait finds nothing; the first time it presses Space, which ends
    // that wait.
    driver.SetWaitHandler([&] {
        if (++asked == 1) driver.Press(Key::Space);
    });
    platform.Loop().WaitMessage();
    EXPECT_EQ(asked, 1);
    driver.ProcessPending();
    EXPECT_EQ(recorder.Count(MessageKind::Char), 1);
    // The second time the handler adds nothing, so the wait stalls.
    EXPECT_THROW(platform.Loop().WaitMessage(), HeadlessStall);
    // Four waits in all, each counted: those at the first stall, the timer, the key and the last
    // stall; only the timer's moved the clock.
    EXPECT_EQ(driver.WaitCount(), 4);
    EXPECT_EQ(driver.WakeUpCount(), 1);
}

TEST_F(HeadlessTest, QuitComesAfterPostedMessagesAndProcessPendingLeavesIt) {
    Recorder recorder;
    const WindowId window = Open(recorder);
    platform.Loop().PostQuitMessage(3);
    platform.Loop().PostToQueue(CloseMessage(window));
    driver.ProcessPending();
    EXPECT_EQ(recorder.Count(MessageKind::Close), 1);
    Message message;
    ASSERT_TRUE(platform.Loop().PeekNextMessage(message));
    // The Quit posted before the Close still comes after it, and ProcessPending leaves it in the
    // queue with its code.
    EXPECT_EQ(message.Kind, MessageKind::Quit);
    EXPECT_EQ(message.Code, 3);
}

// Press gives KeyDown, then Char when the key types something, then KeyUp: Ctrl+C types the
// control character 3, while arrows and Alt combinations type nothing.
TEST_F(HeadlessTest, PressGivesTheCharacterOfARealKeyboard) {
    struct Case {
        Key key;
        unsigned modifiers;
        std::optional<char32_t> typed;
    };
    const Case cases[] = {
        {Key::A, kNoModifier, U'a'},
        {Key::A, kShift, U'A'},
        {Key::C, kCtrl, char32_t{3}},
        {Key::Return, kNoModifier, U'\r'},
        {Key::Back, kNoModifier, U'\b'},
        {Key::Space, kNoModifier, U' '},
        {Key::Escape, kNoModifier, U'\x1B'},
        {static_cast<Key>('5'), kNoModifier, U'5'},
        {Key::Left, kNoModifier, std::nullopt},
        {Key::A, kAlt, std::nullopt},
        {Key::F4, kAlt, std::nullopt},
    };
    Recorder recorder;
    Open(recorder);
    for (const Case& c : cases) {
        recorder.Messages.clear();
        driver.Press(c.key, c.modifiers);
        driver.ProcessPending();
        const int key = static_cast<int>(c.key);
        // Three messages when a character is typed, two otherwise.
        ASSERT_EQ(recorder.Messages.size(), c.typed ? 3u : 2u) << key;
        EXPECT_EQ(recorder.Messages.front().Kind, MessageKind::KeyDown) << key;
        EXPECT_EQ(recorder.Messages.front().Modifiers, c.modifiers) << key;
        EXPECT_EQ(recorder.Messages.back().Kind, MessageKind::KeyUp) << key;
        if (c.typed) {
            EXPECT_EQ(recorder.Messages[1].Char, *c.typed) << key;
        }
    }
}

TEST_F(HeadlessTest, FactsAreSettableAndTodayFollowsTheBackend) {
    EXPECT_EQ(&Platform::Current(), &platform);
    // A new headless platform's local date is 25 January 2000 until a test sets another.
    EXPECT_EQ(platform.Facts().LocalDate(), (YearMonthDay{2000, 1, 25}));
    platform.Facts().SetToday({2024, 2, 29});
    EXPECT_EQ(platform.Facts().LocalDate(), (YearMonthDay{2024, 2, 29}));

    // The resources are the program's: none until it hands them over, then its own, under
    // those a test puts in place.
    EXPECT_FALSE(platform.Facts().FindNamedResource("TFORM1"));
    // The program hands over its resources as a lookup function that answers by name.
    platform.Facts().UseResources([](std::string_view name) -> std::optional<std::string_view> {
        if (name == "TFORM1") return "the program's layout";
        return std::nullopt;
    });
    EXPECT_EQ(platform.Facts().FindNamedResource("TFORM1"), "the program's layout");
    EXPECT_FALSE(platform.Facts().FindNamedResource("NOSUCHRESOURCE"));
    platform.Facts().SetResource("TFORM1", "object Form1");
    EXPECT_EQ(platform.Facts().FindNamedResource("TFORM1"), "object Form1");
    platform.Facts().RemoveResource("TFORM1");
    // After RemoveResource the name is not found at all, the program's own answer included.
    EXPECT_FALSE(platform.Facts().FindNamedResource("TFORM1"));

    platform.Facts().ReloadLocaleSettings();
    // ReloadCount counts the reloads asked for.
    EXPECT_EQ(platform.Facts().ReloadCount(), 1);
    platform.Desktop().SetClipboardText("36");
    EXPECT_EQ(platform.Desktop().ClipboardText(), "36");
    platform.Desktop().Beep();
    // The beep is only counted by the driver.
    EXPECT_EQ(driver.BeepCount(), 1);
}

TEST(HeadlessLifetimeTest, InstallsItselfAndUninstallsOnDestruction) {
    {
        HeadlessPlatform platform;
        // Constructing a HeadlessPlatform installs it as Platform::Current.
        EXPECT_TRUE(Platform::IsInstalled());
    }
    EXPECT_FALSE(Platform::IsInstalled());
}

// Only the installed platform is uninstalled when it goes: one made before it leaves it be.
TEST(HeadlessLifetimeTest, AnOlderPlatformGoingLeavesTheInstalledOne) {
    auto older = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform newer;
    // Destroying the older platform leaves the newer one installed.
    older.reset();
    ASSERT_TRUE(Platform::IsInstalled());
    EXPECT_EQ(&Platform::Current(), &newer);
}

TEST(HeadlessLifetimeTest, OnceItsDriverIsGoneAWaitWithNothingToTakeThrows) {
    HeadlessPlatform platform;
    { const HeadlessDriver driver(platform); }
    platform.Desktop().Beep();  // heard by no one
    // With its driver destroyed the beep goes unheard, and a wait with nothing to take throws
    // std::logic_error.
    EXPECT_THROW(platform.Loop().WaitMessage(), std::logic_error);
}

TEST_F(HeadlessTest, ADesktopColourSetOrHighContrastChangeRepaintsEveryWindowWhole) {
    Recorder first;
    Recorder second;
    const WindowId a = Open(first);
    const WindowId b = Open(second, {400, 100}, {50, 40});
    EXPECT_EQ(platform.Drawing().SystemColor(SysColor::Window), kWhite);
    EXPECT_FALSE(platform.Drawing().HighContrast());

    // Gathers the Paint messages now queued, sorted by window so the comparison does not rest on
    // queue order.
    const auto paints = [&] {
        std::vector<std::pair<WindowId, Rect>> areas;
        Message message;
        while (platform.Loop().PeekNextMessage(message)) {
            if (message.Kind == MessageKind::Paint)
                areas.emplace_back(message.Window, message.Area);
        }
        std::sort(areas.begin(), areas.end(), [](auto& x, auto& y) { return x.first < y.first; });
        return areas;
    };
    // Each change below invalidates both windows' whole client areas.
    const std::vector<std::pair<WindowId, Rect>> both{{a, {0, 0, 200, 100}}, {b, {0, 0, 50, 40}}};
    platform.Drawing().SetSystemColor(SysColor::Window, kBlack);
    EXPECT_EQ(platform.Drawing().SystemColor(SysColor::Window), kBlack);
    EXPECT_EQ(platform.Drawing().SystemColor(SysColor::WindowText),
              kBlack);  // the others stay classic
    EXPECT_EQ(paints(), both);
    platform.Drawing().SetColorScheme(ColorScheme::Dark);
    EXPECT_EQ(platform.Drawing().SystemColor(SysColor::Window),
              SchemeColor(ColorScheme::Dark, SysColor::Window));
    // The dark scheme changes the window text colour too, here to white.
    EXPECT_EQ(platform.Drawing().SystemColor(SysColor::WindowText), kWhite);
    EXPECT_EQ(paints(), both);
    platform.Drawing().SetHighContrast(true);
    EXPECT_TRUE(platform.Drawing().HighContrast());
    EXPECT_EQ(paints(), both);
}

TEST_F(HeadlessTest, EdgesAreDrawnInTheSystemColoursInUse) {
    // A sunken edge's top-left pixel is the button shadow, as the controls beside it see it.
    Recorder recorder;
    const WindowId window = Open(recorder);
    // Paints a sunken outer edge and reads the pixel at its top-left corner.
    const auto corner = [&] {
        platform.Drawing()
            .BeginPaint(window, {0, 0, 20, 20})
            .DrawEdge({0, 0, 20, 20}, Edge::SunkenOuter);
        platform.Drawing().EndPaint(window);
        return platform.Drawing().PixelAt(window, {0, 0});
    };
    // Under the classic colours the button shadow is gray.
    EXPECT_EQ(corner(), kGray);
    platform.Drawing().SetColorScheme(ColorScheme::Dark);
    EXPECT_EQ(corner(), SchemeColor(ColorScheme::Dark, SysColor::BtnShadow));
    platform.Drawing().SetSystemColor(SysColor::BtnShadow, Color{200, 0, 0});
    // A colour set one by one overrides the scheme's, and the edge follows it.
    EXPECT_EQ(corner(), (Color{200, 0, 0}));
}

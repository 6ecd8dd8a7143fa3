// The real program on a virtual display of each test's own, under a window manager, driven as
// a user drives it (xdotool's clicks and keys) and looked at from outside: its frame and
// taskbar facts, what the screen shows, its exit codes and its idle. Every picture of the screen
// must equal, pixel for pixel, the headless run of the same program in the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "ScriptedRun.h"
#include "platform/common/OwnMessageBox.h"
#include "tests/x11e2e/ChildProcess.h"
#include "tests/x11e2e/DisplayProbe.h"
#include "tests/x11e2e/VirtualDisplay.h"

using namespace spanly;
using namespace spanly::test;

namespace {

// Both runs start on this day: a 31st, so that choosing February is refused.
constexpr YearMonthDay kToday{2000, 1, 31};
constexpr Point kOuterPosition{238, 157};
constexpr Size kClientSize{336, 369};
constexpr auto kExitTimeout = std::chrono::seconds(5);

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The picture with an area painted over, to compare what lies outside it.
Pixels Without(Pixels picture, const Rect& area) {
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            picture.Values[static_cast<std::size_t>(y) * picture.Width + x] = 0;
        }
    }
    return picture;
}

Pixels Crop(const Pixels& picture, const Rect& area) {
    Pixels part;
    part.Width = area.Width();
    part.Height = area.Height();
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            part.Values.push_back(picture.Values[static_cast<std::size_t>(y) * picture.Width + x]);
        }
    }
    return part;
}

// Counts of the process, all its threads together: context switches, and nanoseconds on a CPU.
struct Activity {
    long long Switches = 0;
    long long CpuNanoseconds = 0;
};

Activity ActivityOf(pid_t pid) {
    Activity activity;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        for (std::string key; status >> key;) {
            long long value = 0;
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> value;
                activity.Switches += value;
            }
        }
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        schedstat >> onCpu;
        activity.CpuNanoseconds += onCpu;
    }
    return activity;
}

// Each test runs the program on the headless platform first, by a script whose steps take its
// pictures and the places to click, then the real one on the display.
class SpanlyOnX11 : public ScriptedRun {
  protected:
    SpanlyOnX11() {
        platform.Facts().SetToday(kToday);
        driver.SetMessageBoxPolicy(MessageBoxPolicy::Manual);
    }
    // Both runs start on another day.
    void SetToday(YearMonthDay today) {
        today_ = today;
        platform.Facts().SetToday(today);
    }

    // A window's pixels in the headless run, from within a step.
    Pixels Picture(WindowId window) {
        return Pixels::FromSurface(platform.Drawing().Surface(window));
    }

    // A display of the test's own, and the program on it with the main window found.
    void Start(
        VirtualDisplay::Manager manager = VirtualDisplay::Manager::Openbox, int depth = 24,
        VirtualDisplay::DefaultVisual defaultVisual = VirtualDisplay::DefaultVisual::OfTheDepth) {
        Launch(manager, depth, defaultVisual);
        main_ = probe_->WaitForWindow(program_->Pid(), "Spanly");
        if (main_ == 0) {
            throw std::runtime_error("no main window; the program said: " +
                                     program_->ErrorOutput());
        }
    }
    // The display and the program on it, without waiting for any window.
    void Launch(
        VirtualDisplay::Manager manager = VirtualDisplay::Manager::Openbox, int depth = 24,
        VirtualDisplay::DefaultVisual defaultVisual = VirtualDisplay::DefaultVisual::OfTheDepth) {
        display_ = std::make_unique<VirtualDisplay>(manager, depth, defaultVisual);
        probe_ = std::make_unique<DisplayProbe>(display_->Name());
        char today[24];
        std::snprintf(today, sizeof today, "%04d-%02d-%02d", today_.Year, today_.Month, today_.Day);
        ChildProcess::Options options;
        options.Environment = {"DISPLAY=" + display_->Name(), "LC_ALL=C.UTF-8", "XMODIFIERS=",
                               std::string("LD_PRELOAD=") + SPANLY_FIXED_TODAY_LIBRARY,
                               std::string("SPANLY_TEST_TODAY=") + today};
        program_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{SPANLY_PROGRAM}, options);
    }

    // Waits until the screen shows the expected picture in the window, to the precision of the
    // display's channels; when it does not, both pictures are written next to the test for a
    // look.
    void ExpectScreen(XWindow window, Pixels expected, const std::string& state) {
        const std::array<int, 3> bits = probe_->ChannelBits(window);
        expected = expected.ToPrecision(bits);
        Pixels shown;
        if (WaitUntil(
                [&] { return (shown = probe_->Picture(window).ToPrecision(bits)) == expected; })) {
            return;
        }
        std::string name =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            state;
        std::replace(name.begin(), name.end(), ' ', '-');
        std::replace(name.begin(), name.end(), '/', '-');
        shown.SavePng(name + "-screen.png");
        expected.SavePng(name + "-headless.png");
        int count = 0;
        const Rect where = shown.DifferenceWith(expected, &count);
        ADD_FAILURE() << state << ": the screen differs from the headless render in " << count
                      << " pixels within (" << where.Left << ", " << where.Top << ")-("
                      << where.Right << ", " << where.Bottom << "); see " << name << "-*.png";
    }

    // A real click of the pointer at a point of the window's client area.
    void Click(XWindow window, Point client) {
        const Point origin = probe_->ClientOrigin(window);
        Shell("xdotool mousemove " + std::to_string(origin.X + client.X) + " " +
              std::to_string(origin.Y + client.Y) + " click 1");
    }
    void Keys(const std::string& keys) { Shell("xdotool key " + keys); }
    static void Shell(const std::string& command) {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<DisplayProbe> probe_;
    std::unique_ptr<ChildProcess> program_;
    XWindow main_ = 0;
    YearMonthDay today_ = kToday;
};

TEST_F(SpanlyOnX11, OpensActiveAtItsPlaceWithItsTaskbarEntryAndTheHeadlessPixels) {
    Pixels start;
    Then([&] { start = Picture(MainWindow()); });
    ASSERT_EQ(Run(), 0);
    Start();

    EXPECT_EQ(probe_->Text(main_, "WM_NAME"), "Spanly");
    EXPECT_EQ(probe_->Text(main_, "_NET_WM_NAME"), "Spanly");
    EXPECT_EQ(probe_->ClientSize(main_), kClientSize);
    std::vector<long> extents;
    ASSERT_TRUE(WaitUntil([&] { return (extents = probe_->FrameExtents(main_)).size() == 4; }));
    const Point origin = probe_->ClientOrigin(main_);
    EXPECT_EQ(
        (Point{origin.X - static_cast<int>(extents[0]), origin.Y - static_cast<int>(extents[2])}),
        kOuterPosition);
    const std::vector<std::string> actions = probe_->AtomNames(main_, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(Contains(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Contains(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(Contains(actions, "_NET_WM_ACTION_RESIZE"));

    // The taskbar entry: the application's title, from the program file's name, and its icon.
    EXPECT_EQ(probe_->Text(main_, "WM_ICON_NAME"), "spanly");
    EXPECT_EQ(probe_->Text(main_, "_NET_WM_ICON_NAME"), "spanly");
    EXPECT_EQ(probe_->Class(main_), (std::pair<std::string, std::string>{"spanly", "spanly"}));
    const std::vector<long> icon = probe_->Cardinals(main_, "_NET_WM_ICON");
    ASSERT_EQ(icon.size(), 2U + 32 * 32);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);

    // Active at start, with the focus rectangle on the first calendar.
    EXPECT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
    EXPECT_EQ(probe_->KeyboardFocus(), main_);
    ExpectScreen(main_, start, "start");
}

// A display of another depth than 24 bits, or one whose default visual is not TrueColor but which
// offers a TrueColor visual beside it: the window and the error box show the headless render's
// colours, to the precision of the display's pixels.
struct Depth {
    int Bits;
    std::array<int, 3> ChannelBits;  // of red, green and blue
    VirtualDisplay::DefaultVisual DefaultVisual = VirtualDisplay::DefaultVisual::OfTheDepth;
    // openbox draws through no DirectColor visual: there the windows show unmanaged.
    VirtualDisplay::Manager Manager = VirtualDisplay::Manager::Openbox;
};

class SpanlyOnADisplayOfDepth : public SpanlyOnX11, public ::testing::WithParamInterface<Depth> {};

TEST_P(SpanlyOnADisplayOfDepth, ShowsTheWindowAndTheBoxInTheirColours) {
    Pixels start, box;
    Point comboBox1;
    Then([&] {
        start = Picture(MainWindow());
        comboBox1 = Centre(Form1->ComboBox1->BoundsRect());
        driver.Click(MainWindow(), comboBox1);
    });
    Press(Key::Down);
    Press(Key::Return);
    Then([&] {
        ASSERT_NE(platform.Desktop().OpenBox(), kNoWindow);
        box = Picture(platform.Desktop().OpenBox());
    });
    Press(Key::Return);
    ASSERT_EQ(Run(), 0);

    Start(GetParam().Manager, GetParam().Bits, GetParam().DefaultVisual);
    EXPECT_EQ(probe_->ChannelBits(main_), GetParam().ChannelBits);
    ExpectScreen(main_, start, "start");
    Click(main_, comboBox1);
    Keys("Down Return");
    const XWindow boxWindow = probe_->WaitForWindow(program_->Pid(), "spanly");
    ASSERT_NE(boxWindow, 0UL);
    ExpectScreen(boxWindow, box, "error box");
}

INSTANTIATE_TEST_SUITE_P(Of, SpanlyOnADisplayOfDepth,
                         ::testing::Values(Depth{16, {5, 6, 5}}, Depth{30, {10, 10, 10}},
                                           Depth{24,
                                                 {8, 8, 8},
                                                 VirtualDisplay::DefaultVisual::DirectColor,
                                                 VirtualDisplay::Manager::None}),
                         [](const auto& param) {
                             return std::to_string(param.param.Bits) + "Bits" +
                                    (param.param.DefaultVisual ==
                                             VirtualDisplay::DefaultVisual::DirectColor
                                         ? "BesideADirectColorDefault"
                                         : "");
                         });

// A display whose pixels are indices into a palette (8 bits) has no visual the window can draw
// through: the program says so in one line and ends.
TEST_F(SpanlyOnX11, OnAPaletteDisplayItSaysItHasNoColourVisualAndExitsWithOne) {
    Launch(VirtualDisplay::Manager::Openbox, 8);
    EXPECT_EQ(program_->WaitForExit(kExitTimeout), 1);
    EXPECT_EQ(program_->ErrorOutput(),
              "spanly: the X display has no 16-, 24- or 30-bit colour visual\n");
}

TEST_F(SpanlyOnX11, AClickOnTheFifteenthAfterTheFirstsCountsFourteenDaysAndTwoWeeks) {
    Pixels shown[4];
    Point first1, first2, fifteenth2;
    Then([&] {
        shown[0] = Picture(MainWindow());
        first1 = DayCentre(*Form1->Calendar1, 1);
        first2 = DayCentre(*Form1->Calendar2, 1);
        fifteenth2 = DayCentre(*Form1->Calendar2, 15);
    });
    ClickDay(&TForm1::Calendar1, 1);
    Then([&] { shown[1] = Picture(MainWindow()); });
    ClickDay(&TForm1::Calendar2, 1);
    Then([&] { shown[2] = Picture(MainWindow()); });
    ClickDay(&TForm1::Calendar2, 15);
    Then([&] {
        shown[3] = Picture(MainWindow());
        EXPECT_EQ(Form1->Label1->Caption(), "14");
        EXPECT_EQ(Form1->Label4->Caption(), "2");
    });
    ASSERT_EQ(Run(), 0);

    Start();
    ExpectScreen(main_, shown[0], "start");
    Click(main_, first1);
    ExpectScreen(main_, shown[1], "first of the first calendar");
    Click(main_, first2);
    ExpectScreen(main_, shown[2], "first of the second calendar");
    Click(main_, fifteenth2);
    ExpectScreen(main_, shown[3], "fifteenth of the second calendar");
}

TEST_F(SpanlyOnX11, FebruaryOnTheThirtyFirstOpensTheErrorBoxThatHoldsTheWindowUntilEnter) {
    Pixels start, box, after;
    std::string caption;
    Point comboBox1, comboBox2, third2;
    Then([&] {
        start = Picture(MainWindow());
        comboBox1 = Centre(Form1->ComboBox1->BoundsRect());
        comboBox2 = Centre(Form1->ComboBox2->BoundsRect());
        third2 = DayCentre(*Form1->Calendar2, 3);
        driver.Click(MainWindow(), comboBox1);
    });
    Press(Key::Down);
    Press(Key::Return);
    Then([&] {
        ASSERT_NE(platform.Desktop().OpenBox(), kNoWindow);
        box = Picture(platform.Desktop().OpenBox());
        caption = driver.Boxes().back().Caption;
    });
    Press(Key::Return);
    Then([&] { after = Picture(MainWindow()); });
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(caption, "spanly");

    Start();
    ExpectScreen(main_, start, "start");
    // The list opens under the click; the keys pick the next month, which the 31st refuses.
    Click(main_, comboBox1);
    Keys("Down Return");
    const XWindow boxWindow = probe_->WaitForWindow(program_->Pid(), "spanly");
    ASSERT_NE(boxWindow, 0UL);
    EXPECT_EQ(probe_->Text(boxWindow, "_NET_WM_NAME"), "spanly");
    ExpectScreen(boxWindow, box, "error box");
    EXPECT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == boxWindow; }));

    // Clicks on the main window, away from the box, do nothing: had they moved the second
    // calendar or opened its list, the window would show it once the box is gone.
    const Point boxOrigin = probe_->ClientOrigin(boxWindow);
    const Rect boxArea =
        Rect::FromBounds(boxOrigin.X, boxOrigin.Y, probe_->ClientSize(boxWindow).Width,
                         probe_->ClientSize(boxWindow).Height)
            .Inflate(30, 30);
    const Point mainOrigin = probe_->ClientOrigin(main_);
    for (const Point target : {third2, comboBox2}) {
        ASSERT_FALSE(boxArea.Contains({mainOrigin.X + target.X, mainOrigin.Y + target.Y}));
        Click(main_, target);
    }
    EXPECT_NE(probe_->FindWindow(program_->Pid(), "spanly"), 0UL);

    Keys("Return");
    EXPECT_TRUE(WaitUntil([&] { return probe_->FindWindow(program_->Pid(), "spanly") == 0; }));
    ExpectScreen(main_, after, "after the box");
    EXPECT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
}

// The main window taken from under the error box: clicked, or given the focus as a window
// manager gives it that does not keep a box above the window it is transient for. The box comes
// back active with the keyboard, so that Enter closes it.
enum class TakenBy { Click, Focus };

class SpanlyUnderTheBox : public SpanlyOnX11, public ::testing::WithParamInterface<TakenBy> {};

TEST_P(SpanlyUnderTheBox, TheBoxComesBackActiveAndEnterClosesIt) {
    Pixels after;
    Point comboBox1, third2;
    Then([&] {
        comboBox1 = Centre(Form1->ComboBox1->BoundsRect());
        third2 = DayCentre(*Form1->Calendar2, 3);
        driver.Click(MainWindow(), comboBox1);
    });
    Press(Key::Down);
    Press(Key::Return);
    Then([&] { ASSERT_NE(platform.Desktop().OpenBox(), kNoWindow); });
    Press(Key::Return);
    Then([&] { after = Picture(MainWindow()); });
    ASSERT_EQ(Run(), 0);

    Start();
    ASSERT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
    Click(main_, comboBox1);
    Keys("Down Return");
    const XWindow boxWindow = probe_->WaitForWindow(program_->Pid(), "spanly");
    ASSERT_NE(boxWindow, 0UL);
    // Transient for the window it disables, which a window manager keeps it above.
    EXPECT_EQ(probe_->TransientFor(boxWindow), main_);
    ASSERT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == boxWindow; }));

    if (GetParam() == TakenBy::Click) {
        Click(main_, third2);
    } else {
        // Done once xdotool has ended: it waits for the server before it closes its connection.
        Shell("xdotool windowfocus " + std::to_string(main_));
    }
    EXPECT_TRUE(WaitUntil([&] {
        return probe_->ActiveWindow() == boxWindow && probe_->KeyboardFocus() == boxWindow;
    }));
    Keys("Return");
    EXPECT_TRUE(WaitUntil([&] { return probe_->FindWindow(program_->Pid(), "spanly") == 0; }));
    ExpectScreen(main_, after, "after the box");
    EXPECT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
}

INSTANTIATE_TEST_SUITE_P(By, SpanlyUnderTheBox, ::testing::Values(TakenBy::Click, TakenBy::Focus),
                         [](const auto& param) {
                             return param.param == TakenBy::Click ? "Click" : "Focus";
                         });

// With no window manager to keep the box above or to activate it (sway marks the box urgent and
// no more): the main window raised over the box and pressed brings the box back to the front;
// the keyboard given to the main window passes on to the box, where Enter closes it, and back to
// the main window as the box goes.
TEST_F(SpanlyOnX11, WithoutAWindowManagerTheBoxComesBackToTheFrontWithTheKeyboard) {
    Point comboBox1, third2;
    Then([&] {
        comboBox1 = Centre(Form1->ComboBox1->BoundsRect());
        third2 = DayCentre(*Form1->Calendar2, 3);
    });
    ASSERT_EQ(Run(), 0);

    Start(VirtualDisplay::Manager::None);
    ASSERT_TRUE(WaitUntil([&] { return probe_->KeyboardFocus() == main_; }));
    Click(main_, comboBox1);
    Keys("Down Return");
    const XWindow boxWindow = probe_->WaitForWindow(program_->Pid(), "spanly");
    ASSERT_NE(boxWindow, 0UL);
    ASSERT_TRUE(WaitUntil([&] { return probe_->KeyboardFocus() == boxWindow; }));
    Shell("xdotool windowraise " + std::to_string(main_));
    ASSERT_TRUE(WaitUntil([&] { return probe_->IsAbove(main_, boxWindow); }));

    Click(main_, third2);
    EXPECT_TRUE(WaitUntil([&] { return probe_->IsAbove(boxWindow, main_); }));
    Shell("xdotool windowfocus " + std::to_string(main_));
    EXPECT_TRUE(WaitUntil([&] { return probe_->KeyboardFocus() == boxWindow; }));
    Keys("Return");
    EXPECT_TRUE(WaitUntil([&] { return probe_->FindWindow(program_->Pid(), "spanly") == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return probe_->KeyboardFocus() == main_; }));
}

// On the 29th of February 2000 a click on a year's up button steps on the release to 2001, which
// the calendar refuses. The box must find the pointer free: for its own OK button, and for every
// other program on the desktop.
TEST_F(SpanlyOnX11, ARefusedStepOnReleaseLeavesThePointerFreeForTheBoxAndOtherPrograms) {
    SetToday({2000, 2, 29});
    Point upButton;
    Then([&] { upButton = StepButtonCentre(*Form1->SpinEdit1, true); });
    ASSERT_EQ(Run(), 0);

    Start();
    ASSERT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
    ASSERT_TRUE(probe_->CanGrabPointer());
    Click(main_, upButton);
    const XWindow boxWindow = probe_->WaitForWindow(program_->Pid(), "spanly");
    ASSERT_NE(boxWindow, 0UL);
    EXPECT_TRUE(WaitUntil([&] { return probe_->CanGrabPointer(); }, std::chrono::seconds(1)))
        << "a pointer grab outlived the step that failed";
    const Rect ok = OwnMessageBox::OkButton(probe_->ClientSize(boxWindow));
    Click(boxWindow, Centre(ok));
    EXPECT_TRUE(WaitUntil([&] { return probe_->FindWindow(program_->Pid(), "spanly") == 0; }))
        << "a click on OK did not close the box";
    EXPECT_TRUE(probe_->CanGrabPointer());
    EXPECT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
}

// On the 29th of February 2504 the start-up box opens before the main window; the session's end
// (SIGTERM) then unwinds the box and the window's creation before the end steps run.
TEST_F(SpanlyOnX11, TheSessionEndingUnderTheStartUpBoxEndsWithExitCodeZero) {
    SetToday({2504, 2, 29});
    Launch();
    ASSERT_NE(probe_->WaitForWindow(program_->Pid(), "spanly"), 0UL)
        << "no start-up box; the program said: " << program_->ErrorOutput();
    program_->Signal(SIGTERM);
    EXPECT_EQ(program_->WaitForExit(kExitTimeout), 0);
    EXPECT_EQ(program_->ErrorOutput(), "");
}

TEST_F(SpanlyOnX11, TabMovesTheFocusRectangleFromTheFirstCalendarToTheSecond) {
    Pixels before, after;
    Rect calendar1, calendar2;
    Then([&] {
        before = Picture(MainWindow());
        calendar1 = Form1->Calendar1->BoundsRect();
        calendar2 = Form1->Calendar2->BoundsRect();
    });
    Press(Key::Tab);
    Then([&] { after = Picture(MainWindow()); });
    ASSERT_EQ(Run(), 0);
    // Only the two calendars change: one loses the rectangle, the other gains it.
    EXPECT_NE(Crop(before, calendar1), Crop(after, calendar1));
    EXPECT_NE(Crop(before, calendar2), Crop(after, calendar2));
    EXPECT_EQ(Without(Without(before, calendar1), calendar2),
              Without(Without(after, calendar1), calendar2));

    Start();
    ExpectScreen(main_, before, "before Tab");
    Keys("Tab");
    ExpectScreen(main_, after, "after Tab");
}

// Closing by the window manager's key binding or by the Close of the taskbar entry: both come
// to the program as the window manager's WM_DELETE_WINDOW.
enum class CloseBy { AltF4, TaskbarEntry };

class SpanlyClosing : public SpanlyOnX11, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(SpanlyClosing, EndsTheProcessWithExitCodeZero) {
    Start();
    ASSERT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
    if (GetParam() == CloseBy::AltF4) {
        Keys("alt+F4");
    } else {
        probe_->AskToClose(main_);
    }
    EXPECT_EQ(program_->WaitForExit(kExitTimeout), 0);
    EXPECT_EQ(program_->ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(By, SpanlyClosing,
                         ::testing::Values(CloseBy::AltF4, CloseBy::TaskbarEntry),
                         [](const auto& param) {
                             return param.param == CloseBy::AltF4 ? "AltF4" : "TaskbarEntry";
                         });

TEST_F(SpanlyOnX11, IdleMakesNoWakeUps) {
    Pixels start;
    Then([&] { start = Picture(MainWindow()); });
    ASSERT_EQ(Run(), 0);
    Start();
    ExpectScreen(main_, start, "start");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the window manager's last word

    const Activity before = ActivityOf(program_->Pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Activity after = ActivityOf(program_->Pid());
    EXPECT_EQ(after.Switches - before.Switches, 0);
    EXPECT_EQ(after.CpuNanoseconds - before.CpuNanoseconds, 0);
    std::printf("3 s of idle: %lld context switches, %lld ns on a CPU\n",
                after.Switches - before.Switches, after.CpuNanoseconds - before.CpuNanoseconds);
}

// The connection lost: the program's own (xkill) or the whole server's.
enum class Loss { ClientKilled, ServerKilled };

class SpanlyLosingTheDisplay : public SpanlyOnX11, public ::testing::WithParamInterface<Loss> {};

TEST_P(SpanlyLosingTheDisplay, EndsWithExitCodeOneAndAOneLineMessage) {
    Start();
    ASSERT_TRUE(WaitUntil([&] { return probe_->ActiveWindow() == main_; }));
    if (GetParam() == Loss::ClientKilled) {
        probe_->KillClient(main_);
    } else {
        probe_.reset();  // the tests' own connection goes first
        display_->KillServer();
    }
    EXPECT_EQ(program_->WaitForExit(kExitTimeout), 1);
    EXPECT_EQ(program_->ErrorOutput(), "spanly: lost the connection to the X display\n");
}

INSTANTIATE_TEST_SUITE_P(By, SpanlyLosingTheDisplay,
                         ::testing::Values(Loss::ClientKilled, Loss::ServerKilled),
                         [](const auto& param) {
                             return param.param == Loss::ClientKilled ? "ClientKilled"
                                                                      : "ServerKilled";
                         });

// Short of file descriptors at start-up: whichever the program cannot get (the display's
// connection, the pipes it uses), it names it in one line and ends with exit code 1, never by a
// signal.
TEST_F(SpanlyOnX11, ShortOfFileDescriptorsItSaysWhyInOneLineAndExitsWithOne) {
    display_ = std::make_unique<VirtualDisplay>();
    for (const int limit : {4, 5, 6}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        ChildProcess::Options options;
        options.Environment = {"DISPLAY=" + display_->Name(), "LC_ALL=C.UTF-8"};
        // Only the standard three are open: none the test itself inherited takes a place.
        const std::string command = "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n " +
                                    std::to_string(limit) + " && exec \"$0\"";
        ChildProcess program({"/bin/sh", "-c", command, SPANLY_PROGRAM}, options);
        EXPECT_EQ(program.WaitForExit(kExitTimeout), 1);
        const std::string said = program.ErrorOutput();
        EXPECT_TRUE(said.starts_with("spanly: ")) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("(Too many open files)"), std::string::npos) << said;
    }
}

// Without a window manager nobody gives the window the focus: it takes it itself. A window
// manager that starts later and frames the window takes the focus away at its start; asked
// again, it gives it back.
TEST_F(SpanlyOnX11, ActiveWithoutAWindowManagerAndAgainWhenOneArrives) {
    Pixels start;
    Then([&] { start = Picture(MainWindow()); });
    ASSERT_EQ(Run(), 0);
    Start(VirtualDisplay::Manager::None);
    EXPECT_TRUE(WaitUntil([&] { return probe_->KeyboardFocus() == main_; }));
    ExpectScreen(main_, start, "without a window manager");

    display_->StartWindowManager();
    EXPECT_TRUE(WaitUntil([&] {
        return probe_->FrameExtents(main_).size() == 4 && probe_->ActiveWindow() == main_ &&
               probe_->KeyboardFocus() == main_;
    }));
    ExpectScreen(main_, start, "framed by the window manager");
}

}  // namespace

/*
 * Runs the application object over the headless platform: the title it takes from the program
 * file's path, the full stop its error box adds, and whole runs of the program that check showing,
 * minimising and restoring, the session's end, a settings change, the icon, and how each kind of
 * failure is shown and ends. ProgramTest puts the layout of TTestForm among the platform's
 * resources. Run hands its script to the driver's wait handler, which runs one step each time the
 * program waits idle and closes the main window after the last step, so Run returns the program's
 * exit code.
 */
#include "app/TApplication.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <regex>
#include <stdexcept>

#include "app/Program.h"
#include "core/EAbort.h"
#include "core/EConvertError.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/EmbeddedResources.h"
#include "toolkit/TControl.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/layout/LayoutLoader.h"

using namespace spanly;

namespace {

// The main window's layout, stored by the fixture under the resource name TTESTFORM; its OnCreate
// names FormCreate, which TTestForm binds to CreateHandler, and its Left and Top are what a Normal
// start is expected to keep.
constexpr const char* kLayout = R"([TestForm: TTestForm]
Left = 100
Top = 50
Caption = "Test"
ClientWidth = 200
ClientHeight = 100
BorderStyle = bsSingle
BorderIcons = biSystemMenu biMinimize
OnCreate = FormCreate
[Label1: TLabel]
Left = 8
Top = 8
Caption = "0"
)";

// A control that counts the clicks it gets and can be told to fail on one.
class TProbe : public TControl {
  public:
    using TControl::TControl;
    int Presses = 0;
    std::function<void()> OnPress;
    // The press is counted before OnPress runs, so a press whose handler throws still counts; the
    // test of the open box expects exactly that one.
    void MouseDown(MouseButton, unsigned, Point, int) override {
        ++Presses;
        if (OnPress) OnPress();
    }
};

class TTestForm : public TForm {
  public:
    // Fields and handlers are bound before LoadLayout, which resolves the layout's Label1 and
    // FormCreate names through these bindings.
    explicit TTestForm(TComponent* owner) : TForm(owner) {
        LayoutBindings bindings;
        bindings.Field("Label1", Label1);
        bindings.Handler("FormCreate", [this](TComponent*) {
            if (CreateHandler) CreateHandler(*this);
        });
        LoadLayout(*this, "TTestForm", bindings);
        // The probe is added after the layout, at 0,40 and 200 by 60, so the point 10,50 that
        // PressProbe uses falls inside it.
        Probe = new TProbe(this);
        Probe->SetParent(this);
        Probe->SetBounds(0, 40, 200, 60);
    }
    TLabel* Label1 = nullptr;
    TProbe* Probe = nullptr;
    // Static because the form is created inside RunProgram, before a test could reach it;
    // ProgramTest's destructor clears it so that a handler does not carry over to the next test.
    static inline std::function<void(TTestForm&)> CreateHandler;
};

// Given to CreateMainWindow in Run; the script steps and the helpers reach the running main window
// through it.
TTestForm* TestForm = nullptr;

// Runs the whole program on the headless platform; each time the program waits with nothing to
// do, the next step of the script runs, and after the last one the main window is closed.
class ProgramTest : public ::testing::Test {
  protected:
    // Each fixture has its own platform, so a test that removes or replaces this resource changes
    // it for that test only.
    ProgramTest() { platform.Facts().SetResource("TTESTFORM", kLayout); }
    ~ProgramTest() override { TTestForm::CreateHandler = nullptr; }

    int Run(std::deque<std::function<void()>> script) {
        // The script is copied into the mutable lambda, which pops one step per wait, so every
        // step runs once and in order.
        driver.SetWaitHandler([this, script]() mutable {
            if (script.empty()) {
                // With the script done, only Close is posted, so the program ends instead of
                // waiting for a further step.
                platform.Loop().PostToQueue(Message::For(TestForm->Handle(), MessageKind::Close));
                return;
            }
            auto step = std::move(script.front());
            script.pop_front();
            step();
            // Something to handle, so that the program waits again for the next step.
            platform.Loop().PostToQueue(Message::For(TestForm->Handle(), MessageKind::None));
        });
        // The start callback only creates the main window; RunProgram runs the message loop and
        // returns the exit code that the tests compare.
        return RunProgram(platform, [](TApplication& app) { app.CreateMainWindow(TestForm); });
    }
    WindowInfo MainInfo() { return platform.Windows().Info(TestForm->Handle()); }
    // Asks the application hooks installed by the running program, so the tests call it only from
    // script steps.
    static WindowId ApplicationWindow() {
        return ApplicationHooks::Installed()->ApplicationWindow();
    }
    // Posts a press on the probe control of the main window.
    void PressProbe() { driver.MouseDown(TestForm->Handle(), {10, 50}); }

    // The driver is declared after the platform, so it is built over a complete platform and
    // destroyed before it.
    HeadlessPlatform platform{FindEmbeddedResource};
    HeadlessDriver driver{platform};
};

}  // namespace

// The title is the name after the last separator, up to its first full stop, and a name in
// capitals only is recased: CALENDAR gives Calendar, while dates and spanly stay as they are, and
// .hidden gives an empty title.
TEST(ApplicationTitle, IsTheProgramFileNameUpToItsFirstFullStop) {
    HeadlessPlatform platform;
    const auto repeated = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    struct Case {
        std::string path;
        const char* title;
    };
    // At the limit, 1 + 250 + 1 = 252 units come before CALENDAR, leaving 3 of the 255 for CAL,
    // recased to Cal; 150 Cyrillic letters leave 103, room for the whole name; 126 characters of
    // two units each leave one, for C.
    const Case cases[] = {
        {"C:\\Tools\\CALENDAR.V2.EXE", "Calendar"},
        {"dates.exe", "dates"},
        {"/usr/local/bin/spanly", "spanly"},
        {"/opt/SPANLY", "Spanly"},
        {"/opt/ДАТЫ.bin", "Даты"},
        {"/opt/даты", "даты"},
        {"/opt/.hidden", ""},
        // Only the first 255 characters of the path are read, counted as the system's wide
        // text counts them: a Cyrillic letter is one, a character above U+FFFF two.
        {"/" + repeated("d", 250) + "/CALENDAR.EXE", "Cal"},
        {"/" + repeated("д", 150) + "/CALENDAR.EXE", "Calendar"},
        {"/" + repeated("Д", 250) + "/CALENDAR.EXE", "Cal"},
        {"/" + repeated("\U0001D521", 126) + "/CALENDAR.EXE", "C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TApplication::TitleFromPath(c.path), c.title) << c.path;
    }
    // The application reads the program file name from the platform when constructed and gives its
    // title to the application window's text.
    platform.Facts().SetProgramFileName("C:\\Tools\\CALENDAR.V2.EXE");
    TApplication application(platform);
    EXPECT_EQ(application.Title(), "Calendar");
    EXPECT_EQ(platform.Windows().WindowText(application.ApplicationWindow()), "Calendar");
}

// The full stop is added only after a last character whose code lies above the full stop's: '?',
// '7', 'b' and Cyrillic letters get one, while '!', ')', a blank, '-' and '.' itself do not; empty
// text stays empty.
TEST(ApplicationErrors, TheErrorBoxAddsAFullStopAfterACharacterAboveIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid argument to date encode", "Invalid argument to date encode."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"Why?", "Why?."},
        {"Code 7", "Code 7."},
        {"a/b", "a/b."},
        {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a dash-", "Ends in a dash-"},
        {"Ошибка", "Ошибка."},
        {"", ""},
    };
    for (const auto& [message, text] : cases) {
        EXPECT_EQ(TApplication::ErrorBoxText(message), text) << message;
    }
}

// One step checks that the main window is shown and active; the Close posted after it must end the
// run with exit code 0 and no box.
TEST_F(ProgramTest, ClosingTheMainWindowEndsWithExitCodeZero) {
    bool shown = false;
    EXPECT_EQ(Run({[&] {
                  shown = MainInfo().Visible;
                  EXPECT_EQ(platform.Windows().ActiveWindow(), TestForm->Handle());
              }}),
              0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(driver.Boxes().empty());
    // The end steps hid and destroyed every window.
    EXPECT_TRUE(platform.Windows().All().empty());
}

TEST_F(ProgramTest, TheStartupShowStateMaximisesTheMainWindowOrLeavesItNormal) {
    // Each case is a whole run of its own over the same fixture; the state is cast to int only to
    // name the case in a failure.
    for (const ShowState expected : {ShowState::Maximized, ShowState::Normal}) {
        const int showState = static_cast<int>(expected);
        platform.Facts().SetStartupShowState(expected);
        WindowInfo info;
        Run({[&] { info = MainInfo(); }});
        EXPECT_TRUE(info.Visible) << showState;
        EXPECT_EQ(info.State, expected) << showState;
        if (expected == ShowState::Normal) {
            EXPECT_EQ(info.Position, (Point{100, 50}));
        }
    }
}

TEST_F(ProgramTest, AMinimisedStartIsATaskbarButtonAndRestoresNormal) {
    platform.Facts().SetStartupShowState(ShowState::Minimized);
    WindowInfo main, application, restored, applicationRestored;
    Run({[&] {
             main = MainInfo();
             application = platform.Windows().Info(ApplicationWindow());
             // Posted from the first step, the Restore is handled before the program waits again,
             // so the second step sees its result.
             platform.Loop().PostToQueue(Message::For(ApplicationWindow(), MessageKind::Restore));
         },
         [&] {
             restored = MainInfo();
             applicationRestored = platform.Windows().Info(ApplicationWindow());
         }});
    // The minimised application window is the taskbar button; the main window is not shown.
    EXPECT_TRUE(application.Visible);
    EXPECT_EQ(application.State, ShowState::Minimized);
    EXPECT_FALSE(main.Visible);
    EXPECT_TRUE(applicationRestored.Visible);
    EXPECT_EQ(applicationRestored.State, ShowState::Normal);
    EXPECT_TRUE(restored.Visible);
    EXPECT_EQ(restored.State, ShowState::Normal);
}

// Without the layout the main window is never made, so the failure reaches the last-resort box,
// TestForm stays null and the exit code is 1. The module part may hold no blank or slash, so the
// path set here cannot appear in full, and the message names the form class as LoadLayout was
// given it, not the upper-case resource key.
TEST_F(ProgramTest, AMissingLayoutGivesTheLastResortBoxAndExitCodeOne) {
    platform.Facts().RemoveResource("TTESTFORM");
    platform.Facts().SetProgramFileName("/opt/tools/spanly");
    EXPECT_EQ(Run({}), 1);
    EXPECT_EQ(TestForm, nullptr);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const RecordedBox& box = driver.Boxes()[0];
    EXPECT_EQ(box.Caption, "Application Error");
    EXPECT_TRUE(box.TaskModal);
    EXPECT_TRUE(std::regex_match(
        box.Text, std::regex("Exception EResNotFound in module [^ /]+ at [0-9A-F]{8}\\.\n"
                             "Resource TTestForm not found\\.")))
        << box.Text;
}

// Unlike ErrorBoxText, the last-resort box adds a full stop after '!' and does not double one
// after '.', and a message of 2000 characters is cut so that the whole text stays within 1023
// characters and ends in its x's with no stop.
TEST_F(ProgramTest, TheLastResortBoxEndsEveryMessageWithAFullStopAndIsCut) {
    TTestForm::CreateHandler = [](TTestForm&) {};
    const std::pair<std::string, std::string> cases[] = {
        {"Stop!", "\nStop!\\."},
        {"Done.", "\nDone\\."},
        {std::string(2000, 'x'), "\nx+"},
    };
    for (const auto& [message, ending] : cases) {
        platform.Facts().SetResource("TTESTFORM", kLayout);
        std::string thrown = message;
        const int code = RunProgram(platform, [&](TApplication&) { throw Exception(thrown); });
        EXPECT_EQ(code, 1);
        // Boxes collect over the loop's runs, so the last one belongs to this run.
        const std::string& text = driver.Boxes().back().Text;
        EXPECT_TRUE(std::regex_search(text, std::regex(ending + "$"))) << text.substr(0, 80);
        EXPECT_LE(text.size(), 1023u);
    }
}

// EConvertError's message gets the full stop the error box adds, and the caption is the
// application's title, not the last-resort caption; the box comes while the form is still hidden,
// yet the run goes on with the window shown and ends with 0.
TEST_F(ProgramTest, AnErrorInTheCreationHandlerIsShownBeforeTheWindowWhichStillOpens) {
    bool visibleDuringBox = true;
    // The driver calls this while the box is shown, so it records the form's visibility at that
    // moment.
    driver.SetMessageBoxHandler([&](WindowId) { visibleDuringBox = TestForm->Visible(); });
    TTestForm::CreateHandler = [](TTestForm& form) {
        form.Label1->SetCaption("1");
        throw EConvertError();
    };
    bool visibleAfter = false;
    EXPECT_EQ(Run({[&] { visibleAfter = MainInfo().Visible; }}), 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].Text, "Invalid argument to date encode.");
    EXPECT_EQ(driver.Boxes()[0].Caption, "spanly");
    EXPECT_FALSE(visibleDuringBox);
    EXPECT_TRUE(visibleAfter);
}

// Round one's EAbort shows no box, round two's foreign error gets the last-resort box with an
// empty message line, and rounds three and four both throw Third!, whose '!' takes no full stop:
// four presses, three boxes and exit code 0.
TEST_F(ProgramTest, AnAbortShowsNothingAndOtherErrorsLetTheProgramGoOn) {
    int round = 0;
    EXPECT_EQ(Run({[&] {
                       TestForm->Probe->OnPress = [&] {
                           ++round;
                           if (round == 1) throw EAbort();
                           if (round == 2) throw std::runtime_error("not ours");
                           throw Exception("Third!");
                       };
                       PressProbe();
                   },
                   [&] { PressProbe(); }, [&] { PressProbe(); }, [&] { PressProbe(); }}),
              0);
    ASSERT_EQ(driver.Boxes().size(), 3u);
    // A foreign error gets the last-resort box without a message, and the program goes on.
    EXPECT_EQ(driver.Boxes()[0].Caption, "Application Error");
    EXPECT_TRUE(
        std::regex_match(driver.Boxes()[0].Text,
                         std::regex("Exception runtime_error in module .* at [0-9A-F]{8}\\.\n")))
        << driver.Boxes()[0].Text;
    EXPECT_EQ(driver.Boxes()[1].Text, "Third!");
    EXPECT_EQ(driver.Boxes()[2].Text, "Third!");
}

// Under the Manual policy the box stays open and the script's next steps run while it waits: the
// main window is disabled, a press on it is dropped, and a Return sent to the open box closes it,
// after which the main window is active again.
TEST_F(ProgramTest, WhileTheBoxIsOpenTheMainWindowTakesNoInput) {
    driver.SetMessageBoxPolicy(MessageBoxPolicy::Manual);
    bool enabledWhileOpen = true;
    int pressesWhileOpen = -1;
    bool activeAfter = false;
    EXPECT_EQ(Run({[&] {
                       // OnPress is set in the first step and the press is posted after it, so the
                       // press is handled before the next wait.
                       TestForm->Probe->OnPress = [&] {
                           // The handler clears itself before throwing, so the failing press is
                           // the only one it acts on.
                           TestForm->Probe->OnPress = nullptr;
                           throw Exception("Boom");
                       };
                       PressProbe();
                   },
                   // The box is open and waits.
                   [&] {
                       enabledWhileOpen = platform.Windows().IsWindowEnabled(TestForm->Handle());
                       PressProbe();
                   },
                   [&] {
                       pressesWhileOpen = TestForm->Probe->Presses;
                       Message enter =
                           Message::For(platform.Desktop().OpenBox(), MessageKind::KeyDown);
                       enter.KeyCode = Key::Return;
                       platform.Loop().PostToQueue(enter);
                   },
                   [&] { activeAfter = platform.Windows().ActiveWindow() == TestForm->Handle(); }}),
              0);
    EXPECT_FALSE(enabledWhileOpen);
    EXPECT_EQ(pressesWhileOpen, 1);  // only the press that failed
    EXPECT_TRUE(activeAfter);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].Text, "Boom.");
}

// QueryEndSession is dispatched at once and its result says whether the session may end; the
// posted EndSession then runs the end steps, destroying every window, and the program exits with
// 0.
TEST_F(ProgramTest, TheSessionsEndRunsTheEndStepsAndExitsWithZero) {
    bool mayEnd = false;
    EXPECT_EQ(
        Run({[&] {
            mayEnd = platform.Loop().DispatchToWindow(
                Message::For(ApplicationWindow(), MessageKind::QueryEndSession));
            platform.Loop().PostToQueue(Message::For(ApplicationWindow(), MessageKind::EndSession));
        }}),
        0);
    EXPECT_TRUE(mayEnd);
    EXPECT_TRUE(platform.Windows().All().empty());
}

// Minimising the main window minimises the application window, and restoring the application
// window brings the main window back in the state it had, so a maximised one stays maximised.
TEST_F(ProgramTest, MinimisingTheMainWindowMinimisesTheApplicationAndItComesBackAsItWas) {
    struct Case {
        ShowState showState;
        // As a window manager does: it minimises the window and then reports it, and on the
        // restore shows the window again and then reports that.
        bool byWindowManager;
        ShowState expected;
    };
    const Case cases[] = {{ShowState::Normal, false, ShowState::Normal},
                          {ShowState::Normal, true, ShowState::Normal},
                          {ShowState::Maximized, false, ShowState::Maximized}};
    for (const auto& [showState, byWindowManager, expected] : cases) {
        platform.Facts().SetStartupShowState(showState);
        ShowState appState = ShowState::Normal;
        WindowInfo restored;
        Run({[&] {
                 // In the window-manager case the platform already shows the window minimised
                 // before the Minimize message arrives.
                 if (byWindowManager)
                     platform.Windows().ShowWindow(TestForm->Handle(), ShowState::Minimized);
                 platform.Loop().PostToQueue(
                     Message::For(TestForm->Handle(), MessageKind::Minimize));
             },
             [&] {
                 appState = platform.Windows().WindowState(ApplicationWindow());
                 if (byWindowManager)
                     platform.Windows().ShowWindow(TestForm->Handle(), ShowState::Normal);
                 platform.Loop().PostToQueue(
                     Message::For(ApplicationWindow(), MessageKind::Restore));
             },
             [&] { restored = MainInfo(); }});
        EXPECT_EQ(appState, ShowState::Minimized)
            << static_cast<int>(showState) << (byWindowManager ? " by the window manager" : "");
        EXPECT_TRUE(restored.Visible)
            << static_cast<int>(showState) << (byWindowManager ? " by the window manager" : "");
        EXPECT_EQ(restored.State, expected)
            << static_cast<int>(showState) << (byWindowManager ? " by the window manager" : "");
    }
}

// The SettingsChanged posted in the first step is handled before the second step, which finds
// exactly one locale reload.
TEST_F(ProgramTest, ASettingsChangeRereadsTheLocale) {
    int reloads = -1;
    Run({[&] {
             platform.Loop().PostToQueue(
                 Message::For(ApplicationWindow(), MessageKind::SettingsChanged));
         },
         [&] { reloads = platform.Facts().ReloadCount(); }});
    EXPECT_EQ(reloads, 1);
}

// The first run finds the program's own 32-pixel-wide icon among the platform's resources; with
// MAINICON removed, the second run finds no icon of the program's own.
TEST_F(ProgramTest, TheIconIsTheProgramsOwnOrTheSystemDefault) {
    const Bitmap* icon = nullptr;
    Run({[&] { icon = platform.Windows().ApplicationIcon(); }});
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width, 32);
    platform.Facts().RemoveResource("MAINICON");
    Run({[&] { icon = platform.Windows().ApplicationIcon(); }});
    EXPECT_EQ(icon, nullptr);
}

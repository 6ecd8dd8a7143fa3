// The X11 backend on a real X server with a window manager (run by RunOnXvfb.sh): what only the
// real system shows, looked at from a second connection of the test's own and driven by xdotool.
#include "platform/x11/X11Platform.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/EOutOfResources.h"
#include "platform/LocaleText.h"
#include "tests/platform/Recorder.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace spanly;

namespace {

// The main window's outer top-left on the screen. The tests subtract the frame's left and top
// extents from the client origin and compare the result with this point, so it is the frame's
// corner and not the client area's.
constexpr Point kPosition{238, 157};
// The main window's client size. It is checked against the X window's own width and height, and
// against ClientSize() after the window comes back from being maximised.
constexpr Size kClient{336, 369};

// Typed characters come through the locale's input method: the tests type in a UTF-8 locale
// and with the X server's own input method, whatever the desktop that runs them uses.
class Utf8Locale : public ::testing::Environment {
  public:
    // The environment is set before the first test and so before any X11Platform exists, so each
    // platform is created in this locale.
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("XMODIFIERS");
    }
};
// Registering at static initialisation adds the environment without any code in main; gtest takes
// ownership of the pointer.
const auto* const kUtf8Locale = ::testing::AddGlobalTestEnvironment(new Utf8Locale);

// Reads up to 65536 32-bit items of any type. Only format 32 is kept, and Xlib hands those items
// out as an array of long. A missing property or one in another format gives an empty vector,
// which callers treat as "not there yet".
std::vector<long> CardinalsOf(Display* display, Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // XInternAtom with False creates the atom if needed, so an unknown name still reads as an
    // empty property rather than failing.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1 << 16,
                           False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32)
            values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        XFree(data);
    }
    return values;
}

// Takes each 32-bit item of the property as an atom and returns its name, for example
// "_NET_WM_STATE_MODAL" in _NET_WM_STATE.
std::vector<std::string> AtomNamesOf(Display* display, Window window, const char* property) {
    std::vector<std::string> names;
    for (const long atom : CardinalsOf(display, window, property)) {
        // XGetAtomName returns memory the caller frees with XFree, so the name is copied into the
        // vector first.
        char* name = XGetAtomName(display, static_cast<Atom>(atom));
        names.emplace_back(name);
        XFree(name);
    }
    return names;
}

// Reads an 8-bit property as a byte string of exactly count bytes, so the text does not need a
// terminating zero. Any other format, or a missing property, gives "".
std::string StringOf(Display* display, Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1 << 16,
                           False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 8) value.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return value;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Runs the command through the shell. std::system returns 0 only when the command exited with 0,
// which the tests assert for each xdotool call.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// Each test gets its own platform, an application window and a second Xlib connection, probe_,
// through which it reads what the window manager and the server hold.
class X11PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null name opens the display named by DISPLAY, the one the platform uses too.
        probe_ = XOpenDisplay(nullptr);
        ASSERT_NE(probe_, nullptr) << "no display: run the tests through RunOnXvfb.sh";
        WindowParams appParams;
        appParams.Kind = WindowKind::Application;
        appParams.Caption = "Spanly";
        // Every test has the application window, which leads the window group, holds the pump
        // timer and receives settings, session and restore messages.
        app_.Window = platform_.Windows().OpenWindow(appParams, &app_);
    }
    void TearDown() override {
        // Destroys each top-level window the platform still lists, so no window outlives the test
        // that made it.
        for (const WindowId window : platform_.Windows().TopLevelWindows())
            platform_.Windows().DestroyWindow(window);
        XCloseDisplay(probe_);
    }

    // The main window, shown and painted at least once.
    WindowId ShowMain(BorderIcons icons = {}) {
        WindowParams params;
        params.Caption = "Test";
        params.Position = kPosition;
        params.ClientSize = kClient;
        params.Icons = icons;
        main_.Window = platform_.Windows().OpenWindow(params, &main_);
        platform_.Windows().ShowWindow(main_.Window, ShowState::Normal);
        // Frame extents show that the window manager has framed the window. Tests that read
        // extents or positions need them, and a Paint plus an Activate show that the platform
        // handled the first map.
        EXPECT_TRUE(PumpUntil([&] {
            return main_.Got(MessageKind::Paint) && main_.Got(MessageKind::Activate) &&
                   !CardinalsOf(probe_, Xid(main_.Window), "_NET_FRAME_EXTENTS").empty();
        }));
        return main_.Window;
    }

    // A popup list below the main window's month list, shown and painted once.
    bool ShowList(Recorder& list) {
        WindowParams params;
        params.Kind = WindowKind::Popup;
        params.Owner = main_.Window;
        // Position is in screen coordinates here, so the client point (8, 45) of the main window
        // is converted first. The popup test checks that the list lands exactly there.
        params.Position = platform_.Windows().ClientToScreen(main_.Window, {8, 45});
        params.ClientSize = {97, 160};
        list.Window = platform_.Windows().OpenWindow(params, &list);
        platform_.Windows().ShowWindow(list.Window, ShowState::Normal);
        return PumpUntil([&] { return list.Got(MessageKind::Paint); });
    }

    // The X id of the platform's window, used to look at that window through probe_.
    Window Xid(WindowId window) const { return platform_.NativeWindow(window); }

    // Runs the message loop until the condition holds; false when it did not in time.
    bool PumpUntil(const std::function<bool()>& done, int milliseconds = 3000) {
        // The 20 ms timer on the application window makes WaitMessage return at least that often.
        // A condition that watches probe_, xdotool or another client brings no message to this
        // loop, so without the timer a wait could outlast the deadline.
        platform_.Loop().SetTimer(app_.Window, kPumpTimer, 20);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        bool reached = done();  // once a turn: a condition may take what it looks for
        while (!reached && std::chrono::steady_clock::now() < deadline) {
            Message message;
            while (platform_.Loop().PeekNextMessage(message)) {
                // Quit codes are noted before dispatch so that the session test can check that one
                // quit, with code 0, was posted.
                if (message.Kind == MessageKind::Quit) quits_.push_back(message.Code);
                platform_.Loop().DispatchToWindow(message);
            }
            reached = done();
            // Waits only when the condition is still false, so a condition already met returns
            // without a wasted wait.
            if (!reached) platform_.Loop().WaitMessage();
        }
        // Without this, the pump timer would keep firing into app_ between pumps and fill its
        // record with Timer messages.
        platform_.Loop().KillTimer(app_.Window, kPumpTimer);
        return reached;
    }
    void Settle() {
        // XSync makes the server handle every request sent through probe_ first. The pump's
        // condition is never true, so it always runs the full 200 ms and lets the platform handle
        // whatever that caused.
        XSync(probe_, False);
        PumpUntil([] { return false; }, 200);
    }

    // The client area's top-left corner on the screen, as another client sees it.
    Point ClientOrigin(WindowId window) {
        int x = 0;
        int y = 0;
        Window child = 0;
        // The platform's X window is the client area itself, so its (0, 0) translated to the root
        // window is the client's top-left corner, whatever frame the window manager adds.
        XTranslateCoordinates(probe_, Xid(window), DefaultRootWindow(probe_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    // A real click of the pointer at a point of the window's client area.
    void ClickAt(WindowId window, Point client, int button = 1, int repeat = 1) {
        const Point origin = ClientOrigin(window);
        // xdotool works in screen coordinates, so the client point is moved by the client origin.
        // For example, origin (240, 180) and client point (60, 60) move the pointer to (300, 240).
        // Button numbers are X's: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
        ASSERT_EQ(Shell("xdotool mousemove " + std::to_string(origin.X + client.X) + " " +
                        std::to_string(origin.Y + client.Y) + " click --repeat " +
                        std::to_string(repeat) + " --delay 80 " + std::to_string(button)),
                  0);
    }

    // The recorders below take platform_ in their initialisers, so it must be declared before
    // them; members are built in this order and destroyed in reverse.
    X11Platform platform_;
    Display* probe_ = nullptr;
    // Filled by PumpUntil; a test clears it itself.
    std::vector<int> quits_;  // the codes of the quit messages the loop took
    Recorder app_{platform_};
    Recorder main_{platform_};
};

TEST_F(X11PlatformTest, TheMainWindowSitsAtItsOuterPositionWithAFixedFrameAndNoMaximise) {
    const WindowId main = ShowMain();
    const Window xid = Xid(main);

    const std::vector<long> extents = CardinalsOf(probe_, xid, "_NET_FRAME_EXTENTS");
    // _NET_FRAME_EXTENTS holds four cardinals in the order left, right, top, bottom. Index 0 is
    // the left frame width and index 2 the top one.
    ASSERT_EQ(extents.size(), 4U);
    const Point origin = ClientOrigin(main);
    EXPECT_EQ(origin.X - extents[0], kPosition.X);
    EXPECT_EQ(origin.Y - extents[2], kPosition.Y);
    XWindowAttributes attributes{};
    XGetWindowAttributes(probe_, xid, &attributes);
    EXPECT_EQ(attributes.width, kClient.Width);
    EXPECT_EQ(attributes.height, kClient.Height);
    // IsViewable means the window is mapped and all its ancestors are too.
    EXPECT_EQ(attributes.map_state, IsViewable);
    // Printed so that a run shows the frame sizes of the window manager it used.
    std::printf("frame extents left %ld right %ld top %ld bottom %ld\n", extents[0], extents[1],
                extents[2], extents[3]);

    // With a fixed frame and no maximise box, the window manager may close and minimise the window
    // but may neither maximise it along either axis nor resize it.
    const std::vector<std::string> actions = AtomNamesOf(probe_, xid, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(Contains(actions, "_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(Contains(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Contains(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_FALSE(Contains(actions, "_NET_WM_ACTION_RESIZE"));

    EXPECT_EQ(StringOf(probe_, xid, "_NET_WM_NAME"), "Test");
    // The icon name is the application window's caption, not the main window's "Test".
    EXPECT_EQ(StringOf(probe_, xid, "_NET_WM_ICON_NAME"), "Spanly");
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(probe_, xid, &hint), 0);
    // The class hint comes from the application's caption: "Spanly" as the class, lower-cased for
    // the name.
    EXPECT_STREQ(hint.res_name, "spanly");
    EXPECT_STREQ(hint.res_class, "Spanly");
    XFree(hint.res_name);
    XFree(hint.res_class);
    XWMHints* hints = XGetWMHints(probe_, xid);
    ASSERT_NE(hints, nullptr);
    // The group leader is the application window, so the window manager can treat the program's
    // windows as one.
    EXPECT_EQ(hints->window_group, Xid(app_.Window));
    XFree(hints);
}

TEST_F(X11PlatformTest, TheTaskbarEntryFollowsTheApplicationTitleAndIcon) {
    const WindowId main = ShowMain();
    const Window xid = Xid(main);
    // The caption and icon are set on the application window, but the test reads them on the main
    // one, where the taskbar entry takes them from.
    platform_.Windows().SetWindowCaption(app_.Window, "Calendar");
    // A 2 by 1 icon with one opaque red pixel and one transparent one; its _NET_WM_ICON is width,
    // height and then one 32-bit ARGB value per pixel.
    Bitmap icon{2, 1, {0xFFFF0000, 0x00000000}};
    platform_.Windows().SetApplicationIcon(app_.Window, &icon);
    XSync(probe_, False);
    Settle();
    EXPECT_EQ(StringOf(probe_, xid, "_NET_WM_ICON_NAME"), "Calendar");
    EXPECT_EQ(StringOf(probe_, xid, "_NET_WM_NAME"), "Test");
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(probe_, xid, &hint), 0);
    // The class hint follows the new caption, lower-cased in its name just as at the start.
    EXPECT_STREQ(hint.res_name, "calendar");
    EXPECT_STREQ(hint.res_class, "Calendar");
    XFree(hint.res_name);
    XFree(hint.res_class);
    std::vector<long> cardinals = CardinalsOf(probe_, xid, "_NET_WM_ICON");
    for (long& c : cardinals) c &= 0xFFFFFFFF;  // Xlib hands 32-bit items out sign-extended
    // Width 2, height 1, then the two pixels in row order.
    EXPECT_EQ(cardinals, (std::vector<long>{2, 1, 0xFFFF0000L, 0}));

    // Without an icon the window manager's default stands: ours is gone.
    platform_.Windows().SetApplicationIcon(app_.Window, nullptr);
    Settle();
    const std::vector<long> after = CardinalsOf(probe_, xid, "_NET_WM_ICON");
    // Passes either when no icon is left or when any icon left is not 2 wide, so a default icon
    // the window manager sets in its place does not fail the test.
    EXPECT_TRUE(after.size() < 2 || after[0] != 2);
}

TEST_F(X11PlatformTest, TitlesAreStoredInTheIcccmEncodingsAndInUtf8) {
    const WindowId main = ShowMain();
    const Window xid = Xid(main);
    struct Case {
        const char* title;
        const char* encoding;  // of WM_NAME: Latin-1 as STRING, anything else as compound text
    };
    // "Café" fits in Latin-1 and stays STRING; the Cyrillic title does not, so WM_NAME must take
    // compound text. _NET_WM_NAME is UTF-8 in each case.
    const Case cases[] = {{"Spanly", "STRING"}, {"Café", "STRING"}, {"Даты", "COMPOUND_TEXT"}};
    for (const Case& c : cases) {
        platform_.Windows().SetWindowCaption(main, c.title);
        XSync(probe_, False);
        Settle();
        EXPECT_EQ(StringOf(probe_, xid, "_NET_WM_NAME"), c.title);
        XTextProperty name{};
        ASSERT_NE(XGetWMName(probe_, xid, &name), 0) << c.title;
        char* encoding = XGetAtomName(probe_, name.encoding);
        EXPECT_STREQ(encoding, c.encoding) << c.title;
        XFree(encoding);
        char** list = nullptr;
        int count = 0;
        // The conversion uses the current locale, which is UTF-8 for every test. A negative result
        // is a failure; a positive one would count characters that could not be converted.
        ASSERT_GE(Xutf8TextPropertyToTextList(probe_, &name, &list, &count), 0) << c.title;
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(list[0], c.title);
        XFreeStringList(list);
        // Both the list and the property's value were allocated by Xlib and are freed separately.
        XFree(name.value);
    }
}

TEST_F(X11PlatformTest, RealClicksArriveAtTheirClientCoordinates) {
    const WindowId main = ShowMain();
    struct Case {
        int Button;
        int Repeat;
        // The clicks count is checked only on MouseDown, which is the only kind that carries a
        // multiple click.
        std::vector<std::tuple<MessageKind, MouseButton, int>> Expected;  // kind, button, clicks
    };
    const Case cases[] = {
        {1,
         1,
         {{MessageKind::MouseDown, MouseButton::Left, 1},
          {MessageKind::MouseUp, MouseButton::Left, 1}}},
        {1,
         2,
         {{MessageKind::MouseDown, MouseButton::Left, 1},
          {MessageKind::MouseUp, MouseButton::Left, 1},
          {MessageKind::MouseDown, MouseButton::Left, 2},
          {MessageKind::MouseUp, MouseButton::Left, 1}}},
        {3,
         1,
         {{MessageKind::MouseDown, MouseButton::Right, 1},
          {MessageKind::MouseUp, MouseButton::Right, 1}}},
        {2,
         1,
         {{MessageKind::MouseDown, MouseButton::Middle, 1},
          {MessageKind::MouseUp, MouseButton::Middle, 1}}},
    };
    // The first case clicks at x = 60, then 70, 80 and 90.
    int x = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.Button) + " x" + std::to_string(c.Repeat));
        x += 10;  // away from the last click, so no double click spans two cases
        main_.Messages.clear();
        ClickAt(main, {x, 60}, c.Button, c.Repeat);
        const auto buttons = [&] {
            std::vector<Message> found;
            for (const Message& m : main_.Messages) {
                if (m.Kind == MessageKind::MouseDown || m.Kind == MessageKind::MouseUp) {
                    found.push_back(m);
                }
            }
            return found;
        };
        // Waits until at least as many button messages have come as expected; the check for an
        // exact count follows, so extra messages still fail.
        ASSERT_TRUE(PumpUntil([&] { return buttons().size() >= c.Expected.size(); }));
        const std::vector<Message> got = buttons();
        ASSERT_EQ(got.size(), c.Expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Kind, std::get<0>(c.Expected[i])) << i;
            EXPECT_EQ(got[i].Button, std::get<1>(c.Expected[i])) << i;
            if (got[i].Kind == MessageKind::MouseDown) {
                EXPECT_EQ(got[i].Clicks, std::get<2>(c.Expected[i])) << i;
            }
            // Every button message carries the client point of the click, not a screen point.
            EXPECT_EQ(got[i].Pos, (Point{x, 60})) << i;
        }
    }

    main_.Messages.clear();
    // Buttons 4 and 5 are the wheel: they must come as MouseWheel with a delta of +120 and -120
    // and never as a MouseDown.
    ClickAt(main, {100, 100}, 4);
    ClickAt(main, {100, 100}, 5);
    ASSERT_TRUE(PumpUntil([&] { return main_.Of(MessageKind::MouseWheel).size() >= 2; }));
    const auto wheel = main_.Of(MessageKind::MouseWheel);
    EXPECT_EQ(wheel[0].WheelDelta, 120);
    EXPECT_EQ(wheel[1].WheelDelta, -120);
    EXPECT_EQ(wheel[0].Pos, (Point{100, 100}));
    EXPECT_FALSE(main_.Got(MessageKind::MouseDown));

    // The pointer is still at client (100, 100) from the wheel clicks, so moving it by 7 and 9
    // should give a last MouseMove at (107, 109).
    ASSERT_EQ(Shell("xdotool mousemove_relative 7 9"), 0);
    ASSERT_TRUE(PumpUntil([&] {
        const auto moves = main_.Of(MessageKind::MouseMove);
        // The last move is checked, not the first, because xdotool may arrive at the new point in
        // more than one step.
        return !moves.empty() && moves.back().Pos == Point{107, 109};
    }));
}

TEST_F(X11PlatformTest, KeysArriveAsKeyDownsWithTheirCharactersAndKeyUps) {
    ShowMain();
    struct Case {
        const char* Keys;  // as xdotool names them
        Key Expected;
        unsigned Modifiers;
        std::u32string Chars;
    };
    const Case cases[] = {
        {"a", Key::A, kNoModifier, U"a"},
        {"shift+a", Key::A, kShift, U"A"},
        {"ctrl+a", Key::A, kCtrl, U"\x01"},
        {"alt+a", Key::A, kAlt, U""},
        {"5", static_cast<Key>('5'), kNoModifier, U"5"},
        {"shift+5", static_cast<Key>('5'), kShift, U"%"},
        {"space", Key::Space, kNoModifier, U" "},
        {"Tab", Key::Tab, kNoModifier, U"\t"},
        {"shift+Tab", Key::Tab, kShift, U"\t"},
        {"ctrl+Tab", Key::Tab, kCtrl, U"\t"},
        {"Return", Key::Return, kNoModifier, U"\r"},
        {"KP_Enter", Key::Return, kNoModifier, U"\r"},
        {"BackSpace", Key::Back, kNoModifier, U"\b"},
        {"Escape", Key::Escape, kNoModifier, U"\x1b"},
        {"Delete", Key::Delete, kNoModifier, U""},
        {"Left", Key::Left, kNoModifier, U""},
        {"Up", Key::Up, kNoModifier, U""},
        {"Right", Key::Right, kNoModifier, U""},
        {"shift+Down", Key::Down, kShift, U""},
        {"Home", Key::Home, kNoModifier, U""},
        {"End", Key::End, kNoModifier, U""},
        {"Prior", Key::Prior, kNoModifier, U""},
        {"Next", Key::Next, kNoModifier, U""},
        {"F4", Key::F4, kNoModifier, U""},
    };
    // xdotool presses and releases shift, ctrl and alt around the key, so their KeyDowns are left
    // out and exactly one KeyDown must remain.
    const auto isModifierKey = [](Key k) {
        return k == Key::Shift || k == Key::Control || k == Key::Menu;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        main_.Messages.clear();
        ASSERT_EQ(Shell(std::string("xdotool key ") + c.Keys), 0);
        // The wait ends at the expected key's KeyUp, which follows its KeyDown and any character,
        // so all three are in the record by then.
        const auto keyUp = [&] {
            for (const Message& m : main_.Messages) {
                if (m.Kind == MessageKind::KeyUp && m.KeyCode == c.Expected) return true;
            }
            return false;
        };
        ASSERT_TRUE(PumpUntil(keyUp));
        std::vector<Message> downs;
        std::u32string chars;
        for (const Message& m : main_.Messages) {
            if (m.Kind == MessageKind::KeyDown && !isModifierKey(m.KeyCode)) downs.push_back(m);
            if (m.Kind == MessageKind::Char) chars += m.Char;
        }
        ASSERT_EQ(downs.size(), 1U);
        EXPECT_EQ(downs[0].KeyCode, c.Expected);
        EXPECT_EQ(downs[0].Modifiers, c.Modifiers);
        EXPECT_EQ(chars, c.Chars);
    }

    // Letters of other scripts, typed through the input method of the locale, on two spare
    // keycodes that hold them for the time of the test (xdotool's own remapping for a key it
    // cannot find is undone before the program reads the key).
    int low = 0;
    int high = 0;
    XDisplayKeycodes(probe_, &low, &high);
    std::vector<int> spare;
    // Looks from the top of the keycode range down for two keycodes with no keysym in group 0 at
    // level 0.
    for (int code = high; code >= low && spare.size() < 2; --code) {
        if (XkbKeycodeToKeysym(probe_, static_cast<KeyCode>(code), 0, 0) == NoSymbol) {
            spare.push_back(code);
        }
    }
    ASSERT_EQ(spare.size(), 2U);
    KeySym letters[] = {XK_Cyrillic_de, XK_eacute};
    // Each spare keycode gets one keysym at a time: Cyrillic de on the first and e acute on the
    // second.
    for (std::size_t i = 0; i < 2; ++i) XChangeKeyboardMapping(probe_, spare[i], 1, &letters[i], 1);
    XSync(probe_, False);
    // Settle lets the platform take the mapping change before xdotool types on those keycodes.
    Settle();
    main_.Messages.clear();
    ASSERT_EQ(Shell("xdotool key Cyrillic_de eacute"), 0);
    EXPECT_TRUE(PumpUntil([&] { return main_.Of(MessageKind::Char).size() >= 2; }));
    KeySym none = NoSymbol;
    // The keycodes are emptied again before the checks, so a failed assertion below cannot leave
    // the keyboard changed for later tests.
    for (const int code : spare) XChangeKeyboardMapping(probe_, code, 1, &none, 1);
    XSync(probe_, False);
    const auto typed = main_.Of(MessageKind::Char);
    ASSERT_EQ(typed.size(), 2U);
    EXPECT_EQ(typed[0].Char, U'д');
    EXPECT_EQ(typed[1].Char, U'é');
}

TEST_F(X11PlatformTest, TheCloseBoxAndAltF4AskToCloseUnlessTheWindowIsDisabled) {
    const WindowId main = ShowMain();
    const std::vector<long> extents = CardinalsOf(probe_, Xid(main), "_NET_FRAME_EXTENTS");
    ASSERT_EQ(extents.size(), 4U);

    ASSERT_EQ(Shell("xdotool key alt+F4"), 0);
    // Alt+F4 reaches the window manager, which asks the window to close; the platform turns that
    // request into Close.
    ASSERT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::Close); }));
    EXPECT_TRUE(platform_.Windows().IsWindowVisible(main));  // closing is the program's decision

    // The close box is the rightmost button of the caption bar.
    main_.Messages.clear();
    const Point origin = ClientOrigin(main);
    // Aims 12 pixels in from the frame's right edge and half the top frame's height above the
    // client area. For example, origin x 240, width 336 and a right extent of 4 give x = 568. This
    // depends on the window manager's layout.
    const int x = origin.X + kClient.Width + static_cast<int>(extents[1]) - 12;
    const int y = origin.Y - static_cast<int>(extents[2]) / 2;
    ASSERT_EQ(
        Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::Close); }));

    main_.Messages.clear();
    // Disabled, the window must take neither a close request nor a click.
    platform_.Windows().EnableWindow(main, false);
    ASSERT_EQ(Shell("xdotool key alt+F4"), 0);
    ClickAt(main, {30, 30});
    Settle();
    // Both checks follow a Settle, since nothing is expected to arrive that could be waited for.
    EXPECT_FALSE(main_.Got(MessageKind::Close));
    EXPECT_FALSE(main_.Got(MessageKind::MouseDown));
    platform_.Windows().EnableWindow(main, true);
    ClickAt(main, {30, 30});
    // Enabled again, the same click arrives.
    EXPECT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::MouseDown); }));
}

TEST_F(X11PlatformTest, MinimisingFromTheFrameAndRestoringFromTheTaskbar) {
    const WindowId main = ShowMain();
    const std::string id = std::to_string(Xid(main));

    // --sync makes xdotool wait until the window is minimised before it returns.
    ASSERT_EQ(Shell("xdotool windowminimize --sync " + id), 0);
    ASSERT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::Minimize); }));
    EXPECT_EQ(platform_.Windows().WindowState(main), ShowState::Minimized);
    // A minimised window still counts as visible; only its state changes.
    EXPECT_TRUE(platform_.Windows().IsWindowVisible(main));

    ASSERT_EQ(Shell("xdotool windowactivate --sync " + id), 0);
    // The Restore goes to the application window, and the main window gets none.
    ASSERT_TRUE(PumpUntil([&] { return app_.Got(MessageKind::Restore); }));
    EXPECT_EQ(platform_.Windows().WindowState(main), ShowState::Normal);
    EXPECT_FALSE(main_.Got(MessageKind::Restore));
    // Only one Minimize for the whole minimise and restore.
    EXPECT_EQ(main_.Of(MessageKind::Minimize).size(), 1U);
}

TEST_F(X11PlatformTest, AMinimisedApplicationIsOnlyATaskbarButtonUntilRestored) {
    WindowParams params;
    params.Caption = "Test";
    params.Position = kPosition;
    params.ClientSize = kClient;
    // The main window is opened but never shown; only the application window is shown, minimised.
    main_.Window = platform_.Windows().OpenWindow(params, &main_);
    const Window xid = Xid(main_.Window);
    platform_.Windows().ShowWindow(app_.Window, ShowState::Minimized);
    // WM_STATE's first item is IconicState once the window manager holds the window as an icon.
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<long> state = CardinalsOf(probe_, xid, "WM_STATE");
        return !state.empty() && state[0] == IconicState;
    }));
    Settle();
    // A window that starts minimised gets no Paint until restored and no Minimize, since it never
    // left the normal state.
    EXPECT_FALSE(main_.Got(MessageKind::Paint));
    EXPECT_FALSE(main_.Got(MessageKind::Minimize));
    EXPECT_EQ(platform_.Windows().WindowState(main_.Window), ShowState::Minimized);
    EXPECT_EQ(platform_.Windows().WindowState(app_.Window), ShowState::Minimized);

    // Activating from the taskbar must both restore the application and paint the main window for
    // the first time.
    ASSERT_EQ(Shell("xdotool windowactivate --sync " + std::to_string(xid)), 0);
    ASSERT_TRUE(
        PumpUntil([&] { return app_.Got(MessageKind::Restore) && main_.Got(MessageKind::Paint); }));
    EXPECT_EQ(platform_.Windows().WindowState(main_.Window), ShowState::Normal);
    EXPECT_EQ(platform_.Windows().WindowState(app_.Window), ShowState::Normal);
    // The window manager may animate the way back from the taskbar; it ends at the position.
    EXPECT_TRUE(PumpUntil([&] {
        // The extents are read again each turn, since the frame may change while the window comes
        // back.
        const std::vector<long> extents = CardinalsOf(probe_, xid, "_NET_FRAME_EXTENTS");
        const Point origin = ClientOrigin(main_.Window);
        return extents.size() == 4 && origin.X - extents[0] == kPosition.X &&
               origin.Y - extents[2] == kPosition.Y;
    }));
}

TEST_F(X11PlatformTest, AMaximisedWindowFillsTheScreenAndGoesBackToItsFixedSize) {
    const WindowId main = ShowMain();
    const Window xid = Xid(main);
    platform_.Windows().ShowWindow(main, ShowState::Maximized);
    ASSERT_TRUE(
        PumpUntil([&] { return platform_.Windows().ClientSize(main).Width > kClient.Width; }));
    const std::vector<std::string> state = AtomNamesOf(probe_, xid, "_NET_WM_STATE");
    EXPECT_TRUE(Contains(state, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_TRUE(Contains(state, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    EXPECT_EQ(platform_.Windows().WindowState(main), ShowState::Maximized);
    const Size big = platform_.Windows().ClientSize(main);
    ASSERT_TRUE(PumpUntil([&] {
        // Waits until the last paint covers the whole new client area, so a paint of the old size
        // alone does not pass.
        const auto paints = main_.Of(MessageKind::Paint);
        return paints.back().Area == Rect{0, 0, big.Width, big.Height};
    }));

    platform_.Windows().ShowWindow(main, ShowState::Normal);
    // Back to Normal, ClientSize must return to the fixed size exactly.
    ASSERT_TRUE(PumpUntil([&] { return platform_.Windows().ClientSize(main) == kClient; }));
    Settle();
    EXPECT_FALSE(
        Contains(AtomNamesOf(probe_, xid, "_NET_WM_STATE"), "_NET_WM_STATE_MAXIMIZED_VERT"));
    XWindowAttributes attributes{};
    XGetWindowAttributes(probe_, xid, &attributes);
    // The X window's size agrees with ClientSize; it is not only the platform's own record.
    EXPECT_EQ(attributes.width, kClient.Width);
    EXPECT_EQ(attributes.height, kClient.Height);
}

TEST_F(X11PlatformTest, ADialogIsAModalTransientOfItsOwnerAndTakesTheFocus) {
    const WindowId main = ShowMain();
    Recorder box(platform_);
    WindowParams params;
    params.Owner = main;
    params.Caption = "Spanly";
    params.Position = {300, 300};
    params.ClientSize = {200, 100};
    params.Frame = FrameStyle::Dialog;
    // A dialog frame with only the system menu, so it has a close box and no minimise or maximise.
    params.Icons = {.SystemMenu = true, .Minimize = false, .Maximize = false};
    box.Window = platform_.Windows().OpenWindow(params, &box);
    platform_.Windows().ShowWindow(box.Window, ShowState::Normal);
    // The dialog's Activate comes after the main window loses the focus, so the Deactivate is
    // already recorded when the wait ends.
    ASSERT_TRUE(PumpUntil([&] { return box.Got(MessageKind::Activate); }));
    EXPECT_TRUE(main_.Got(MessageKind::Deactivate));
    EXPECT_EQ(platform_.Windows().ActiveWindow(), box.Window);

    const Window xid = Xid(box.Window);
    Window owner = 0;
    // A nonzero result means WM_TRANSIENT_FOR is set; it must name the owner's X window.
    ASSERT_NE(XGetTransientForHint(probe_, xid, &owner), 0);
    EXPECT_EQ(owner, Xid(main));
    EXPECT_EQ(AtomNamesOf(probe_, xid, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    EXPECT_TRUE(Contains(AtomNamesOf(probe_, xid, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));

    // Gone, the focus goes back where the program puts it.
    platform_.Windows().DestroyWindow(box.Window);
    main_.Messages.clear();
    platform_.Windows().ActivateWindow(main);
    ASSERT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::Activate); }));
    EXPECT_EQ(platform_.Windows().ActiveWindow(), main);
}

TEST_F(X11PlatformTest, ABoxOfTheApplicationIsModalForAllItsWindowsAndKeepsTheFocus) {
    const WindowId main = ShowMain();
    Recorder box(platform_);
    // Owned by the application window and made while no window is disabled, as a box at the
    // start is: it stands for the whole program.
    WindowParams params;
    // No Owner is set, so the box belongs to the application window.
    params.Caption = "spanly";
    params.Position = {700, 600};
    params.ClientSize = {200, 100};
    params.Frame = FrameStyle::Dialog;
    params.Icons = {.SystemMenu = true, .Minimize = false, .Maximize = false};
    box.Window = platform_.Windows().OpenWindow(params, &box);
    // The main window is disabled only after the box exists, so the box is made while nothing is
    // disabled.
    platform_.Windows().EnableWindow(main, false);
    platform_.Windows().ShowWindow(box.Window, ShowState::Normal);
    ASSERT_TRUE(PumpUntil([&] { return box.Got(MessageKind::Activate); }));

    // Transient for the root window: for the whole window group, led by the application window.
    Window owner = 0;
    ASSERT_NE(XGetTransientForHint(probe_, Xid(box.Window), &owner), 0);
    // A transient for the root window applies to the whole window group rather than to one window.
    EXPECT_EQ(owner, DefaultRootWindow(probe_));
    XWMHints* hints = XGetWMHints(probe_, Xid(box.Window));
    ASSERT_NE(hints, nullptr);
    // The group whose windows the box is modal for is led by the application window.
    EXPECT_EQ(hints->window_group, Xid(app_.Window));
    XFree(hints);

    // A click on the main window leaves the focus with the box, where Enter can close it.
    main_.Messages.clear();
    ClickAt(main, {30, 30});
    Settle();
    // The click reaches a disabled window, so the focus stays with the box and the main window is
    // not activated.
    EXPECT_EQ(platform_.Windows().ActiveWindow(), box.Window);
    EXPECT_FALSE(main_.Got(MessageKind::Activate));
}

TEST_F(X11PlatformTest, APopupIsAnUnmanagedWindowAtItsClientPosition) {
    ShowMain();
    Recorder list(platform_);
    ASSERT_TRUE(ShowList(list));
    Settle();
    XWindowAttributes attributes{};
    XGetWindowAttributes(probe_, Xid(list.Window), &attributes);
    // override_redirect keeps the window manager from framing, placing or focusing the popup, so
    // its client origin is exactly the requested point.
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(ClientOrigin(list.Window), platform_.Windows().ClientToScreen(main_.Window, {8, 45}));
    EXPECT_EQ(platform_.Windows().ActiveWindow(), main_.Window);  // the owner keeps the focus

    // Its client coordinates are relative to the popup's own origin, so (10, 20) arrives as (10,
    // 20).
    ClickAt(list.Window, {10, 20});
    ASSERT_TRUE(PumpUntil([&] { return list.Got(MessageKind::MouseUp); }));
    EXPECT_EQ(list.Of(MessageKind::MouseDown)[0].Pos, (Point{10, 20}));
}

TEST_F(X11PlatformTest, TheCaptureTakesEveryClickInItsOwnClientCoordinates) {
    const WindowId main = ShowMain();
    // The capture is on the platform's record at once, before any message.
    platform_.Windows().SetCapture(main);
    EXPECT_EQ(platform_.Windows().Capture(), main);
    const Point origin = ClientOrigin(main);
    // Clicks 100 pixels left of the client area, outside the window.
    ASSERT_EQ(Shell("xdotool mousemove " + std::to_string(origin.X - 100) + " " +
                    std::to_string(origin.Y + 5) + " click 1"),
              0);
    ASSERT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::MouseUp); }));
    // The capture reports points outside the client area as negative client coordinates, here 100
    // to the left.
    EXPECT_EQ(main_.Of(MessageKind::MouseDown)[0].Pos, (Point{-100, 5}));
    EXPECT_EQ(main_.Of(MessageKind::MouseUp)[0].Pos, (Point{-100, 5}));

    platform_.Windows().ReleaseCapture();
    EXPECT_EQ(platform_.Windows().Capture(), kNoWindow);
    Settle();  // the loop has passed the release on to the server
    main_.Messages.clear();
    // Clicks at the same place, outside the window, now with no capture; nothing may reach the
    // main window.
    ASSERT_EQ(Shell("xdotool click 1"), 0);
    Settle();
    EXPECT_FALSE(main_.Got(MessageKind::MouseDown));
}

TEST_F(X11PlatformTest, ACaptureRefusedWhileAnotherClientHoldsThePointerTakesItOnceFree) {
    ShowMain();
    Recorder list(platform_);
    ASSERT_TRUE(ShowList(list));

    // Another client holds the pointer while the list takes the capture, then lets it go.
    const Window root = DefaultRootWindow(probe_);
    // A grab on the root window through probe_, which must succeed before the platform asks for
    // its own capture.
    ASSERT_EQ(XGrabPointer(probe_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                           CurrentTime),
              GrabSuccess);
    XSync(probe_, False);
    platform_.Windows().SetCapture(list.Window);
    // Though the X grab is refused at this point, the platform's record already names the list as
    // the capture.
    EXPECT_EQ(platform_.Windows().Capture(), list.Window);
    XUngrabPointer(probe_, CurrentTime);
    XSync(probe_, False);
    // After the other client lets go, Settle gives the platform time to take the grab.
    Settle();

    // A press far outside the list, on the bare desktop, still reaches it.
    const Point origin = ClientOrigin(list.Window);
    // The screen's bottom-right corner, 20 pixels in: outside the list and the main window.
    const Point outside{DisplayWidth(probe_, 0) - 20, DisplayHeight(probe_, 0) - 20};
    ASSERT_EQ(Shell("xdotool mousemove " + std::to_string(outside.X) + " " +
                    std::to_string(outside.Y) + " click 1"),
              0);
    ASSERT_TRUE(PumpUntil([&] { return list.Got(MessageKind::MouseDown); }));
    // The press is reported relative to the list's client origin, so it lands far outside its 97
    // by 160 area.
    EXPECT_EQ(list.Of(MessageKind::MouseDown)[0].Pos,
              (Point{outside.X - origin.X, outside.Y - origin.Y}));
    platform_.Windows().ReleaseCapture();

    // Released, the pointer is free for the other client again.
    Settle();
    // probe_ can grab again only if the platform has given up its own grab.
    EXPECT_EQ(XGrabPointer(probe_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                           CurrentTime),
              GrabSuccess);
    XUngrabPointer(probe_, CurrentTime);
    XSync(probe_, False);
}

TEST_F(X11PlatformTest, ReleasingTheCaptureFreesThePointerAfterItMovedToARefusedGrab) {
    const WindowId main = ShowMain();
    // X refuses a pointer grab on a window that is not viewable, so the capture moved here has no
    // grab of its own.
    Recorder hidden(platform_);  // never shown: its grab is refused
    WindowParams params;
    params.Kind = WindowKind::Popup;
    params.ClientSize = {50, 50};
    hidden.Window = platform_.Windows().OpenWindow(params, &hidden);
    platform_.Windows().SetCapture(main);
    platform_.Windows().SetCapture(hidden.Window);
    // The release must still undo the main window's grab even though the last SetCapture failed.
    platform_.Windows().ReleaseCapture();
    Settle();
    const Window root = DefaultRootWindow(probe_);
    // The other client's grab succeeds only if no grab of the platform's is left.
    EXPECT_EQ(XGrabPointer(probe_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                           CurrentTime),
              GrabSuccess);
    XUngrabPointer(probe_, CurrentTime);
    XSync(probe_, False);
}

TEST_F(X11PlatformTest, AWmStateWrittenInAnotherFormatIsIgnored) {
    const WindowId main = ShowMain();
    const Atom wmState = XInternAtom(probe_, "WM_STATE", False);
    // Another client writes WM_STATE as bytes. Taken for 32-bit items, eight bytes would say
    // "iconic" and a single one would be read past its end.
    for (const std::string& bytes :
         {std::string("\x03", 1), std::string("\x03\0\0\0\0\0\0\0", 8)}) {
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
        // The property is of type WM_STATE in format 8, which the window manager does not write.
        // After each write the window must stay normal.
        XChangeProperty(probe_, Xid(main), wmState, wmState, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
        XSync(probe_, False);
        Settle();
        EXPECT_FALSE(main_.Got(MessageKind::Minimize));
        EXPECT_EQ(platform_.Windows().WindowState(main), ShowState::Normal);
    }
}

TEST_F(X11PlatformTest, AWindowTooLargeIsRefusedWithAClearErrorAndTheConnectionLives) {
    WindowParams huge;
    huge.Caption = "Huge";
    huge.ClientSize = {40000, 300};
    // The inner try checks the exception's text and rethrows it, so EXPECT_THROW still sees the
    // type.
    EXPECT_THROW(
        {
            try {
                platform_.Windows().OpenWindow(huge, &main_);
            } catch (const EOutOfResources& e) {
                EXPECT_EQ(e.Message(),
                          "Window too large: 40000 x 300 pixels (at most 16384 a side)");
                throw;
            }
        },
        EOutOfResources);
    // A refused window leaves nothing behind in the platform's list.
    EXPECT_TRUE(platform_.Windows().TopLevelWindows().empty());

    const WindowId main = ShowMain();
    // 20000 is more than the 16384 a side named in the message above, so resizing a window that
    // already exists is refused too.
    EXPECT_THROW(platform_.Windows().SetClientSize(main, {300, 20000}), EOutOfResources);
    // The window keeps its old size after a refused resize.
    EXPECT_EQ(platform_.Windows().ClientSize(main), kClient);
    platform_.Drawing().InvalidateRect(main, {0, 0, kClient.Width, kClient.Height});
    main_.Messages.clear();
    // A paint after the errors shows that the connection and the loop still work.
    EXPECT_TRUE(PumpUntil([&] { return main_.Got(MessageKind::Paint); }));
}

TEST_F(X11PlatformTest, ExposureIsCopiedBackFromTheBufferWithoutAPaint) {
    const WindowId main = ShowMain();
    Settle();
    const Point origin = ClientOrigin(main);
    // What the screen shows at a point of the client area.
    const auto pixel = [&](Point client) {
        // Reads one pixel from the root window, where the screen's contents show whatever window
        // lies over that point.
        XImage* image = XGetImage(probe_, DefaultRootWindow(probe_), origin.X + client.X,
                                  origin.Y + client.Y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Keeps the low 24 bits, the red, green and blue bytes of the pixel value.
        return value & 0xFFFFFF;
    };
    // The colours the main window is expected to show at these two points once it is painted.
    EXPECT_EQ(pixel({30, 30}), 0xC80000UL);
    EXPECT_EQ(pixel({200, 200}), 0xC0C0C0UL);

    const std::size_t paints = main_.Of(MessageKind::Paint).size();
    // Another client's window covers ours for a moment.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x0000FF;
    // A 300 by 300 override-redirect window at the client origin covers both test points; the
    // window manager does not move it.
    const Window cover = XCreateWindow(probe_, DefaultRootWindow(probe_), origin.X, origin.Y, 300,
                                       300, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    // XMapRaised puts the cover on top of the stack, above the main window.
    XMapRaised(probe_, cover);
    XSync(probe_, False);
    EXPECT_EQ(pixel({30, 30}), 0x0000FFUL);
    XDestroyWindow(probe_, cover);
    XSync(probe_, False);
    Settle();
    EXPECT_EQ(pixel({30, 30}), 0xC80000UL);
    EXPECT_EQ(pixel({200, 200}), 0xC0C0C0UL);
    // The colours are back with the same number of paints as before, so the exposed area was drawn
    // without a new Paint.
    EXPECT_EQ(main_.Of(MessageKind::Paint).size(), paints);
}

TEST_F(X11PlatformTest, TheTimersHaveALimitOfSixtyFour) {
    const WindowId main = ShowMain();
    // An interval of 100000 ms keeps every timer from firing during the test.
    for (std::uint32_t id = 1; id <= 64; ++id)
        ASSERT_TRUE(platform_.Loop().SetTimer(main, id, 100000));
    // The 65th id is refused once 64 are set on the window.
    EXPECT_FALSE(platform_.Loop().SetTimer(main, 65, 100000));
}

TEST_F(X11PlatformTest, WaitingWithNothingToDoSleepsWithoutWakingUp) {
    const WindowId main = ShowMain();
    Settle();
    // One timer 2 s away: the loop should sleep through until it is due, once.
    ASSERT_TRUE(platform_.Loop().SetTimer(main, 1, 2000));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    int waits = 0;
    Message message;
    while (!main_.Got(MessageKind::Timer)) {
        while (platform_.Loop().PeekNextMessage(message))
            platform_.Loop().DispatchToWindow(message);
        // The timer may come during the dispatch, so the loop stops before another wait.
        if (main_.Got(MessageKind::Timer)) break;
        platform_.Loop().WaitMessage();
        ++waits;
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // One wait should reach the timer; a second is allowed for a message still pending from the
    // Settle.
    EXPECT_LE(waits, 2);
    // Each time the process blocks and then wakes counts as a voluntary context switch, so a loop
    // that wakes often would exceed three.
    EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, 3);
    std::printf("2 s of idle: %d waits, %ld voluntary context switches\n", waits,
                after.ru_nvcsw - before.ru_nvcsw);
}

TEST_F(X11PlatformTest, AChangeOfTheXResourcesIsASettingsChangeWithTheNewDpi) {
    // The same Settle lets the platform handle its start before the first change of the root
    // window's property.
    Settle();  // the platform listens to the root window from here on
    const Window root = DefaultRootWindow(probe_);
    struct Case {
        const char* Dpi;  // none: the resources are deleted
        int Expected;
    };
    // Pixels per inch stay within 48 to 480, whatever the resources say.
    const Case cases[] = {{"120", 120}, {"7000", 480}, {"481", 480}, {"20", 48},
                          {"0", 96},    {"junk", 96},  {nullptr, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dpi != nullptr ? c.Dpi : "deleted");
        app_.Messages.clear();
        if (c.Dpi != nullptr) {
            // A resource database like the one a desktop writes: one entry per line, a name, a
            // colon, a tab and the value.
            const std::string resources =
                std::string("Xft.antialias:\t1\nXft.dpi:\t") + c.Dpi + "\n";
            // RESOURCE_MANAGER on the root window holds the server's resources; the platform must
            // take each change as a SettingsChanged on the application window.
            XChangeProperty(probe_, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(resources.data()),
                            static_cast<int>(resources.size()));
        } else {
            XDeleteProperty(probe_, root, XA_RESOURCE_MANAGER);
        }
        XSync(probe_, False);
        // PumpUntil checks the condition before it pumps, so app_ is cleared first or the previous
        // case's message would end the wait at once.
        ASSERT_TRUE(PumpUntil([&] { return app_.Got(MessageKind::SettingsChanged); }));
        EXPECT_EQ(platform_.Facts().PixelsPerInch(), c.Expected);
    }
}

TEST_F(X11PlatformTest, TheSessionsEndAsksTheApplicationWindowThenEndsIt) {
    for (const bool mayEnd : {false, true}) {
        SCOPED_TRACE(mayEnd ? "may end" : "may not end");
        app_.Messages.clear();
        // Answer is what app_ replies to QueryEndSession.
        app_.Answer = mayEnd;
        quits_.clear();
        // The test raises SIGTERM in its own process, and the platform takes it as the session's
        // end.
        ASSERT_EQ(raise(SIGTERM), 0);
        ASSERT_TRUE(PumpUntil([&] { return app_.Got(MessageKind::QueryEndSession); }));
        // Settle gives an EndSession and a quit, if any follow the query, time to arrive before
        // the record is read.
        Settle();
        std::vector<MessageKind> kinds;
        for (const Message& m : app_.Messages) kinds.push_back(m.Kind);
        if (mayEnd) {
            EXPECT_EQ(kinds, (std::vector<MessageKind>{MessageKind::QueryEndSession,
                                                       MessageKind::EndSession}));
            // When the end is allowed, the loop takes exactly one quit message, with code 0.
            EXPECT_EQ(quits_, std::vector<int>{0});
        } else {
            EXPECT_EQ(kinds, std::vector<MessageKind>{MessageKind::QueryEndSession});
            // A refusal leaves the program running: no EndSession and no quit.
            EXPECT_TRUE(quits_.empty());
        }
    }
}

TEST_F(X11PlatformTest, TheClipboardIsServedToOtherClientsAndReadFromThem) {
    platform_.Desktop().SetClipboardText("Дней 14");
    // A 1 by 1 window of probe_'s own that is never mapped; it only receives the converted
    // clipboard contents.
    const Window requestor =
        XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(probe_, "CLIPBOARD", False);
    const Atom property = XInternAtom(probe_, "TEST_CLIP", False);
    // Asks the clipboard's owner to convert to the target and put the result in TEST_CLIP on the
    // requestor. The platform's loop must run for the owner to answer, which is why the wait is a
    // PumpUntil.
    const auto request = [&](const char* target) {
        XConvertSelection(probe_, clipboard, XInternAtom(probe_, target, False), property,
                          requestor, CurrentTime);
        XFlush(probe_);
        XEvent event{};
        EXPECT_TRUE(PumpUntil([&] {
            return XCheckTypedWindowEvent(probe_, requestor, SelectionNotify, &event) == True;
        }));
        // The owner reports a refusal by a SelectionNotify whose property is None, so any other
        // property than the one asked for counts as refused.
        return event.xselection.property == property ? StringOf(probe_, requestor, "TEST_CLIP")
                                                     : std::string("(refused)");
    };
    EXPECT_EQ(request("UTF8_STRING"), "Дней 14");
    // Each of the four Cyrillic letters, outside Latin-1, becomes a question mark in a STRING; the
    // space and digits stay.
    EXPECT_EQ(request("STRING"), "???? 14");
    EXPECT_EQ(request("INTEGER"), "(refused)");
    // While the platform owns the clipboard, it reads its own text back.
    EXPECT_EQ(platform_.Desktop().ClipboardText(), "Дней 14");

    // Another program takes the clipboard over and answers from its own thread.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window owner = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom otherClipboard = XInternAtom(other, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(other, "UTF8_STRING", False);
    XSetSelectionOwner(other, otherClipboard, owner, CurrentTime);
    XSync(other, False);
    std::thread server([&] {
        XEvent event{};
        // Skips the connection's other events until the first selection request.
        XNextEvent(other, &event);
        while (event.type != SelectionRequest) XNextEvent(other, &event);
        const XSelectionRequestEvent& r = event.xselectionrequest;
        XEvent reply{};
        // The fields in their declared order: type, serial, send_event, display, requestor,
        // selection, target, property and time; the property starts at 0, None, which is a
        // refusal.
        reply.xselection = {SelectionNotify, 0,        True, other, r.requestor,
                            r.selection,     r.target, 0,    r.time};
        // Only UTF-8 is answered with text; any other target is refused.
        if (r.target == utf8) {
            const std::string text = "Недель 2";
            XChangeProperty(other, r.requestor, r.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
            reply.xselection.property = r.property;
        }
        // An event mask of 0 delivers the SelectionNotify to the requestor window's client, which
        // is what a selection owner must do.
        XSendEvent(other, r.requestor, False, 0, &reply);
        XSync(other, False);
    });
    // The Settle lets the platform handle losing the selection, so ClipboardText must ask the new
    // owner instead of returning its own text.
    Settle();  // our platform hears that it lost the selection
    EXPECT_EQ(platform_.Desktop().ClipboardText(), "Недель 2");
    // The thread ends after its one answer, so it is joined before the connection it uses is
    // closed.
    server.join();
    XCloseDisplay(other);
    XDestroyWindow(probe_, requestor);
}

TEST_F(X11PlatformTest, TheFactsOfTheProcessComeFromTheSystemAndTheLocale) {
    // The screen size is the default screen's, as probe_ sees it.
    EXPECT_EQ(platform_.Facts().ScreenSize(), (Size{DisplayWidth(probe_, DefaultScreen(probe_)),
                                                    DisplayHeight(probe_, DefaultScreen(probe_))}));
    EXPECT_EQ(platform_.Facts().StartupShowState(), ShowState::Normal);
    // The program file name is the path of the running test binary.
    EXPECT_TRUE(platform_.Facts().ProgramFileName().ends_with("/x11_tests"))
        << platform_.Facts().ProgramFileName();
    // The short weekday names come from the C.UTF-8 locale that the tests run in, Sunday first.
    EXPECT_EQ(platform_.Facts().ShortWeekdayNames(),
              (std::array<std::string, 7>{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    // Cyrillic capitals are lowered as well as Latin ones.
    EXPECT_EQ(LowerCaseUtf8("ДНЕЙ Calendar"), "дней calendar");
    EXPECT_EQ(platform_.Drawing().SystemFontHeight(), 13);
    EXPECT_EQ(platform_.Drawing().BorderHeight(), 1);
}

}  // namespace

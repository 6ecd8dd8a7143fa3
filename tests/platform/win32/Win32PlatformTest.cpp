#include "platform/win32/Win32Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/LoadedModule.h"
#include "platform/LocaleText.h"
#include "platform/PaintScope.h"
#include "platform/win32/Win32SystemFacts.h"
#include "tests/platform/EdgeCases.h"
#include "tests/platform/Recorder.h"

namespace spanly {
namespace {

class Win32PlatformTest : public ::testing::Test {
  protected:
    WindowId OpenMainWindow() {
        WindowParams params;
        params.Caption = "Spanly";
        params.Position = {238, 157};
        params.ClientSize = {336, 369};
        return platform.Windows().OpenWindow(params, &recorder);
    }
    // Takes and dispatches messages until the condition holds, at most for about a second. An
    // error that a handler throws arrives here and is kept in handlerError.
    template <class Condition>
    bool RunUntil(Condition done) {
        for (int turn = 0; turn < 1000 && !done(); ++turn) {
            Message message;
            if (!platform.Loop().PeekNextMessage(message)) {
                Sleep(1);
                continue;
            }
            try {
                platform.Loop().DispatchToWindow(message);
            } catch (const std::runtime_error& error) {
                handlerError = error.what();
            }
        }
        return done();
    }

    Win32Platform platform{GetModuleHandleW(nullptr)};
    Recorder recorder;
    std::string handlerError;
};

TEST_F(Win32PlatformTest, MainWindowHasItsClientSizeAtItsPlaceAndNoMaximizeBox) {
    const WindowId window = OpenMainWindow();
    ASSERT_NE(window, kNoWindow);
    EXPECT_EQ(platform.Windows().ClientSize(window), (Size{336, 369}));
    const Point client = platform.Windows().ClientToScreen(window, {0, 0});
    EXPECT_GT(client.X, 238);  // inside the frame that starts at the outer corner
    EXPECT_GT(client.Y, 157);
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
}

// The taskbar button is the application window's; minimised, it takes the program's windows off
// the screen with it, whatever the system does with an owner's windows that are no pop-ups.
TEST_F(Win32PlatformTest, MinimisingTheApplicationWindowTakesItsWindowsOffTheScreen) {
    WindowParams params;
    params.Kind = WindowKind::Application;
    params.Caption = "spanly";
    Recorder applicationRecorder;
    const WindowId application = platform.Windows().OpenWindow(params, &applicationRecorder);
    params = {};
    params.Owner = application;
    params.Caption = "Spanly";
    params.ClientSize = {336, 369};
    const WindowId main = platform.Windows().OpenWindow(params, &recorder);
    platform.Windows().ShowWindow(main, ShowState::Normal);
    EXPECT_TRUE(platform.Windows().IsWindowVisible(application));
    platform.Windows().ShowWindow(application, ShowState::Minimized);
    EXPECT_TRUE(platform.Windows().IsWindowVisible(application));
    EXPECT_EQ(platform.Windows().WindowState(application), ShowState::Minimized);
    EXPECT_FALSE(platform.Windows().IsWindowVisible(main));
}

TEST_F(Win32PlatformTest, TextsPassTheWideInterfacesUnchanged) {
    const WindowId window = OpenMainWindow();
    const std::string text = "Дней между двумя датами ✓";
    platform.Windows().SetWindowCaption(window, text);
    EXPECT_EQ(platform.Windows().WindowText(window), text);
    platform.Desktop().SetClipboardText(text);
    EXPECT_EQ(platform.Desktop().ClipboardText(), text);
    EXPECT_EQ(LowerCaseUtf8("ДНЕЙ Weeks"), "дней weeks");
}

// Under any user locale (the test runs under a Russian and an English one): the window's font is
// the designed raster face with its Cyrillic letters, whose widths the layout stores. The
// system's Western face would measure the Russian captions as boxes, a stand-in as wider text
// on a shorter line.
TEST_F(Win32PlatformTest, WindowFontMeasuresTheRussianCaptionsAsDesigned) {
    Canvas& canvas = platform.Drawing().MeasuringCanvas();
    const Font font;
    EXPECT_EQ(canvas.TextExtent("0", font), (Size{6, 13}));
    EXPECT_EQ(canvas.TextExtent("Дней между двумя датами", font).Width, 137);
    EXPECT_EQ(canvas.TextExtent("Недель", font).Width, 38);
}

TEST_F(Win32PlatformTest, ErrorOfAHandlerIsRethrownAfterTheSystemCallReturns) {
    const WindowId window = OpenMainWindow();
    recorder.OnMessage = [](const Message& m) {
        if (m.Kind == MessageKind::Timer) throw std::runtime_error("thrown by the handler");
    };
    ASSERT_TRUE(platform.Loop().SetTimer(window, 1, 1));
    EXPECT_TRUE(RunUntil([&] { return !handlerError.empty(); }));
    EXPECT_EQ(handlerError, "thrown by the handler");
}

TEST_F(Win32PlatformTest, PaintIsDrawnThroughTheBufferOntoTheWindow) {
    const WindowId window = OpenMainWindow();
    platform.Windows().ShowWindow(window, ShowState::Normal);
    Canvas& canvas = platform.Drawing().BeginPaint(window, {0, 0, 336, 369});
    canvas.FillRect({0, 0, 336, 369}, kWhite);
    canvas.Translate(10, 20);
    canvas.ClipTo({0, 0, 5, 5});
    canvas.FillRect({0, 0, 100, 100}, Color{0, 0, 128});
    platform.Drawing().EndPaint(window);
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    const HDC dc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(dc, 12, 22), RGB(0, 0, 128));      // inside the translated clip
    EXPECT_EQ(GetPixel(dc, 16, 22), RGB(255, 255, 255));  // right of the clip
    EXPECT_EQ(GetPixel(dc, 9, 19), RGB(255, 255, 255));   // before the origin
    ReleaseDC(hwnd, dc);
}

// The desktop's colours and its high contrast as a test sets them: Wine changes neither for a
// running program.
class TestColors final : public Win32ColorSource {
  public:
    Color SystemColor(SysColor) const override { return Face; }
    bool HighContrast() const override { return High; }
    Color Face = kSilver;
    bool High = false;
};

// Both messages of a change of the system's colours or settings repaint the window, which draws
// in the colours of that moment.
TEST_F(Win32PlatformTest, AColourOrSettingsChangeRepaintsTheWindowInTheColoursNowInUse) {
    TestColors colors;
    platform.Drawing().UseColors(colors);
    EXPECT_FALSE(platform.Drawing().HighContrast());
    colors.High = true;
    EXPECT_TRUE(platform.Drawing().HighContrast());

    const WindowId window = OpenMainWindow();
    recorder.OnMessage = [&](const Message& m) {
        if (m.Kind != MessageKind::Paint) return;
        const PaintScope paint(platform.Drawing(), m.Window, m.Area);
        paint.Canvas().FillRect({0, 0, 336, 369},
                                platform.Drawing().SystemColor(SysColor::BtnFace));
    };
    platform.Windows().ShowWindow(window, ShowState::Normal);
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    const auto shows = [hwnd](Color c) {
        const HDC dc = GetDC(hwnd);
        const COLORREF pixel = GetPixel(dc, 100, 100);
        ReleaseDC(hwnd, dc);
        return pixel == RGB(c.R, c.G, c.B);
    };
    ASSERT_TRUE(RunUntil([&] { return shows(kSilver); }));
    struct Change {
        UINT Message;
        Color Face;
    };
    for (const Change change :
         {Change{WM_SYSCOLORCHANGE, kBlack}, Change{WM_SETTINGCHANGE, kWhite}}) {
        SCOPED_TRACE(change.Message);
        colors.Face = change.Face;
        EXPECT_FALSE(RunUntil([&] { return shows(change.Face); })) << "nothing repaints unasked";
        SendMessageW(hwnd, change.Message, 0, 0);
        EXPECT_TRUE(RunUntil([&] { return shows(change.Face); }));
    }
}

// A desktop whose every system colour is its own.
class DistinctColors final : public Win32ColorSource {
  public:
    Color SystemColor(SysColor color) const override { return DistinctColor(color); }
    bool HighContrast() const override { return false; }
};

// Each kind of edge drawn on the window, one beside the other, and the window's pixels read back.
class Win32EdgeTest : public Win32PlatformTest {
  protected:
    static constexpr Rect kFirst{10, 10, 30, 24};
    static Rect Place(std::size_t i) { return kFirst.Offset(static_cast<int>(i) * 30, 0); }

    Win32EdgeTest() : window(OpenMainWindow()), hwnd(HwndOf(window)) {
        platform.Windows().ShowWindow(window, ShowState::Normal);
    }
    void DrawEveryKind() {
        Canvas& canvas = platform.Drawing().BeginPaint(window, {0, 0, 336, 369});
        canvas.FillRect({0, 0, 336, 369}, kGround);
        for (std::size_t i = 0; i < std::size(kEdgeCases); ++i) {
            canvas.DrawEdge(Place(i), kEdgeCases[i].Kind);
        }
        platform.Drawing().EndPaint(window);
    }
    Color At(Point p) const {
        const HDC dc = GetDC(hwnd);
        const COLORREF pixel = GetPixel(dc, p.X, p.Y);
        ReleaseDC(hwnd, dc);
        return {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
    }
    static HWND HwndOf(WindowId window) {
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    }

    static constexpr Color kGround{0, 0, 255};
    WindowId window;
    HWND hwnd;
};

// The edges follow the colours the controls are drawn in, not the system's own.
TEST_F(Win32EdgeTest, EdgesAreDrawnInTheColoursInUse) {
    const DistinctColors colors;
    platform.Drawing().UseColors(colors);
    DrawEveryKind();
    for (std::size_t i = 0; i < std::size(kEdgeCases); ++i) {
        const EdgeCase& edge = kEdgeCases[i];
        for (const EdgePixel& pixel : EdgePixels(edge, Place(i))) {
            EXPECT_EQ(At(pixel.At), DistinctColor(pixel.Shows))
                << edge.Name << " at " << pixel.At.X << ", " << pixel.At.Y;
        }
        EXPECT_EQ(At(InsideEdge(edge, Place(i))), kGround) << edge.Name;
    }
}

// In the system's own colours an edge is the system's own edge, pixel for pixel.
TEST_F(Win32EdgeTest, EdgesInTheSystemsColoursAreTheSystemsOwn) {
    struct Own {
        Edge Kind;
        UINT Flags;
    };
    constexpr Own own[] = {{Edge::RaisedInner, BDR_RAISEDINNER},
                           {Edge::Raised, EDGE_RAISED},
                           {Edge::Sunken, EDGE_SUNKEN},
                           {Edge::SunkenOuter, BDR_SUNKENOUTER}};
    const auto flags = [&own](Edge kind) {
        return std::find_if(std::begin(own), std::end(own),
                            [kind](const Own& o) { return o.Kind == kind; })
            ->Flags;
    };
    DrawEveryKind();
    // The system's edges one row below.
    constexpr int kBelow = 30;
    const HDC dc = GetDC(hwnd);
    for (std::size_t i = 0; i < std::size(kEdgeCases); ++i) {
        const Rect r = Place(i).Offset(0, kBelow);
        RECT rect{r.Left, r.Top, r.Right, r.Bottom};
        ::DrawEdge(dc, &rect, flags(kEdgeCases[i].Kind), BF_RECT);
    }
    ReleaseDC(hwnd, dc);
    for (std::size_t i = 0; i < std::size(kEdgeCases); ++i) {
        const Rect around = Place(i).Inflate(1, 1);
        for (int y = around.Top; y < around.Bottom; ++y) {
            for (int x = around.Left; x < around.Right; ++x) {
                EXPECT_EQ(At({x, y}), At({x, y + kBelow}))
                    << kEdgeCases[i].Name << " at " << x << ", " << y;
            }
        }
    }
}

// The weekday names of other locales are in scripts the window's face lacks: they are drawn in
// faces that have them, on the window font's line. Two characters drawn in the window's face
// would both be its missing-glyph box, and a joined script's word laid out letter by letter
// would be as wide as its letters apart.
TEST_F(Win32PlatformTest, TextsOfOtherScriptsAreDrawnInFacesThatHaveThem) {
    const WindowId window = OpenMainWindow();
    platform.Windows().ShowWindow(window, ShowState::Normal);
    const Font font;
    Canvas& canvas = platform.Drawing().BeginPaint(window, {0, 0, 336, 369});
    canvas.FillRect({0, 0, 336, 369}, kWhite);
    canvas.DrawTextRun({0, 0}, "日", font, kBlack);
    canvas.DrawTextRun({20, 0}, "月", font, kBlack);
    platform.Drawing().EndPaint(window);
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    const HDC dc = GetDC(hwnd);
    const auto ink = [dc](int left) {
        std::vector<bool> dark;
        for (int y = 0; y < 16; ++y) {
            for (int x = left; x < left + 16; ++x)
                dark.push_back(GetPixel(dc, x, y) != RGB(255, 255, 255));
        }
        return dark;
    };
    EXPECT_NE(ink(0), ink(20));
    ReleaseDC(hwnd, dc);

    Canvas& measure = platform.Drawing().MeasuringCanvas();
    EXPECT_EQ(measure.TextExtent("日", font).Height, 13);
    const std::string letters[] = {"ا", "ل", "أ", "ح", "د"};
    int apart = 0;
    for (const std::string& letter : letters) apart += measure.TextExtent(letter, font).Width;
    EXPECT_LT(measure.TextExtent("الأحد", font).Width, apart);
}

TEST(StartupShowState, OnlyAMaximisedAndAnInactiveMinimisedStartChangeTheMainWindow) {
    const std::pair<int, ShowState> cases[] = {
        {SW_SHOWMAXIMIZED, ShowState::Maximized}, {SW_SHOWMINNOACTIVE, ShowState::Minimized},
        {SW_SHOWMINIMIZED, ShowState::Normal},    {SW_SHOWDEFAULT, ShowState::Normal},
        {SW_SHOWNORMAL, ShowState::Normal},
    };
    for (const auto& [command, expected] : cases) {
        EXPECT_EQ(Win32SystemFacts::ShowStateOfCommand(command), expected) << command;
    }
}

TEST(LoadedModuleTest, NamesTheProgramFileAndTheOffsetInIt) {
    static const int inThisProgram = 0;
    const auto module = ModuleContaining(&inThisProgram);
    ASSERT_TRUE(module.has_value());
    EXPECT_EQ(module->FileName, "win32_platform_tests.exe");
    const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    EXPECT_EQ(module->Offset, reinterpret_cast<std::uintptr_t>(&inThisProgram) - base);
    EXPECT_FALSE(ModuleContaining(nullptr).has_value());
}

}  // namespace
}  // namespace spanly

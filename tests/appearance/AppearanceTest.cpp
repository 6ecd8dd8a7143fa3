// The desktop's dark and high-contrast settings as a GNOME desktop gives them: changed with
// gsettings, served by the real desktop portal (xdg-desktop-portal with its GTK back end) on the
// private desktop of tests/atspi/desktop.sh, and looked at on the screen. Each contrast is
// measured from the window's pixels as WCAG's ratio: the strongest pixel of a text against the
// ground around it. Every test that changes a setting checks that the window shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/appearance/ContrastRatio.h"
#include "tests/x11e2e/ChildProcess.h"
#include "tests/x11e2e/DisplayProbe.h"

using namespace spanly;
using namespace spanly::test;

namespace {

// Where the window shows what is measured, in its client area (the layout's places).
constexpr Rect kCaption{8, 8, 145, 21};     // "Дней между двумя датами"
constexpr Rect kHeaders{8, 48, 329, 67};    // the first calendar's weekday names
constexpr Rect kDays{8, 68, 329, 188};      // its six weeks
constexpr Rect kMonthList{8, 24, 105, 45};  // the first month list, with its sunken edge
constexpr Point kFace{4, 4};                // the window's face

// A screen pixel, 0xRRGGBB, as a colour.
Color Rgb(std::uint32_t pixel) {
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

double Luminance(std::uint32_t pixel) { return RelativeLuminance(Rgb(pixel)); }

double Contrast(std::uint32_t a, std::uint32_t b) { return ContrastRatio(Rgb(a), Rgb(b)); }

std::uint32_t At(const Pixels& p, Point at) {
    return p.Values[static_cast<std::size_t>(at.Y) * p.Width + at.X];
}

// The colour most of the area shows, and the strongest contrast of any pixel there against it;
// pixels inside `skip` are left out.
struct Ground {
    std::uint32_t Color = 0;
    double Ink = 1;
};

Ground Measure(const Pixels& p, const Rect& area, const Rect& skip = {}) {
    std::map<std::uint32_t, int> counts;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (!skip.Contains({x, y})) ++counts[At(p, {x, y})];
        }
    }
    Ground g;
    g.Color = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                  return a.second < b.second;
              })->first;
    for (const auto& [color, count] : counts) g.Ink = std::max(g.Ink, Contrast(color, g.Color));
    return g;
}

// The selected day: where the days show blocks of a ground not their own (text and grid lines are
// thinner than a block).
Rect SelectedDay(const Pixels& p, std::uint32_t daysGround) {
    constexpr int kBlock = 7;
    Rect found;
    for (int y = kDays.Top; y + kBlock <= kDays.Bottom; ++y) {
        for (int x = kDays.Left; x + kBlock <= kDays.Right; ++x) {
            const std::uint32_t c = At(p, {x, y});
            if (Contrast(c, daysGround) < 1.5) continue;
            bool block = true;
            for (int i = 0; i < kBlock * kBlock && block; ++i) {
                block = At(p, {x + i % kBlock, y + i / kBlock}) == c;
            }
            if (!block) continue;
            const Rect piece{x, y, x + kBlock, y + kBlock};
            found = found.IsEmpty() ? piece : found.Union(piece);
        }
    }
    return found;
}

void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

class Appearance : public ::testing::Test {
  protected:
    ~Appearance() override {
        if (portalStopped_ > 0) kill(portalStopped_, SIGCONT);
    }

    // The portal asked once and its answer waited for, so that it is up, its back end with it,
    // before the program asks and before a setting changes: a change made while the back end
    // is still starting may never be signalled.
    void WarmPortal() {
        Shell(
            "gdbus call --session --dest org.freedesktop.portal.Desktop --object-path "
            "/org/freedesktop/portal/desktop --method org.freedesktop.portal.Settings.Read "
            "org.gnome.desktop.a11y.interface high-contrast >/dev/null");
    }

    void Start() {
        ChildProcess::Options options;
        options.Environment = {"LC_ALL=C.UTF-8", std::string("LD_PRELOAD=") + kFixedToday,
                               "SPANLY_TEST_TODAY=2000-01-31"};
        program_ = std::make_unique<ChildProcess>(std::vector<std::string>{kProgram}, options);
        window_ = probe_.WaitForWindow(program_->Pid(), "Spanly");
        ASSERT_NE(window_, 0u) << program_->ErrorOutput();
        // Until the first paint is whole: the window shows something of ours, the same twice.
        Pixels last;
        ASSERT_TRUE(WaitUntil([&] {
            Pixels now = Screen();
            const bool settled = At(now, kFace) != 0 && now == last;
            last = std::move(now);
            return settled;
        }));
    }

    Pixels Screen() { return probe_.Picture(window_); }
    // Waits until the face has the luminance asked for: the setting has reached the window.
    Pixels ScreenOnceFace(bool dark) {
        Pixels shown;
        EXPECT_TRUE(WaitUntil([&] {
            shown = Screen();
            return (Luminance(At(shown, kFace)) < 0.2) == dark;
        })) << "the face stayed "
            << std::hex << At(shown, kFace);
        return shown;
    }
    void Set(const std::string& schema, const std::string& key, const std::string& value) {
        Shell("gsettings set " + schema + " " + key + " " + value);
    }

    // The contrasts that the set must hold, measured and said for the record.
    void ExpectReadable(const Pixels& p, const std::string& set) {
        const Ground caption = Measure(p, kCaption);
        const Ground headers = Measure(p, kHeaders);
        const Ground days = Measure(p, kDays);
        const Rect selected = SelectedDay(p, days.Color);
        ASSERT_FALSE(selected.IsEmpty());
        const Ground otherDays = Measure(p, kDays, selected);
        const Ground day = Measure(p, selected);
        double edge = 1;
        const std::uint32_t face = At(p, kFace);
        for (int x = kMonthList.Left; x < kMonthList.Right; ++x) {
            for (const int y : {kMonthList.Top, kMonthList.Top + 1, kMonthList.Bottom - 2,
                                kMonthList.Bottom - 1}) {
                edge = std::max(edge, Contrast(At(p, {x, y}), face));
            }
        }
        const double selection = Contrast(day.Color, otherDays.Color);
        std::printf(
            "%s: caption %.2f, weekday names %.2f, days %.2f, selected day %.2f, "
            "selection against the days %.2f, edge %.2f\n",
            set.c_str(), caption.Ink, headers.Ink, otherDays.Ink, day.Ink, selection, edge);
        EXPECT_GE(caption.Ink, 7);
        EXPECT_GE(headers.Ink, 7);
        EXPECT_GE(otherDays.Ink, 7);
        EXPECT_GE(day.Ink, 7);
        EXPECT_GE(selection, 3);
        EXPECT_GE(edge, 3);
        p.SavePng(std::string(kPictures) + "/" + set + ".png");
    }

    // The running portal, asked once so that the bus starts it, then stopped: it owns its name
    // and never answers.
    void StopPortal() {
        Shell(
            "gdbus call --session --dest org.freedesktop.portal.Desktop --object-path "
            "/org/freedesktop/portal/desktop --method org.freedesktop.portal.Settings.Read "
            "org.freedesktop.appearance color-scheme >/dev/null");
        FILE* answer = popen(
            "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
            "--method org.freedesktop.DBus.GetConnectionUnixProcessID "
            "org.freedesktop.portal.Desktop",
            "r");
        ASSERT_NE(answer, nullptr);
        unsigned pid = 0;
        ASSERT_EQ(std::fscanf(answer, "(uint32 %u,)", &pid), 1);
        pclose(answer);
        ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGSTOP), 0);
        portalStopped_ = static_cast<pid_t>(pid);
    }

    static constexpr const char* kProgram = SPANLY_PROGRAM;
    static constexpr const char* kFixedToday = SPANLY_FIXED_TODAY_LIBRARY;
    static constexpr const char* kPictures = SPANLY_PICTURES;
    DisplayProbe probe_{""};
    std::unique_ptr<ChildProcess> program_;
    XWindow window_ = 0;
    pid_t portalStopped_ = -1;
};

TEST_F(Appearance, DarkAtStartAndLive) {
    WarmPortal();
    Set("org.gnome.desktop.interface", "color-scheme", "prefer-dark");
    Start();
    const Pixels dark = ScreenOnceFace(true);
    ExpectReadable(dark, "dark");
    Set("org.gnome.desktop.interface", "color-scheme", "default");
    const Pixels classic = ScreenOnceFace(false);
    ExpectReadable(classic, "classic");
    Set("org.gnome.desktop.interface", "color-scheme", "prefer-dark");
    ScreenOnceFace(true);
    EXPECT_TRUE(WaitUntil([&] { return Screen() == dark; }))
        << "the live change draws as the start does";
}

TEST_F(Appearance, HighContrastLiveAndBack) {
    WarmPortal();
    Start();
    const Pixels classic = ScreenOnceFace(false);
    Set("org.gnome.desktop.a11y.interface", "high-contrast", "true");
    Pixels shown;
    ASSERT_TRUE(WaitUntil([&] { return (shown = Screen()) != classic; }));
    ASSERT_TRUE(WaitUntil([&] { return At(shown = Screen(), kFace) == 0xffffff; }));
    ExpectReadable(shown, "high-contrast");
    // High contrast wins over dark.
    Set("org.gnome.desktop.interface", "color-scheme", "prefer-dark");
    Set("org.gnome.desktop.a11y.interface", "high-contrast", "false");
    ScreenOnceFace(true);
    Set("org.gnome.desktop.interface", "color-scheme", "default");
    EXPECT_TRUE(WaitUntil([&] { return Screen() == classic; })) << "back to the classic look";
}

// A portal that owns its name and never answers: the program starts as it does without one.
TEST_F(Appearance, SilentPortalStartsClassic) {
    Set("org.gnome.desktop.interface", "color-scheme", "prefer-dark");
    StopPortal();
    Start();
    EXPECT_FALSE(Luminance(At(Screen(), kFace)) < 0.2);
    EXPECT_TRUE(program_->Running());
}

// On a session bus that has no portal to start.
TEST_F(Appearance, NoPortalStartsClassic) {
    Start();
    const Pixels shown = Screen();
    EXPECT_EQ(At(shown, kFace), 0xd4d0c8u);
    ExpectReadable(shown, "no-portal");
}

}  // namespace

// What the program draws, compared pixel for pixel with renders committed under golden/. On a
// difference the test writes its own render into the build's test folder and names the file;
// look at both, and copy the new render over the golden one only when the new look is right.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "ScriptedRun.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoSurface.h"

using namespace spanly;

namespace {

// Reads one pixel as a 32-bit word and keeps its low 24 bits, so two pixels that differ only in
// the top byte compare equal. The row starts at y times the stride, not the width, because rows
// may be padded; x and y must lie inside the surface.
std::uint32_t RgbAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

void ExpectMatchesGolden(cairo_surface_t* actual, const std::string& name) {
    // Cairo needs a flush before pixel data is read directly, so drawing still pending on the
    // render lands first.
    cairo_surface_flush(actual);
    const std::string goldenPath = std::string(SPANLY_GOLDEN_DIR) + "/" + name + ".png";
    const std::string actualPath = std::string(SPANLY_RENDER_DIR) + "/" + name + ".actual.png";
    // A missing or unreadable file gives a surface in an error state rather than null, and the
    // status check below turns that into a failure.
    const CairoSurface golden(cairo_image_surface_create_from_png(goldenPath.c_str()));
    std::string difference;
    const int width = cairo_image_surface_get_width(actual);
    const int height = cairo_image_surface_get_height(actual);
    if (cairo_surface_status(golden.get()) != CAIRO_STATUS_SUCCESS) {
        difference = "the golden render cannot be read";
    } else if (cairo_image_surface_get_width(golden.get()) != width ||
               cairo_image_surface_get_height(golden.get()) != height) {
        difference = "the size differs from the golden " +
                     std::to_string(cairo_image_surface_get_width(golden.get())) + " x " +
                     std::to_string(cairo_image_surface_get_height(golden.get()));
    } else {
        int count = 0;
        // Rows outer and columns inner, so the first difference noted is the topmost, then
        // leftmost. With 3 differing pixels, the first at 10, 4, the message reads "3 pixels
        // differ, first at 10, 4".
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (RgbAt(actual, x, y) == RgbAt(golden.get(), x, y)) continue;
                if (count++ == 0) {
                    difference = "first at " + std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
        // A full match returns before anything is written, so only failing comparisons leave an
        // .actual.png behind.
        if (count == 0) return;
        difference = std::to_string(count) + " pixels differ, " + difference;
    }
    // Every failure path writes this run's render, including an unreadable golden and a size
    // mismatch. ADD_FAILURE marks the test failed but lets it go on.
    cairo_surface_write_to_png(actual, actualPath.c_str());
    ADD_FAILURE() << name << ": " << difference << "; this run's render is " << actualPath;
}

// The program's visible windows as they lie on the screen, in a picture just large enough to
// hold them: each inside a plain frame with its caption, later windows on top.
CairoSurface ComposeScreen(const HeadlessPlatform& platform) {
    constexpr int kMargin = 8;
    const Point frame = HeadlessWindows::kFrameOffset;
    std::vector<WindowInfo> windows;
    Rect all;
    for (const WindowInfo& info : platform.Windows().All()) {
        // Hidden windows and those of kind Application leave no trace, neither in the bounds nor
        // in the picture.
        if (!info.Visible || info.Kind == WindowKind::Application) continue;
        windows.push_back(info);
        const Rect client = Rect::FromBounds(info.ClientOrigin.X, info.ClientOrigin.Y,
                                             info.ClientSize.Width, info.ClientSize.Height);
        // Top-level windows count with their frame around the client area, so the bounds have room
        // for the frame and caption drawn below.
        all = all.Union(info.Kind == WindowKind::TopLevel
                            ? Rect{client.Left - frame.X, client.Top - frame.Y,
                                   client.Right + frame.X, client.Bottom + frame.X}
                            : client);
    }
    all = all.Inflate(kMargin, kMargin);
    CairoSurface screen = CreateImageSurface({all.Width(), all.Height()});
    {
        CairoFonts fonts(CairoFonts::WindowFontFamilies());
        CairoCanvas canvas(screen.get(), fonts);
        canvas.FillRect({0, 0, all.Width(), all.Height()}, {0, 128, 128});
        // Sorting by Id paints windows with lower Ids first, so later ones lie on top.
        std::sort(windows.begin(), windows.end(),
                  [](const WindowInfo& a, const WindowInfo& b) { return a.Id < b.Id; });
        for (const WindowInfo& info : windows) {
            // Screen coordinates become picture coordinates: a client origin of 100, 50 with
            // bounds starting at 40, 10 is drawn at 60, 40.
            const Point at{info.ClientOrigin.X - all.Left, info.ClientOrigin.Y - all.Top};
            if (info.Kind == WindowKind::TopLevel) {
                const Rect outer{at.X - frame.X, at.Y - frame.Y,
                                 at.X + info.ClientSize.Width + frame.X,
                                 at.Y + info.ClientSize.Height + frame.X};
                canvas.FillRect(outer, {192, 192, 192});
                canvas.DrawEdge(outer, Edge::Raised);
                canvas.FillRect({outer.Left + 3, outer.Top + 3, outer.Right - 3, at.Y - 1},
                                {0, 0, 128});
                canvas.DrawTextRun({outer.Left + 6, outer.Top + 5}, info.Caption,
                                   {"MS Sans Serif", -11, true}, {255, 255, 255});
            }
            // The window's own drawing is painted after its frame, so it covers the frame's
            // inside. Each paint gets a fresh context that is destroyed at once.
            cairo_t* cr = cairo_create(screen.get());
            cairo_set_source_surface(cr, platform.Drawing().Surface(info.Id), at.X, at.Y);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
    }
    cairo_surface_flush(screen.get());
    return screen;
}

}  // namespace

using Look = ScriptedRun;

TEST_F(Look, TheStartWindowOnTheTwentyFifthOfJanuary2000) {
    platform.Facts().SetToday(Ymd(2000, 1, 25));
    Then([this] { ExpectMatchesGolden(platform.Drawing().Surface(MainWindow()), "StartWindow"); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(Look, TheErrorBoxOverTheWindowAfterFebruaryOnTheThirtyFirst) {
    platform.Facts().SetToday(Ymd(2000, 1, 31));
    int boxes = 0;
    // Runs only while a box is open, so the picture holds the box and the window under it
    // together. The count then proves that exactly one box opened.
    WhileABoxIsOpen([&] {
        ++boxes;
        ExpectMatchesGolden(ComposeScreen(platform).get(), "ErrorBox");
    });
    PressTimes(2, Key::Tab);
    Press(Key::Down);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(boxes, 1);
}

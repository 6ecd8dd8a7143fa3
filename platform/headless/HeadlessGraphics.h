// The headless backend's painting: each window's paint draws on its pixels in memory, in the
// desktop's colours as a test sets them, with the backend's own fonts or those a test gives;
// what was drawn is read back pixel by pixel.
#pragma once

#include <map>
#include <string>

#include "platform/Graphics.h"
#include "platform/appearance/ColorScheme.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/headless/WindowPixels.h"

namespace spanly {

class HeadlessWindows;

class HeadlessGraphics final : public Graphics {
  public:
    // Paints the windows' pixels and keeps their pending areas; the windows may be made after
    // the graphics, as long as nothing paints before.
    explicit HeadlessGraphics(HeadlessWindows& windows);

    // Graphics.
    void InvalidateRect(WindowId window, const Rect& area) override;
    Canvas& BeginPaint(WindowId window, const Rect& area) override;
    void EndPaint(WindowId window) override;
    Canvas& MeasuringCanvas() override { return *measureCanvas_; }
    Color SystemColor(SysColor color) const override;
    bool HighContrast() const override { return highContrast_; }
    int SystemFontHeight() const override;
    int BorderHeight() const override { return 1; }

    // The desktop's colours and its high-contrast setting, changed as a user's settings would
    // change them: every window is painted again, as the systems ask on such a change. The
    // colours are the classic set's until a test sets one or another set, and high contrast is
    // off. A set replaces every colour, those set one by one before too.
    void SetSystemColor(SysColor color, Color value);
    void SetColorScheme(ColorScheme scheme);
    void SetHighContrast(bool on);
    // Draws and measures text with these fonts from now on (the backend's own ones until then),
    // e.g. to choose which face stands in for the window's font; they must stay alive while
    // the backend draws or measures with them.
    void UseFonts(HeadlessFonts& fonts);

    // The window's pixels as painted.
    Color PixelAt(WindowId window, Point client) const;
#ifndef _WIN32
    cairo_surface_t* Surface(WindowId window) const;
    void SavePng(WindowId window, const std::string& path) const;
#endif

  private:
    HeadlessWindows& windows_;
    // Before the measuring canvas, which draws with them to the end.
    WindowPixels::OwnedFonts ownFonts_;
    HeadlessFonts* fonts_;
    ColorScheme scheme_ = ColorScheme::Classic;
    std::map<SysColor, Color> systemColors_;  // those set apart from the scheme's
    bool highContrast_ = false;
    // Measures on a pixel that is never painted: its canvas lasts as long as the fonts do.
    WindowPixels measurePixels_;
    Canvas* measureCanvas_;
    NowhereCanvas nowhere_{*this};  // for the paints of windows that are gone
};

}  // namespace spanly

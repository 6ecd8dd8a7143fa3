// Painting the X11 backend's windows into their off-screen buffers, measuring text, and the
// colours of the desktop's appearance. It follows the desktop portal's appearance as one of the
// loop's sources: a new colour scheme shows at once in every window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/cairo/CairoFonts.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/linux/DesktopAppearance.h"
#include "platform/linux/LoopSource.h"

namespace spanly {

class X11WindowSystem;

class X11Graphics final : public Graphics, public LoopSource {
  public:
    // Paints the windows with the fonts; the appearance is asked of the session bus at the
    // address. The windows are only asked once something paints, so they may be made after it.
    X11Graphics(X11WindowSystem& windows, CairoFonts& fonts, const std::string& sessionBus);
    X11Graphics(const X11Graphics&) = delete;
    X11Graphics& operator=(const X11Graphics&) = delete;

    // Graphics.
    void InvalidateRect(WindowId window, const Rect& area) override;
    Canvas& BeginPaint(WindowId window, const Rect& area) override;
    void EndPaint(WindowId window) override;
    Canvas& MeasuringCanvas() override;
    Color SystemColor(SysColor color) const override;
    bool HighContrast() const override;
    int SystemFontHeight() const override;
    int BorderHeight() const override { return 1; }

    // LoopSource: the portal's connection.
    void Process() override;
    void AddPollEntries(std::vector<pollfd>& entries) const override;

  private:
    // The measuring canvas, made on first use, also for the font height that a const caller asks.
    Canvas& Measuring() const;

    X11WindowSystem& windows_;
    CairoFonts& fonts_;
    DesktopAppearance appearance_;
    mutable CairoSurface measuringSurface_;
    mutable std::unique_ptr<CairoCanvas> measuringCanvas_;
    mutable int systemFontHeight_ = 0;
    NowhereCanvas nowhere_{*this};  // for the paints of windows that are gone
};

}  // namespace spanly

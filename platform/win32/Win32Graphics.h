// The Windows backend's painting: a window's paint is drawn with GDI into a buffer that is copied
// onto the window when it ends, text is measured on a memory device context, and the colours
// and the high-contrast setting come from the system or from a source a test controls.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/Graphics.h"
#include "platform/common/NowhereCanvas.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdi/GdiFonts.h"
#include "platform/win32/Win32ColorSource.h"
#include "platform/win32/Win32SystemColors.h"

namespace spanly {

class Win32Windows;

class Win32Graphics final : public Graphics {
  public:
    // Paints the windows' client areas; the windows may be made after the graphics, as long as
    // nothing paints before.
    explicit Win32Graphics(Win32Windows& windows);
    ~Win32Graphics() override;
    Win32Graphics(const Win32Graphics&) = delete;
    Win32Graphics& operator=(const Win32Graphics&) = delete;

    // Graphics.
    void InvalidateRect(WindowId window, const Rect& area) override;
    Canvas& BeginPaint(WindowId window, const Rect& area) override;
    void EndPaint(WindowId window) override;
    Canvas& MeasuringCanvas() override { return *measureCanvas_; }
    Color SystemColor(SysColor color) const override { return colors_->SystemColor(color); }
    bool HighContrast() const override { return colors_->HighContrast(); }
    int SystemFontHeight() const override;
    int BorderHeight() const override;

    // Draws in the colours, and marks the focus as high contrast asks, of this source from now
    // on (the system's until then); it must last as long as the backend draws with it.
    void UseColors(const Win32ColorSource& colors) { colors_ = &colors; }

  private:
    Win32Windows& windows_;
    GdiFonts fonts_;
    HDC measureDc_ = nullptr;
    std::unique_ptr<GdiCanvas> measureCanvas_;
    NowhereCanvas nowhere_{*this};  // for the paints of windows that are gone
    Win32SystemColors systemColors_;
    const Win32ColorSource* colors_ = &systemColors_;
};

}  // namespace spanly

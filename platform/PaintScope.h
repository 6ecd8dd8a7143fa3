// One paint of a window: BeginPaint on construction and EndPaint on destruction, so that a
// paint that fails half-way still ends and the window can paint again.
#pragma once

#include "platform/Platform.h"

namespace spanly {

class PaintScope {
  public:
    PaintScope(Platform& platform, WindowId window, const Rect& area)
        : platform_(platform), window_(window), canvas_(platform.BeginPaint(window, area)) {}
    ~PaintScope() { platform_.EndPaint(window_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    spanly::Canvas& Canvas() const { return canvas_; }

  private:
    Platform& platform_;
    const WindowId window_;
    spanly::Canvas& canvas_;
};

}  // namespace spanly

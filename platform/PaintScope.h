// One paint of a window: BeginPaint on construction and EndPaint on destruction, so that a
// paint that fails half-way still ends and the window can paint again.
#pragma once

#include "platform/Graphics.h"

namespace spanly {

class PaintScope {
  public:
    PaintScope(Graphics& graphics, WindowId window, const Rect& area)
        : graphics_(graphics), window_(window), canvas_(graphics.BeginPaint(window, area)) {}
    ~PaintScope() { graphics_.EndPaint(window_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    spanly::Canvas& Canvas() const { return canvas_; }

  private:
    Graphics& graphics_;
    const WindowId window_;
    spanly::Canvas& canvas_;
};

}  // namespace spanly

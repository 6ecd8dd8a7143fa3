// Saves a canvas's origin and clip for a scope and restores them however the scope is left.
#pragma once

#include "platform/Canvas.h"

namespace spanly {

class CanvasSave {
  public:
    explicit CanvasSave(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
    ~CanvasSave() { canvas_.Restore(); }
    CanvasSave(const CanvasSave&) = delete;
    CanvasSave& operator=(const CanvasSave&) = delete;

  private:
    Canvas& canvas_;
};

}  // namespace spanly

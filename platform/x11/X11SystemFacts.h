// The facts of the X display beside those every Linux backend reads: the screen's size, and its
// pixels per inch from the X resources, read again when the resources change.
#pragma once

#include "platform/linux/LinuxSystemFacts.h"
#include "platform/x11/X11Connection.h"

namespace spanly {

class X11SystemFacts final : public LinuxSystemFacts {
  public:
    explicit X11SystemFacts(const X11Connection& connection)
        : x_(connection), pixelsPerInch_(connection.initialPixelsPerInch) {}

    int PixelsPerInch() const override { return pixelsPerInch_; }
    Size ScreenSize() const override;
    // The X resources changed: their pixels per inch are read again.
    void OnResourcesChanged() { pixelsPerInch_ = x_.ReadPixelsPerInch(); }

  private:
    const X11Connection& x_;
    int pixelsPerInch_;
};

}  // namespace spanly

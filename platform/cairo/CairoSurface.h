// A cairo image surface owned by one holder, as the backends and the render tests keep them, and
// the making of one that is checked: a surface cairo could not make is an error at once, not a
// blank buffer whose pixels are missing later.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/Geometry.h"

namespace spanly {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// An RGB24 image of the size (a negative side counts as 0). Throws EOutOfResources, naming the
// size and cairo's reason, when cairo cannot make it (no memory, or a side beyond its limit).
CairoSurface CreateImageSurface(Size size);

}  // namespace spanly

// A cairo image surface owned by one holder, as the backends and the render tests keep them.
#pragma once

#include <cairo.h>

#include <memory>

namespace spanly {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

}  // namespace spanly

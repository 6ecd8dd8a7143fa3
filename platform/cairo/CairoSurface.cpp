/*
 * Makes an RGB24 image surface of the given size, clamping negative sizes to zero, and turns any
 * cairo failure into EOutOfResources so callers never receive a surface in an error state.
 */
#include "platform/cairo/CairoSurface.h"

#include <algorithm>
#include <string>

#include "core/EOutOfResources.h"

namespace spanly {

CairoSurface CreateImageSurface(Size size) {
    const int width = std::max(size.Width, 0);
    const int height = std::max(size.Height, 0);
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // cairo returns an error surface rather than null on failure, so the status is checked.
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw EOutOfResources("Cannot make a drawing buffer of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels (" +
                              cairo_status_to_string(status) + ")");
    }
    return surface;
}

}  // namespace spanly

/*
 * Looks the picture up among the named resources and decodes it, raising EResNotFound when no
 * resource has that name.
 */
#include "toolkit/layout/BitmapResource.h"

#include <string>

#include "core/EResNotFound.h"
#include "toolkit/Services.h"

namespace spanly {

Bitmap LoadBitmapResource(std::string_view name) {
    const auto data = Facts().FindNamedResource(name);
    if (!data) throw EResNotFound("Resource " + std::string(name) + " not found");
    return DecodeBitmap(name, *data);
}

}  // namespace spanly

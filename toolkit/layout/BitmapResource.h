// The program's pictures, kept as named resources in the bitmap text format (BitmapText.h).
#pragma once

#include <string_view>

#include "toolkit/layout/BitmapText.h"

namespace spanly {

// The named picture resource; raises EResNotFound ("Resource %s not found") when it is missing,
// Exception naming the resource and the line for a malformed picture.
Bitmap LoadBitmapResource(std::string_view name);

}  // namespace spanly

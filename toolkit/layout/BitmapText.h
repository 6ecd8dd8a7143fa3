// Small pictures built into the program as text: a size, a palette of one-character keys and
// the rows of keys, so that an arrow or an icon can be read and changed in any editor:
//
//   ; the up arrow
//   size 5 3
//   colour . none
//   colour x 000000
//   pixels
//   ..x..
//   .xxx.
//   xxxxx
#pragma once

#include <string_view>

#include "platform/Bitmap.h"

namespace spanly {

// Raises Exception naming the picture and the line for a malformed one.
Bitmap DecodeBitmap(std::string_view name, std::string_view text);

}  // namespace spanly

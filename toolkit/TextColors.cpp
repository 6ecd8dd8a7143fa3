/*
 * Keeps a text's ground and ink where readable, else the system's readable pair.
 */
#include "toolkit/TextColors.h"

#include "platform/appearance/ReadableText.h"

namespace spanly {

TextColors TextColors::Readable() const {
    if (IsReadable(Ground.Resolve(), Ink.Resolve())) return *this;
    return {TColor::Sys(kReadableGround), TColor::Sys(kReadableInk)};
}

}  // namespace spanly

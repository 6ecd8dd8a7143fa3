// The two colours a control writes a text in: its ground and its ink, as the toolkit names them.
#pragma once

#include "toolkit/TColor.h"

namespace spanly {

struct TextColors {
    TColor Ground;
    TColor Ink;

    // These colours where they are readable in the colours in use, else the window's own pair.
    TextColors Readable() const;
    friend bool operator==(const TextColors&, const TextColors&) = default;
};

}  // namespace spanly

// The two colours a control writes a text in: its ground and its ink.
#pragma once

#include "toolkit/TColor.h"

namespace spanly {

struct TextColors {
    TColor Ground;
    TColor Ink;

    // These colours, or the window's own pair (clWindow, clWindowText) where the ink would stand
    // out from the ground by less than text needs: a desktop's colours may make two names that
    // a form pairs the same, as a high-contrast set with white text and white light edges does.
    TextColors Readable() const;
    friend bool operator==(const TextColors&, const TextColors&) = default;
};

}  // namespace spanly

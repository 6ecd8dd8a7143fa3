// A control's font: the face the canvas draws and its colour.
#pragma once

#include "platform/Font.h"
#include "toolkit/TColor.h"

namespace spanly {

struct TFont {
    Font Face;
    TColor Color = clWindowText;
    friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace spanly

// Colours as 8-bit red, green and blue, and the system colours the controls are drawn in.
#pragma once

#include <cstdint>

namespace spanly {

struct Color {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kSilver{192, 192, 192};
constexpr Color kGray{128, 128, 128};

enum class SysColor : std::uint8_t {
    BtnFace,        // face of buttons, dialogs and the main window
    BtnText,        // text on buttons
    BtnHighlight,   // light side of a raised edge
    BtnShadow,      // dark side of a raised edge
    DkShadow3D,     // outer dark side of a two-pixel edge
    Light3D,        // inner light side of a two-pixel edge
    Window,         // background of edit fields and lists
    WindowText,     // text in windows
    Highlight,      // background of selected items
    HighlightText,  // text of selected items
    GrayText,       // disabled text
};

}  // namespace spanly

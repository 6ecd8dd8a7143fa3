/*
 * Maps each system colour to its fixed colour in the classic scheme. Several system colours share
 * one colour; BtnText and WindowText, for instance, both give black.
 */
#include "platform/appearance/ClassicColors.h"

namespace spanly {

Color ClassicSystemColor(SysColor color) {
    switch (color) {
        case SysColor::BtnFace:
            return {212, 208, 200};
        case SysColor::BtnText:
        case SysColor::WindowText:
            return kBlack;
        case SysColor::BtnHighlight:
        case SysColor::Window:
        case SysColor::HighlightText:
            return kWhite;
        case SysColor::BtnShadow:
        case SysColor::GrayText:
            return kGray;
        case SysColor::DkShadow3D:
            return {64, 64, 64};
        case SysColor::Light3D:
            return {241, 239, 226};
        case SysColor::Highlight:
            return {10, 36, 106};
    }
    // Reached only for a value outside the enumerators, which falls back to black.
    return kBlack;
}

}  // namespace spanly

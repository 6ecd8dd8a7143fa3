/*
 * Gives the colour of a system colour in the chosen scheme. Dark and HighContrast each have their
 * own table here. Classic, and any scheme value outside the enumerators, falls through to
 * ClassicSystemColor, so the classic colours are defined in one place for the Linux backends.
 */
#include "platform/appearance/ColorScheme.h"

#include "platform/appearance/ClassicColors.h"

namespace spanly {
namespace {

// The form's face is as light as white text on it allows (7.2:1), so that the fields and the
// days, darker still, stand apart from it.
Color DarkColor(SysColor color) {
    switch (color) {
        case SysColor::BtnFace:
            return {87, 87, 87};
        case SysColor::BtnText:
        case SysColor::WindowText:
            return kWhite;
        case SysColor::BtnHighlight:
            return {200, 200, 200};
        case SysColor::BtnShadow:
            return {40, 40, 40};
        case SysColor::DkShadow3D:
            return kBlack;
        case SysColor::Light3D:
            return {40, 40, 40};
        case SysColor::Window:
            return {30, 30, 30};
        case SysColor::Highlight:
            return {160, 200, 255};
        case SysColor::HighlightText:
            return kBlack;
        case SysColor::GrayText:
            return {170, 170, 170};
    }
    // Reached only for a value outside the enumerators.
    return kBlack;
}

// Here every ground of text is white and every text black, except the selected text, which is
// white on Highlight.
Color HighContrastColor(SysColor color) {
    switch (color) {
        case SysColor::BtnFace:
        case SysColor::BtnHighlight:
        case SysColor::Light3D:
        case SysColor::Window:
        case SysColor::HighlightText:
            return kWhite;
        case SysColor::BtnText:
        case SysColor::WindowText:
        case SysColor::DkShadow3D:
            return kBlack;
        case SysColor::BtnShadow:
            return kGray;
        case SysColor::Highlight:
            return {0, 0, 128};
        case SysColor::GrayText:
            return {85, 85, 85};
    }
    // Reached only for a value outside the enumerators.
    return kBlack;
}

}  // namespace

Color SchemeColor(ColorScheme scheme, SysColor color) {
    switch (scheme) {
        case ColorScheme::Classic:
            // Breaks rather than returns, so that Classic shares the fallback after the switch.
            break;
        case ColorScheme::Dark:
            return DarkColor(color);
        case ColorScheme::HighContrast:
            return HighContrastColor(color);
    }
    return ClassicSystemColor(color);
}

}  // namespace spanly

// A control's colour: either one of the system's colours, looked up when drawn, or a fixed one.
#pragma once

#include "platform/appearance/Color.h"

namespace spanly {

struct TColor {
    bool IsSystem = false;
    SysColor System = SysColor::BtnFace;
    Color Fixed;

    static constexpr TColor Sys(SysColor c) { return {true, c, {}}; }
    static constexpr TColor Rgb(Color c) { return {false, SysColor::BtnFace, c}; }
    // The colour as the screen shows it now.
    Color Resolve() const;
    friend bool operator==(const TColor&, const TColor&) = default;
};

constexpr TColor clBtnFace = TColor::Sys(SysColor::BtnFace);
constexpr TColor cl3DLight = TColor::Sys(SysColor::Light3D);
constexpr TColor clWindow = TColor::Sys(SysColor::Window);
constexpr TColor clWindowText = TColor::Sys(SysColor::WindowText);
constexpr TColor clHighlight = TColor::Sys(SysColor::Highlight);
constexpr TColor clHighlightText = TColor::Sys(SysColor::HighlightText);
constexpr TColor clBtnText = TColor::Sys(SysColor::BtnText);
constexpr TColor clBlack = TColor::Rgb(kBlack);
constexpr TColor clSilver = TColor::Rgb(kSilver);
constexpr TColor clGray = TColor::Rgb(kGray);

}  // namespace spanly

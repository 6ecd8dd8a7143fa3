// What the tests of the class library's look share: a desktop's high-contrast colour set, and
// the pixels of an area as a user's eye compares them, before and after a change.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/appearance/ContrastRatio.h"
#include "platform/headless/HeadlessPlatform.h"

namespace spanly {

// White text and light edges on a black face, with a blue highlight: a set in which the names
// that the main window pairs (cl3DLight under clWindowText) are the same white.
inline void UseWhiteOnBlackColors(HeadlessPlatform& platform) {
    constexpr Color kBlue{0, 0, 255};
    constexpr Color kGreen{0, 255, 0};
    const std::pair<SysColor, Color> set[] = {
        {SysColor::BtnFace, kBlack},      {SysColor::BtnText, kWhite},
        {SysColor::BtnHighlight, kWhite}, {SysColor::BtnShadow, kGray},
        {SysColor::DkShadow3D, kWhite},   {SysColor::Light3D, kWhite},
        {SysColor::Window, kBlack},       {SysColor::WindowText, kWhite},
        {SysColor::Highlight, kBlue},     {SysColor::HighlightText, kWhite},
        {SysColor::GrayText, kGreen},
    };
    for (const auto& [name, color] : set) platform.Drawing().SetSystemColor(name, color);
}

// The colour with its bits inverted, as the dotted focus frame shows the pixels under it.
inline Color Inverted(Color c) {
    return {static_cast<std::uint8_t>(255 - c.R), static_cast<std::uint8_t>(255 - c.G),
            static_cast<std::uint8_t>(255 - c.B)};
}

// The window's pixels in the area, row by row.
inline std::vector<Color> PixelsOf(const HeadlessPlatform& platform, WindowId window,
                                   const Rect& area) {
    std::vector<Color> pixels;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x)
            pixels.push_back(platform.Drawing().PixelAt(window, {x, y}));
    }
    return pixels;
}

// How many of the pixels changed by at least the ratio.
inline int ChangedBy(const std::vector<Color>& before, const std::vector<Color>& after,
                     double ratio) {
    int changed = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (ContrastRatio(before[i], after[i]) >= ratio) ++changed;
    }
    return changed;
}

}  // namespace spanly

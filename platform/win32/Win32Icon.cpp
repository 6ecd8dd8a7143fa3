#include "platform/win32/Win32Icon.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace spanly {
namespace {

HICON IconFromBitmap(const Bitmap& bitmap) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = bitmap.Width;
    header.bV5Height = -bitmap.Height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                            DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    std::copy(bitmap.Pixels.begin(), bitmap.Pixels.end(), static_cast<std::uint32_t*>(bits));
    const HBITMAP mask = CreateBitmap(bitmap.Width, bitmap.Height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    const HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace

Win32Icon::Win32Icon(const Bitmap* picture)
    : icon_(picture != nullptr ? IconFromBitmap(*picture) : nullptr), own_(icon_ != nullptr) {
    if (icon_ == nullptr) icon_ = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

Win32Icon::~Win32Icon() {
    if (own_) DestroyIcon(icon_);
}

Win32Icon::Win32Icon(Win32Icon&& other) noexcept
    : icon_(std::exchange(other.icon_, nullptr)), own_(std::exchange(other.own_, false)) {}

Win32Icon& Win32Icon::operator=(Win32Icon&& other) noexcept {
    if (this != &other) {
        if (own_) DestroyIcon(icon_);
        icon_ = std::exchange(other.icon_, nullptr);
        own_ = std::exchange(other.own_, false);
    }
    return *this;
}

}  // namespace spanly

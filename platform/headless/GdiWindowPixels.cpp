/*
 * Keeps a headless window's client area as a top-down 32-bit GDI bitmap selected into a memory
 * device context. BeginPaint hands out a GdiCanvas on that context clipped to the area. EndPaint
 * drops the canvas and flushes GDI's batch. At reads a pixel straight from the bitmap's memory.
 * Resize builds a whole new store and copies the old pixels into it before replacing the old one.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/EOutOfResources.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdi/GdiFonts.h"
#include "platform/headless/WindowPixels.h"

namespace spanly {

// A 32-bit bitmap with its rows from the top, selected into a memory device context for as long
// as it lives. GDI makes no bitmap without pixels, so an empty size keeps one unused pixel.
struct WindowPixels::Store {
    // Negative sizes are clamped to zero in Extent, which At and Resize use as the real bounds.
    explicit Store(Size size)
        : Extent{std::max(size.Width, 0), std::max(size.Height, 0)},
          Dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = std::max(Extent.Width, 1);
        // A negative height asks GDI for rows from the top, so row y starts at y times the width
        // in Bits.
        info.bmiHeader.biHeight = -std::max(Extent.Height, 1);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        Bitmap = Dc == nullptr ? nullptr
                               : CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The context made above is released here before the throw, because the destructor does
        // not run for a constructor that throws.
        if (Bitmap == nullptr) {
            if (Dc != nullptr) DeleteDC(Dc);
            throw EOutOfResources("Cannot make a drawing buffer of " +
                                  std::to_string(Extent.Width) + " x " +
                                  std::to_string(Extent.Height) + " pixels");
        }
        Bits = static_cast<const std::uint32_t*>(bits);
        OldBitmap = SelectObject(Dc, Bitmap);
    }
    // The canvas goes first because it draws on Dc. The bitmap that was there at creation is
    // selected back before this one is deleted, since a bitmap still selected into a context is
    // not freed.
    ~Store() {
        Paint.reset();
        SelectObject(Dc, OldBitmap);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    Size Extent;
    HDC Dc;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ OldBitmap = nullptr;
    const std::uint32_t* Bits = nullptr;
    std::unique_ptr<GdiCanvas> Paint;
};

WindowPixels::OwnedFonts WindowPixels::NewFonts() {
    return {new GdiFonts, [](GdiFonts* fonts) { delete fonts; }};
}

WindowPixels::WindowPixels(Size size) : store_(std::make_unique<Store>(size)) {}

WindowPixels::~WindowPixels() = default;
WindowPixels::WindowPixels(WindowPixels&& other) noexcept = default;
WindowPixels& WindowPixels::operator=(WindowPixels&& other) noexcept = default;

void WindowPixels::Resize(Size size) {
    auto pixels = std::make_unique<Store>(size);
    // Only the old extent is copied: a larger buffer keeps its new pixels outside it, and a
    // smaller one clips the copy.
    BitBlt(pixels->Dc, 0, 0, store_->Extent.Width, store_->Extent.Height, store_->Dc, 0, 0,
           SRCCOPY);
    store_ = std::move(pixels);
}

Canvas& WindowPixels::BeginPaint(HeadlessFonts& fonts, const Graphics& colors, const Rect& area) {
    store_->Paint = std::make_unique<GdiCanvas>(store_->Dc, fonts, colors, Point{}, area);
    return *store_->Paint;
}

void WindowPixels::EndPaint() {
    store_->Paint.reset();
    GdiFlush();
}

bool WindowPixels::Painting() const { return store_->Paint != nullptr; }

Color WindowPixels::At(Point p) const {
    if (p.X < 0 || p.Y < 0 || p.X >= store_->Extent.Width || p.Y >= store_->Extent.Height) {
        throw std::out_of_range("pixel outside the window's client area");
    }
    // GdiFlush lets batched drawing reach the bitmap's memory before it is read.
    GdiFlush();
    // Rows of 32-bit pixels need no padding, so the width is the stride; (3, 2) in a buffer 10
    // wide is element 23.
    const std::uint32_t pixel =
        store_
            ->Bits[static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(store_->Extent.Width) +
                   static_cast<std::size_t>(p.X)];
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

}  // namespace spanly

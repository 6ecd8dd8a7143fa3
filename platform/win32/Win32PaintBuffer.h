// One paint of a window, drawn into a bitmap first and copied onto the window when it ends, so
// nothing flickers. Inside the system's paint message it is the system's paint, which validates
// the window; elsewhere the window's invalid area is validated when it begins, as the toolkit
// paints the whole of it now.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/Geometry.h"
#include "platform/gdi/GdiCanvas.h"
#include "platform/gdi/GdiFonts.h"

namespace spanly {

class Win32PaintBuffer {
  public:
    // Paints the part of `area` inside the window's client area, the edges in the system colours
    // of the graphics.
    Win32PaintBuffer(HWND hwnd, bool inPaintMessage, const Rect& area, GdiFonts& fonts,
                     const Graphics& colors);
    // Copies the buffer onto the window and ends the paint.
    ~Win32PaintBuffer();
    Win32PaintBuffer(const Win32PaintBuffer&) = delete;
    Win32PaintBuffer& operator=(const Win32PaintBuffer&) = delete;

    // Draws into the buffer in the window's client coordinates.
    Canvas& DrawingCanvas() { return *canvas_; }

  private:
    HWND hwnd_;
    bool fromPaintMessage_;
    PAINTSTRUCT paintStruct_{};
    HDC windowDc_ = nullptr;
    Rect area_;
    HDC bufferDc_ = nullptr;
    HBITMAP buffer_ = nullptr;
    HGDIOBJ oldBuffer_ = nullptr;
    std::unique_ptr<GdiCanvas> canvas_;
};

}  // namespace spanly

#include "platform/win32/Win32Graphics.h"

#include <stdexcept>

#include "platform/win32/Win32Windows.h"

namespace spanly {

Win32Graphics::Win32Graphics(Win32Windows& windows)
    : windows_(windows),
      measureDc_(CreateCompatibleDC(nullptr)),
      measureCanvas_(
          std::make_unique<GdiCanvas>(measureDc_, fonts_, *this, Point{}, Rect{0, 0, 1, 1})) {}

Win32Graphics::~Win32Graphics() {
    measureCanvas_.reset();
    DeleteDC(measureDc_);
}

void Win32Graphics::InvalidateRect(WindowId window, const Rect& area) {
    if (area.IsEmpty()) return;
    if (const HWND hwnd = windows_.HwndOf(window)) {
        const RECT rect{area.Left, area.Top, area.Right, area.Bottom};
        ::InvalidateRect(hwnd, &rect, FALSE);
    }
}

Canvas& Win32Graphics::BeginPaint(WindowId window, const Rect& area) {
    Win32Windows::PaintState* paint = windows_.PaintOf(window);
    if (paint == nullptr) return nowhere_;
    if (paint->Buffer) throw std::logic_error("BeginPaint while the window is painting");
    paint->Buffer = std::make_unique<Win32PaintBuffer>(windows_.HwndOf(window),
                                                       paint->InPaintMessage, area, fonts_, *this);
    return paint->Buffer->DrawingCanvas();
}

void Win32Graphics::EndPaint(WindowId window) {
    if (Win32Windows::PaintState* paint = windows_.PaintOf(window)) paint->Buffer.reset();
}

int Win32Graphics::SystemFontHeight() const { return measureCanvas_->Metrics(Font{}).Height; }

int Win32Graphics::BorderHeight() const { return GetSystemMetrics(SM_CYBORDER); }

}  // namespace spanly

#include "platform/win32/Win32PaintBuffer.h"

#include <algorithm>

namespace spanly {

Win32PaintBuffer::Win32PaintBuffer(HWND hwnd, bool inPaintMessage, const Rect& area,
                                   GdiFonts& fonts, const Graphics& colors)
    : hwnd_(hwnd), fromPaintMessage_(inPaintMessage) {
    if (fromPaintMessage_) {
        windowDc_ = ::BeginPaint(hwnd_, &paintStruct_);
    } else {
        ValidateRect(hwnd_, nullptr);
        windowDc_ = GetDC(hwnd_);
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    area_ = area.Intersect({0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)});
    const int width = std::max(area_.Width(), 1);
    const int height = std::max(area_.Height(), 1);
    bufferDc_ = CreateCompatibleDC(windowDc_);
    buffer_ = CreateCompatibleBitmap(windowDc_, width, height);
    oldBuffer_ = SelectObject(bufferDc_, buffer_);
    // What the window shows now, for the parts the paint leaves alone.
    BitBlt(bufferDc_, 0, 0, width, height, windowDc_, area_.Left, area_.Top, SRCCOPY);
    canvas_ = std::make_unique<GdiCanvas>(bufferDc_, fonts, colors, Point{-area_.Left, -area_.Top},
                                          Rect{0, 0, area_.Width(), area_.Height()});
}

Win32PaintBuffer::~Win32PaintBuffer() {
    canvas_.reset();
    if (!area_.IsEmpty()) {
        BitBlt(windowDc_, area_.Left, area_.Top, area_.Width(), area_.Height(), bufferDc_, 0, 0,
               SRCCOPY);
    }
    SelectObject(bufferDc_, oldBuffer_);
    DeleteObject(buffer_);
    DeleteDC(bufferDc_);
    if (fromPaintMessage_) {
        ::EndPaint(hwnd_, &paintStruct_);
    } else {
        ReleaseDC(hwnd_, windowDc_);
    }
}

}  // namespace spanly

// What the backend keeps of one of its windows: the program's view of it (kind, frame, text,
// state) beside the X window that shows it and the off-screen buffer it draws into.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/cairo/CairoCanvas.h"
#include "platform/cairo/CairoSurface.h"
#include "platform/x11/X11Types.h"

namespace spanly {

struct X11Window {
    WindowKind Kind = WindowKind::TopLevel;
    FrameStyle Frame = FrameStyle::Single;
    BorderIcons Icons;
    WindowId Owner = kNoWindow;
    // The framed window it stands above, to which it hands the keyboard back as it goes.
    WindowId TransientFor = kNoWindow;
    WindowHandler* Handler = nullptr;
    XWindowId Xid = 0;
    std::string Text;
    Point Position;  // where it was created: the outer corner, for a popup its client's
    Size Client;
    Size NormalClient;  // the fixed size, which a maximised window comes back to
    bool Enabled = true;
    bool Visible = false;  // shown by the program; a minimised window stays visible
    bool Mapped = false;   // mapped by us, not withdrawn since
    bool Painted = false;  // the buffer holds a finished paint
    // Between BeginPaint and EndPaint.
    bool Painting = false;
    ShowState State = ShowState::Normal;
    ShowState StateBeforeMinimize = ShowState::Normal;
    Rect Pending;
    Rect PaintArea;
    CairoSurface Surface;  // declared before the canvas, which draws on it
    std::unique_ptr<CairoCanvas> Canvas;

    // A framed window: one the window manager decorates and lists.
    bool IsFramed() const { return Kind == WindowKind::TopLevel; }
    // Whether the window has a paint to come: shown, on the screen, and partly invalid.
    bool Paints() const { return Visible && State != ShowState::Minimized && !Pending.IsEmpty(); }
};

}  // namespace spanly

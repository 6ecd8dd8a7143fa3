// Painting windows and measuring text: the canvas of a paint, the canvas for measuring, and the
// system's colours and metrics that drawing depends on.
#pragma once

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Message.h"
#include "platform/appearance/Color.h"

namespace spanly {

class Graphics {
  public:
    virtual ~Graphics() = default;

    // A window draws only through BeginPaint and EndPaint, on a Paint message or when the toolkit
    // paints at once; the platform keeps what was drawn until the next paint.
    //
    // Marks part of the client area for a later Paint message.
    virtual void InvalidateRect(WindowId window, const Rect& area) = 0;
    // Validates the window: clears its whole pending paint area (no Paint message follows for
    // it) and gives a canvas on its client, with the clip already set to the area asked for.
    // A window that is gone gets a canvas that draws nothing (its clip is empty) and an EndPaint
    // that does nothing, not an error: a late paint of a destroyed window is harmless, and the
    // systems draw nothing there. A second BeginPaint before the window's EndPaint is a
    // programming error and throws std::logic_error.
    virtual Canvas& BeginPaint(WindowId window, const Rect& area) = 0;
    virtual void EndPaint(WindowId window) = 0;

    // A canvas for measuring text outside of painting.
    virtual Canvas& MeasuringCanvas() = 0;
    virtual Color SystemColor(SysColor color) const = 0;
    // Whether the desktop asks for high contrast: the controls then mark the focus with a ring
    // that a low-vision user can see, where the classic look has its dotted rectangle.
    virtual bool HighContrast() const = 0;
    // The system font's line height and the height of a thin border, in pixels.
    virtual int SystemFontHeight() const = 0;
    virtual int BorderHeight() const = 0;
};

}  // namespace spanly

// A push button drawn inside a host control that repeats while it is held: a press draws it
// pressed and starts its repeat timer at 400 ms; each tick switches the timer to 100 ms and
// clicks while the pointer is over the button and the host still holds the mouse; the release
// clicks once more over the button. So a short click clicks once, on release.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Message.h"
#include "platform/accessibility/AccessibleNode.h"
#include "toolkit/TColor.h"
#include "toolkit/TComponent.h"

namespace spanly {

class TControl;
class TTimer;

class TTimerSpeedButton : public TComponent {
  public:
    // The host control draws the button and hands it the mouse; it must be owned by its form,
    // whose window carries the repeat timer.
    TTimerSpeedButton(TComponent* owner, TControl& host);

    // In the host's coordinates.
    const Rect& BoundsRect() const { return bounds_; }
    void SetBounds(const Rect& bounds);
    // The picture drawn centred on the face; its black is drawn in the buttons' text colour.
    void SetGlyph(Bitmap glyph);
    // Whether the button is drawn pressed.
    bool Down() const { return down_; }
    // Whether a press of the left button on it is in progress.
    bool Tracking() const { return tracking_; }

    TNotifyEvent OnClick;

    // The button as an assistive client sees it, placed in the form's client coordinates; the
    // host names it and hangs it under its own node.
    AccessibleNode& Accessible() { return accessible_; }

    void Paint(Canvas& canvas) const;
    // Mouse input in the host's coordinates. Only the left button acts.
    void MouseDown(MouseButton button);
    void MouseMove(Point at);
    void MouseUp(MouseButton button, Point at);
    // The press ends without a click: the mouse capture is gone.
    void CancelMode();

  private:
    void TimerExpired();
    // Draws the button raised, stops the repeat and forgets the press.
    void EndPress();
    void SetDown(bool down);
    void Click();

    TControl& host_;
    AccessibleNode accessible_{AccessibleRole::PushButton};
    TTimer* repeatTimer_;
    Rect bounds_;
    Bitmap glyph_;
    bool down_ = false;
    bool tracking_ = false;
};

}  // namespace spanly

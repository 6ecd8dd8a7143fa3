// The pair of stacked step buttons of a spin field, drawn inside its host control: the up button
// takes the upper half of the part, the down button starts one pixel above the up button's
// bottom and runs to the bottom, so their shared row is the down button's.
#pragma once

#include "platform/Canvas.h"
#include "platform/Message.h"
#include "toolkit/TComponent.h"

namespace spanly {

class TControl;
class TTimerSpeedButton;

class TSpinButton : public TComponent {
  public:
    // The host draws the buttons and hands them the mouse; it must be owned by its form.
    explicit TSpinButton(TControl& host);

    // The whole part, in the host's coordinates.
    const Rect& BoundsRect() const { return bounds_; }
    void SetBounds(const Rect& bounds);
    TTimerSpeedButton& UpButton() const { return *up_; }
    TTimerSpeedButton& DownButton() const { return *down_; }
    // Whether a press on one of the buttons is in progress.
    bool Tracking() const;

    // One step each: raised on release over a button and at each repeat.
    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    void Paint(Canvas& canvas) const;
    // Mouse input in the host's coordinates; a press goes to the button under the pointer.
    void MouseDown(MouseButton button, Point at);
    void MouseMove(Point at);
    void MouseUp(MouseButton button, Point at);
    void CancelMode();

  private:
    TTimerSpeedButton* up_;
    TTimerSpeedButton* down_;
    Rect bounds_;
};

}  // namespace spanly

/*
 * Lays out, paints and routes mouse input to the two step buttons of a spin part, and turns each
 * button's click into this part's own up or down event. A press goes to one button by position,
 * while moves, releases and cancels go to both buttons, and each button ignores them unless it is
 * tracking a press.
 */
#include "toolkit/controls/TSpinButton.h"

#include "toolkit/TControl.h"
#include "toolkit/controls/TTimerSpeedButton.h"
#include "toolkit/layout/BitmapResource.h"

namespace spanly {

TSpinButton::TSpinButton(TControl& host)
    : TComponent(&host),
      up_(new TTimerSpeedButton(this, host)),
      down_(new TTimerSpeedButton(this, host)) {
    up_->SetGlyph(LoadBitmapResource("SpinUp"));
    down_->SetGlyph(LoadBitmapResource("SpinDown"));
    up_->OnClick = [this](TComponent*) {
        if (OnUpClick) OnUpClick(this);
    };
    down_->OnClick = [this](TComponent*) {
        if (OnDownClick) OnDownClick(this);
    };
}

void TSpinButton::SetBounds(const Rect& bounds) {
    bounds_ = bounds;
    // With a height of 17, the up button gets rows 0 to 7 and the down button runs from row 7 to
    // the bottom.
    const int upHeight = bounds.Height() / 2;
    up_->SetBounds(Rect::FromBounds(bounds.Left, bounds.Top, bounds.Width(), upHeight));
    down_->SetBounds({bounds.Left, bounds.Top + upHeight - 1, bounds.Right, bounds.Bottom});
}

bool TSpinButton::Tracking() const { return up_->Tracking() || down_->Tracking(); }

void TSpinButton::Paint(Canvas& canvas) const {
    up_->Paint(canvas);
    down_->Paint(canvas);
}

void TSpinButton::MouseDown(MouseButton button, Point at) {
    // The down button lies over the up button's last row.
    if (down_->BoundsRect().Contains(at)) {
        down_->MouseDown(button);
    } else if (up_->BoundsRect().Contains(at)) {
        up_->MouseDown(button);
    }
}

void TSpinButton::MouseMove(Point at) {
    up_->MouseMove(at);
    down_->MouseMove(at);
}

void TSpinButton::MouseUp(MouseButton button, Point at) {
    up_->MouseUp(button, at);
    down_->MouseUp(button, at);
}

void TSpinButton::CancelMode() {
    up_->CancelMode();
    down_->CancelMode();
}

}  // namespace spanly

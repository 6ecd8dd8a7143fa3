#include "toolkit/controls/TTimerSpeedButton.h"

#include <cstdint>
#include <utility>

#include "platform/CanvasSave.h"
#include "toolkit/TControl.h"
#include "toolkit/controls/TTimer.h"

namespace spanly {
namespace {

constexpr std::uint32_t kFirstDelay = 400;
constexpr std::uint32_t kRepeatDelay = 100;

// The glyph with its black in the buttons' text colour, so that an arrow shows on whatever face
// the desktop's colours give; its other colours and its transparency stay.
Bitmap InButtonText(const Bitmap& glyph) {
    const Color ink = clBtnText.Resolve();
    const std::uint32_t rgb = (std::uint32_t{ink.R} << 16) | (std::uint32_t{ink.G} << 8) | ink.B;
    Bitmap mapped = glyph;
    for (std::uint32_t& pixel : mapped.Pixels) {
        if ((pixel >> 24) != 0 && (pixel & 0xffffff) == 0) pixel |= rgb;
    }
    return mapped;
}

}  // namespace

TTimerSpeedButton::TTimerSpeedButton(TComponent* owner, TControl& host)
    : TComponent(owner), host_(host), repeatTimer_(new TTimer(this)) {
    // The repeat takes a system timer only while the button is held.
    repeatTimer_->SetEnabled(false);
    repeatTimer_->SetOnTimer([this](TComponent*) { TimerExpired(); });
}

void TTimerSpeedButton::SetBounds(const Rect& bounds) {
    // Also when only the host moved.
    accessible_.SetBounds(bounds.Offset(host_.Left(), host_.Top()));
    if (bounds == bounds_) return;
    host_.InvalidateRect(bounds_);
    bounds_ = bounds;
    host_.InvalidateRect(bounds_);
}

void TTimerSpeedButton::SetGlyph(Bitmap glyph) {
    glyph_ = std::move(glyph);
    host_.InvalidateRect(bounds_);
}

void TTimerSpeedButton::Paint(Canvas& canvas) const {
    if (bounds_.IsEmpty()) return;
    canvas.FillRect(bounds_, clBtnFace.Resolve());
    canvas.DrawEdge(bounds_, down_ ? Edge::Sunken : Edge::Raised);
    // A pressed face shows its picture one pixel right and down.
    const int shift = down_ ? 1 : 0;
    const Point at{bounds_.Left + (bounds_.Width() - glyph_.Width) / 2 + shift,
                   bounds_.Top + (bounds_.Height() - glyph_.Height) / 2 + shift};
    const CanvasSave saved(canvas);
    canvas.ClipTo(bounds_);
    canvas.DrawBitmap(InButtonText(glyph_), at);
}

void TTimerSpeedButton::MouseDown(MouseButton button) {
    if (button != MouseButton::Left) return;
    tracking_ = true;
    SetDown(true);
    host_.SetMouseCapture(true);
    try {
        repeatTimer_->SetInterval(kFirstDelay);
        repeatTimer_->SetEnabled(true);
    } catch (...) {
        // Without a timer the press does not take: the button stays raised and free.
        EndPress();
        host_.SetMouseCapture(false);
        throw;
    }
}

void TTimerSpeedButton::MouseMove(Point at) {
    if (tracking_) SetDown(bounds_.Contains(at));
}

void TTimerSpeedButton::MouseUp(MouseButton button, Point at) {
    if (button != MouseButton::Left || !tracking_) return;
    EndPress();
    if (bounds_.Contains(at)) Click();
}

void TTimerSpeedButton::CancelMode() { EndPress(); }

void TTimerSpeedButton::TimerExpired() {
    repeatTimer_->SetInterval(kRepeatDelay);
    if (!down_ || !tracking_ || !host_.HasMouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // A failing step ends the repeat; the press itself ends when the error is shown.
        repeatTimer_->SetEnabled(false);
        throw;
    }
}

void TTimerSpeedButton::EndPress() {
    tracking_ = false;
    SetDown(false);
    repeatTimer_->SetEnabled(false);
}

void TTimerSpeedButton::SetDown(bool down) {
    if (down == down_) return;
    down_ = down;
    host_.InvalidateRect(bounds_);
    accessible_.SetState(AccessibleState::Pressed, down_);
}

void TTimerSpeedButton::Click() {
    if (OnClick) OnClick(this);
}

}  // namespace spanly

#include "toolkit/TControl.h"

#include "toolkit/TForm.h"

namespace spanly {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TForm* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) {
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->AddControl(this);
        FontChanged();
        Invalidate();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const Rect bounds = Rect::FromBounds(left, top, width, height);
    if (bounds == bounds_) return;
    Invalidate();
    bounds_ = bounds;
    Invalidate();
    Resized();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (!visible && parent_ != nullptr) {
        if (parent_->ActiveControl() == this) parent_->SelectNext(true);
        if (parent_->CaptureControl() == this) parent_->SetCaptureControl(nullptr);
    }
    visible_ = visible;
    if (parent_ != nullptr) parent_->InvalidateRect(bounds_);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A disabled control takes no input: its mouse action ends, and with it its timers.
    if (!enabled_ && parent_ != nullptr) {
        if (parent_->CaptureControl() == this) {
            parent_->SetCaptureControl(nullptr);
        } else {
            CancelMode();
        }
    }
    Invalidate();
}

TColor TControl::Color() const {
    return parentColor_ && parent_ != nullptr ? parent_->Color() : color_;
}

void TControl::SetColor(TColor color) {
    if (!parentColor_ && color == color_) return;
    color_ = color;
    parentColor_ = false;
    Invalidate();
}

void TControl::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    Invalidate();
}

const TFont& TControl::Font() const {
    return parentFont_ && parent_ != nullptr ? parent_->Font() : font_;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    parentFont_ = false;
    FontChanged();
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    FontChanged();
}

void TControl::SetTabOrder(int order) { tabOrder_ = order; }

bool TControl::CanFocus() const {
    return parent_ != nullptr && visible_ && enabled_ && AcceptsFocus();
}

bool TControl::Focused() const {
    return parent_ != nullptr && parent_->ActiveControl() == this && parent_->Active();
}

void TControl::SetFocus(FocusReason reason) {
    if (parent_ != nullptr) parent_->SetActiveControl(this, reason);
}

void TControl::Invalidate() { InvalidateRect(ClientRect()); }

void TControl::InvalidateRect(const Rect& local) {
    if (parent_ != nullptr && visible_) {
        parent_->InvalidateRect(local.Intersect(ClientRect()).Offset(Left(), Top()));
    }
}

Point TControl::ClientToScreen(Point local) const {
    if (parent_ == nullptr) return local;
    return Platform::Current().ClientToScreen(parent_->Handle(),
                                              {local.X + Left(), local.Y + Top()});
}

void TControl::SetMouseCapture(bool capture) {
    if (parent_ == nullptr) return;
    if (capture) {
        parent_->SetCaptureControl(this);
    } else if (HasMouseCapture()) {
        parent_->SetCaptureControl(nullptr);
    }
}

bool TControl::HasMouseCapture() const {
    return parent_ != nullptr && parent_->CaptureControl() == this;
}

void TControl::Paint(Canvas&) {}
void TControl::MouseDown(MouseButton, unsigned, Point, int) {}
void TControl::MouseMove(unsigned, Point) {}
void TControl::MouseUp(MouseButton, unsigned, Point) {}
void TControl::MouseWheel(int, unsigned, Point) {}
void TControl::KeyDown(Key, unsigned) {}
void TControl::KeyPress(char32_t) {}

void TControl::DoEnter(FocusReason) {
    Invalidate();
    if (OnEnter) OnEnter(this);
}

void TControl::DoExit() {
    Invalidate();
    if (OnExit) OnExit(this);
}

void TControl::CancelMode() {}
void TControl::SettingsChanged() {}
void TControl::FontChanged() { Invalidate(); }
void TControl::Resized() {}

}  // namespace spanly

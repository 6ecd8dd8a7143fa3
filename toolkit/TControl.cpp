/*
 * A control reaches its window only through its parent form: it invalidates through the form, asks
 * it for focus and mouse capture, and inherits its colour and font while the Parent flags are set.
 * Each state-changing setter returns early when nothing changes, invalidates the affected area,
 * and then refreshes the accessible node's states, so the node follows the control. With no
 * parent, invalidation, focus, capture and screen mapping do nothing.
 */
#include "toolkit/TControl.h"

#include "core/Utf8.h"
#include "toolkit/Services.h"
#include "toolkit/TForm.h"

namespace spanly {

// A control of no kind of its own groups what it draws.
TControl::TControl(TComponent* owner) : TControl(owner, AccessibleRole::Grouping) {}

TControl::TControl(TComponent* owner, AccessibleRole role) : TComponent(owner), accessible_(role) {
    accessible_.OnRequest = [this](const AccessibleRequest& request) { CarryOutRequest(request); };
    // With no parent yet, Showing and Focusable start out false.
    UpdateAccessibleStates();
}

// Detaching removes the control from its form's list, so the form keeps no pointer to it after
// destruction.
TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TForm* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) {
        // Invalidated while parent_ is still the old form, so the area it leaves is repainted
        // there.
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->AddControl(this);
        // The font may now come from the new form, so FontChanged runs once the control is
        // attached.
        FontChanged();
        Invalidate();
    }
    UpdateAccessibleStates();
}

void TControl::SetAccessibleLabel(TControl* label) {
    const auto relation = [](AccessibleRelationKind kind, const TControl* target) {
        std::vector<AccessibleRelation> relations;
        // A null target gives an empty list, which clears the relation.
        if (target != nullptr) relations.push_back({kind, {target->accessible_.Id()}});
        return relations;
    };
    accessible_.SetRelations(relation(AccessibleRelationKind::LabelledBy, label));
    if (label != nullptr) {
        // The label's relations are replaced, so a label named for two controls points only at the
        // last one.
        label->accessible_.SetRelations(relation(AccessibleRelationKind::LabelFor, this));
    }
}

void TControl::UpdateAccessibleStates() {
    accessible_.SetState(AccessibleState::Enabled, enabled_);
    accessible_.SetState(AccessibleState::Visible, visible_);
    accessible_.SetState(AccessibleState::Showing,
                         visible_ && parent_ != nullptr && parent_->Visible());
    accessible_.SetState(AccessibleState::Focusable, CanFocus());
    accessible_.SetState(AccessibleState::Focused, Focused());
}

void TControl::DescribePartStates(AccessibleNode& part, const AccessibleNode& control) {
    for (const AccessibleState state :
         {AccessibleState::Enabled, AccessibleState::Visible, AccessibleState::Showing}) {
        part.SetState(state, control.Has(state));
    }
}

std::vector<Rect> TControl::CharacterBoxes(std::string_view text, Point origin) const {
    std::vector<Rect> boxes;
    if (!HasPlatform()) return boxes;
    Canvas& measure = Drawing().MeasuringCanvas();
    const spanly::Font& face = Font().Face;
    const int height = measure.Metrics(face).Height;
    const int left = Left() + origin.X;
    const int top = Top() + origin.Y;
    int x = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = NextUtf8Boundary(text, at);
        // Each box runs from the width of the preceding text to the width including this
        // character. For example, with "a" measuring 7 and "ab" measuring 15, Left 10 and origin.X
        // 2, the boxes span x 12–19 and 19–27.
        const int right = measure.TextExtent(text.substr(0, next), face).Width;
        boxes.push_back({left + x, top, left + right, top + height});
        x = right;
        at = next;
    }
    return boxes;
}

void TControl::CarryOutRequest(const AccessibleRequest& request) {
    if (request.Kind == AccessibleRequestKind::GrabFocus && CanFocus()) {
        SetFocus(FocusReason::Keyboard);
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const Rect bounds = Rect::FromBounds(left, top, width, height);
    // Equal bounds cause no repaint, no accessible update and no Resized call.
    if (bounds == bounds_) return;
    // Invalidating before and after the change repaints both the old area and the new one.
    Invalidate();
    bounds_ = bounds;
    Invalidate();
    accessible_.SetBounds(bounds_);
    if (parent_ != nullptr) parent_->FitAccessibleGroups();
    Resized();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    if (!visible && parent_ != nullptr) {
        // Focus and capture are moved away while the control is still marked visible.
        if (parent_->ActiveControl() == this) parent_->SelectNext(true);
        if (parent_->CaptureControl() == this) parent_->SetCaptureControl(nullptr);
    }
    visible_ = visible;
    // The form is invalidated directly because the control's own InvalidateRect does nothing while
    // hidden; this repaints the area on hiding as well as on showing.
    if (parent_ != nullptr) parent_->InvalidateRect(bounds_);
    UpdateAccessibleStates();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A disabled control takes no input: its mouse action ends, and with it its timers.
    if (!enabled_ && parent_ != nullptr) {
        if (parent_->CaptureControl() == this) {
            // Releasing capture goes through the form; a control that does not hold capture gets
            // CancelMode directly.
            parent_->SetCaptureControl(nullptr);
        } else {
            CancelMode();
        }
    }
    Invalidate();
    UpdateAccessibleStates();
}

TColor TControl::Color() const {
    // ParentColor takes effect only with a parent; a control without one uses its own colour.
    return parentColor_ && parent_ != nullptr ? parent_->Color() : color_;
}

void TControl::SetColor(TColor color) {
    // While the colour is inherited, setting the same value still proceeds, so that the
    // inheritance is switched off.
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
    // Being the form's active control is not enough: the form must also be active.
    return parent_ != nullptr && parent_->ActiveControl() == this && parent_->Active();
}

void TControl::SetFocus(FocusReason reason) {
    if (parent_ != nullptr) parent_->SetActiveControl(this, reason);
}

void TControl::Invalidate() { InvalidateRect(ClientRect()); }

void TControl::InvalidateRect(const Rect& local) {
    if (parent_ != nullptr && visible_) {
        // The rectangle is clipped to the control and shifted into form coordinates. A control at
        // (10,20) sized 30×15 turns a local (25,5)–(40,10) into (35,25)–(40,30).
        parent_->InvalidateRect(local.Intersect(ClientRect()).Offset(Left(), Top()));
    }
}

Point TControl::ClientToScreen(Point local) const {
    if (parent_ == nullptr) return local;
    return Windows().ClientToScreen(parent_->Handle(), {local.X + Left(), local.Y + Top()});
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
// By default a font change only repaints; controls that measure text override this.
void TControl::FontChanged() { Invalidate(); }
void TControl::Resized() {}

}  // namespace spanly

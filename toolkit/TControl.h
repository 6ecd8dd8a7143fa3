// A control drawn inside its form's window: bounds, visibility, enabled state, colour and font,
// focus and the input it receives. Controls have no windows of their own; the form routes
// messages to them and paints them, each in its own clipped rectangle.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Message.h"
#include "platform/accessibility/AccessibleNode.h"
#include "toolkit/FocusReason.h"
#include "toolkit/TColor.h"
#include "toolkit/TComponent.h"
#include "toolkit/TFont.h"

namespace spanly {

class TForm;

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // What the control tells an assistive client of itself. The control keeps its node's facts
    // up to date; its bounds are in the form's client coordinates.
    AccessibleNode& Accessible() { return accessible_; }
    const AccessibleNode& Accessible() const { return accessible_; }
    // The label that names this control to an assistive client (null for none): each learns of
    // the other. Set before the form is shown: shown controls' relations stay as they are.
    void SetAccessibleLabel(TControl* label);
    // Brings the states every control has (enabled, visible, showing, focusable, focused) up to
    // date; the form calls it when its window's visibility, activation or focus changes.
    virtual void UpdateAccessibleStates();
    // An assistive client may read the tree from now on: the control adds what it leaves out
    // while none can.
    virtual void AccessibilityStarted() {}

    TForm* Parent() const { return parent_; }
    void SetParent(TForm* parent);

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    const Rect& BoundsRect() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    Rect ClientRect() const { return {0, 0, Width(), Height()}; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // With ParentColor and ParentFont (the defaults) the control uses its form's.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);
    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // Focus. Only controls that accept it (a label never does) and have TabStop take it by Tab.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool CanFocus() const;
    // True while the control is its form's active control and the form is the active window.
    bool Focused() const;
    void SetFocus(FocusReason reason = FocusReason::Program);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Repaints the whole control, or a part of it in its own coordinates, at the next paint.
    void Invalidate();
    void InvalidateRect(const Rect& local);
    // The control's point on the screen, for popups.
    Point ClientToScreen(Point local) const;
    // While the control holds the mouse, every mouse message of its form goes to it.
    void SetMouseCapture(bool capture);
    bool HasMouseCapture() const;

    // Called by the form. Coordinates are the control's own.
    virtual void Paint(Canvas& canvas);
    virtual void MouseDown(MouseButton button, unsigned modifiers, Point at, int clicks);
    virtual void MouseMove(unsigned modifiers, Point at);
    virtual void MouseUp(MouseButton button, unsigned modifiers, Point at);
    virtual void MouseWheel(int delta, unsigned modifiers, Point at);
    virtual void KeyDown(Key key, unsigned modifiers);
    virtual void KeyPress(char32_t ch);
    // Focus arrives or leaves.
    virtual void DoEnter(FocusReason reason);
    virtual void DoExit();
    // A mouse action in progress ends: the capture is gone.
    virtual void CancelMode();
    // The system's settings changed.
    virtual void SettingsChanged();
    // The form's font changed, or the control's own.
    virtual void FontChanged();

  protected:
    TControl(TComponent* owner, AccessibleRole role);
    // Carries out an assistive client's request for the control's node as the user's input
    // would; a request the control does not take changes nothing. Taking the focus is every
    // control's.
    virtual void CarryOutRequest(const AccessibleRequest& request);
    // Where each character of a line of text drawn at `origin` (in the control's coordinates)
    // in the control's font lies, in the form's client coordinates.
    std::vector<Rect> CharacterBoxes(std::string_view text, Point origin) const;
    // A part of the control (a cell, a step button) is enabled, visible and showing as the
    // control's own node is.
    static void DescribePartStates(AccessibleNode& part, const AccessibleNode& control);
    // Whether the control takes the keyboard focus at all.
    virtual bool AcceptsFocus() const { return true; }
    // Called after the bounds changed.
    virtual void Resized();

  private:
    AccessibleNode accessible_;
    TForm* parent_ = nullptr;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    TFont font_;
    bool parentFont_ = true;
    bool tabStop_ = true;
    int tabOrder_ = -1;
};

}  // namespace spanly

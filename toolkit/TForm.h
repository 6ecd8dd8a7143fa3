// A top-level window and the controls drawn in it. The form owns its platform window, routes
// the window's messages to its controls (each message a guarded entry), paints the dirty parts,
// keeps the keyboard focus and the tab order, and routes timer ticks to its timers.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/accessibility/AccessibleNode.h"
#include "toolkit/FocusReason.h"
#include "toolkit/TColor.h"
#include "toolkit/TComponent.h"
#include "toolkit/TFont.h"

namespace spanly {

class TControl;
class TTimer;

enum class TFormBorderStyle : unsigned char { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TWindowState : unsigned char { wsNormal, wsMinimized, wsMaximized };

struct TBorderIcons {
    bool biSystemMenu = true;
    bool biMinimize = true;
    bool biMaximize = true;
    friend bool operator==(const TBorderIcons&, const TBorderIcons&) = default;
};

class TForm : public TComponent, public WindowHandler {
  public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Runs the creation handler as a guarded entry; whoever constructs a form calls this once
    // the whole object and its layout are in place.
    void AfterConstruction();

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // The outer top-left corner on the screen.
    int Left() const { return position_.X; }
    int Top() const { return position_.Y; }
    void SetLeft(int left) { position_.X = left; }
    void SetTop(int top) { position_.Y = top; }
    int ClientWidth() const { return clientSize_.Width; }
    int ClientHeight() const { return clientSize_.Height; }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
    const TBorderIcons& BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons) { borderIcons_ = icons; }
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    // The state the window is shown in; while it is not on the screen, the state it will be
    // shown in.
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    TNotifyEvent OnCreate;

    // What the form tells an assistive client: its window with its controls, in the order they
    // were added, and the groups made of them. The tree is exposed once the window exists.
    AccessibleNode& Accessible() { return accessible_; }
    // Makes the controls, in this order, a named group in the form's tree, where the first of
    // them was.
    void AddAccessibleGroup(std::string name, const std::vector<TControl*>& members);

    // The platform window, created on first need.
    WindowId Handle();
    bool HandleAllocated() const { return window_ != kNoWindow; }
    void Show();
    void Hide();
    bool Visible() const;
    // Closing: the main form asks the application to quit; any other form hides.
    void Close();
    // True while the form's window is the active window.
    bool Active() const { return active_; }

    // The controls drawn in the form, bottom first.
    const std::vector<TControl*>& Controls() const { return controls_; }
    TControl* ActiveControl() const { return activeControl_; }
    // Moves the focus; the old control's DoExit runs before the new one's DoEnter.
    void SetActiveControl(TControl* control, FocusReason reason = FocusReason::Program);
    // The next (or previous) control in the tab order that can take the focus.
    TControl* FindNextControl(TControl* from, bool forward) const;
    void SelectNext(bool forward);
    TControl* ControlAt(Point client) const;
    TControl* CaptureControl() const { return captureControl_; }
    void SetCaptureControl(TControl* control);

    void InvalidateRect(const Rect& client);
    // Paints the area now: the background, then every visible control it touches.
    void PaintArea(const Rect& area);

    bool HandleMessage(const Message& message) override;

  private:
    friend class TControl;
    friend class TTimer;
    void AddControl(TControl* control);
    void RemoveControl(TControl* control);
    // Timers tick through the form's window.
    bool StartTimer(TTimer* timer, std::uint32_t milliseconds);
    void StopTimer(TTimer* timer);

    void Dispatch(const Message& message);
    void RouteMouse(const Message& message);
    void RouteKey(const Message& message);
    void SetActive(bool active);
    // The form's and its controls' visibility, as the window shows or hides.
    void UpdateAccessibleStates();
    // Each group's bounds: the union of its members', kept as a member moves.
    void FitAccessibleGroups();
    // Ends every mouse action in progress: the capture control's and the active control's.
    void CancelModes();
    // Gives up the platform's capture if the form's window holds it.
    void ReleaseWindowCapture();
    // Shows the errors that SetActiveControl held back.
    void ReportHeldErrors();

    AccessibleNode accessible_{AccessibleRole::Window};
    std::vector<std::unique_ptr<AccessibleNode>> groups_;
    std::string caption_;
    Point position_;
    Size clientSize_;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_;
    TColor color_ = clBtnFace;
    TFont font_;
    TWindowState windowState_ = TWindowState::wsNormal;
    WindowId window_ = kNoWindow;
    bool active_ = false;
    std::vector<TControl*> controls_;
    TControl* activeControl_ = nullptr;
    TControl* captureControl_ = nullptr;
    std::map<std::uint32_t, TTimer*> timers_;
    std::uint32_t nextTimerId_ = 1;
    // How deep the form is in handling its window's messages.
    int dispatchDepth_ = 0;
    // Errors of a control's leaving, to be shown once the action that moved the focus is over.
    std::vector<std::exception_ptr> heldErrors_;
};

}  // namespace spanly

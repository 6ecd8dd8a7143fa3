/*
 * Owns a top-level platform window, which Handle creates on first need from the caption, position,
 * size and border settings stored until then. Each window message enters through HandleMessage,
 * which counts its depth and runs Dispatch in a guarded entry; Dispatch sends mouse and key
 * messages to one control, painting to PaintArea and timer ticks to the TTimer registered under
 * the tick's id. controls_ is both the drawing order and the accessible child order, while
 * activeControl_ and captureControl_ hold the focus and the mouse press. Errors thrown by a
 * leaving control's DoExit wait in heldErrors_ until no message is being handled and no press
 * holds the capture.
 */
#include "toolkit/TForm.h"

#include <algorithm>
#include <utility>

#include "platform/CanvasSave.h"
#include "platform/PaintScope.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "toolkit/ApplicationHooks.h"
#include "toolkit/Services.h"
#include "toolkit/TControl.h"
#include "toolkit/controls/TTimer.h"

namespace spanly {

TForm::TForm(TComponent* owner) : TComponent(owner) {}

// The loop ends only because deleting the last component takes it out of Components(); the
// platform window is destroyed only if Handle ever opened one.
TForm::~TForm() {
    // The tree goes from the assistive clients before its nodes do.
    if (accessible_.Window() != kNoWindow) {
        accessible_.Raise(AccessibilityEventKind::WindowDestroyed);
        accessible_.ExposeIn(kNoWindow);
    }
    // The controls go before the window they are drawn in.
    while (!Components().empty()) delete Components().back();
    if (window_ != kNoWindow) Windows().DestroyWindow(window_);
}

// Does nothing when no handler is set; otherwise the handler runs wrapped in GuardedEntry, as each
// dispatched message does.
void TForm::AfterConstruction() {
    if (OnCreate) GuardedEntry([this] { OnCreate(this); });
}

// An equal caption changes nothing; the accessible name is kept even without a window, so the tree
// is right once it is exposed.
void TForm::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    if (window_ != kNoWindow) Windows().SetWindowCaption(window_, caption_);
    accessible_.SetName(caption_);
}

// The size is stored even before the window exists and reaches it through Handle's params; the
// accessible bounds are client-relative, so their origin stays 0,0.
void TForm::SetClientWidth(int width) {
    clientSize_.Width = width;
    if (window_ != kNoWindow) Windows().SetClientSize(window_, clientSize_);
    accessible_.SetBounds(Rect::FromBounds(0, 0, clientSize_.Width, clientSize_.Height));
}

void TForm::SetClientHeight(int height) {
    clientSize_.Height = height;
    if (window_ != kNoWindow) Windows().SetClientSize(window_, clientSize_);
    accessible_.SetBounds(Rect::FromBounds(0, 0, clientSize_.Width, clientSize_.Height));
}

// Before the window exists InvalidateRect does nothing, and the first Paint message fills with the
// new colour.
void TForm::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    InvalidateRect({0, 0, clientSize_.Width, clientSize_.Height});
}

// Only controls that follow the form's font are told; there is no equality check, so an equal font
// still notifies them.
void TForm::SetFont(const TFont& font) {
    font_ = font;
    for (TControl* control : controls_) {
        if (control->ParentFont()) control->FontChanged();
    }
}

// While the window is missing or hidden, this is the stored state; once shown it is read from the
// platform, so a window the user restored from maximised reads wsNormal even though windowState_
// still says wsMaximized.
TWindowState TForm::WindowState() const {
    if (!Visible()) return windowState_;
    switch (Windows().WindowState(window_)) {
        case ShowState::Minimized:
            return TWindowState::wsMinimized;
        case ShowState::Maximized:
            return TWindowState::wsMaximized;
        default:
            return TWindowState::wsNormal;
    }
}

// A hidden form only stores the state and the next Show applies it; a visible one applies it at
// once by showing again.
void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (window_ != kNoWindow && Visible()) Show();
}

// Only bsDialog gives a dialog frame; bsNone, bsSingle and bsSizeable all open with the single
// frame. Passing this as the handler is what routes the window's messages to HandleMessage.
WindowId TForm::Handle() {
    if (window_ == kNoWindow) {
        WindowParams params;
        params.Kind = WindowKind::TopLevel;
        if (ApplicationHooks* hooks = ApplicationHooks::Installed()) {
            params.Owner = hooks->ApplicationWindow();
        }
        params.Caption = caption_;
        params.Position = position_;
        params.ClientSize = clientSize_;
        params.Frame =
            borderStyle_ == TFormBorderStyle::bsDialog ? FrameStyle::Dialog : FrameStyle::Single;
        params.Icons = {borderIcons_.biSystemMenu, borderIcons_.biMinimize,
                        borderIcons_.biMaximize};
        window_ = Windows().OpenWindow(params, this);
        accessible_.ExposeIn(window_);
        // Controls made before a client could read the trees left parts out; this window has
        // had no AccessibilityStarted of its own.
        if (Accessibility().AccessibilityInUse()) {
            for (TControl* control : controls_) control->AccessibilityStarted();
        }
    }
    return window_;
}

// Calling Handle here makes Show create the window. Visibility is read before showing, so
// WindowShown is raised only on going from hidden to shown, not when SetWindowState shows an
// already visible window again.
void TForm::Show() {
    const ShowState state = windowState_ == TWindowState::wsMaximized   ? ShowState::Maximized
                            : windowState_ == TWindowState::wsMinimized ? ShowState::Minimized
                                                                        : ShowState::Normal;
    const bool wasVisible = Visible();
    Windows().ShowWindow(Handle(), state);
    UpdateAccessibleStates();
    if (!wasVisible && Visible()) accessible_.Raise(AccessibilityEventKind::WindowShown);
}

// Never creates a window; the accessible states are updated even when there is none.
void TForm::Hide() {
    if (window_ != kNoWindow) Windows().HideWindow(window_);
    UpdateAccessibleStates();
}

// Groups get only Showing here, since AddAccessibleGroup set them enabled and visible once; each
// control then updates its own states.
void TForm::UpdateAccessibleStates() {
    const bool visible = Visible();
    accessible_.SetState(AccessibleState::Enabled, true);
    accessible_.SetState(AccessibleState::Visible, visible);
    accessible_.SetState(AccessibleState::Showing, visible);
    for (const auto& group : groups_) group->SetState(AccessibleState::Showing, visible);
    for (TControl* control : controls_) control->UpdateAccessibleStates();
}

// An empty list makes no group. The group takes the first member's place: it goes in at that
// member's index in the member's parent (the form's root if it has none), and only then are the
// members appended to it; groups_ owns the node for the form's lifetime.
void TForm::AddAccessibleGroup(std::string name, const std::vector<TControl*>& members) {
    if (members.empty()) return;
    auto group = std::make_unique<AccessibleNode>(AccessibleRole::Grouping);
    group->SetName(std::move(name));
    group->SetStates({AccessibleState::Enabled, AccessibleState::Visible});
    group->SetState(AccessibleState::Showing, Visible());
    AccessibleNode& first = members.front()->Accessible();
    AccessibleNode* place = first.Parent() != nullptr ? first.Parent() : &accessible_;
    place->InsertChild(first.IndexInParent(), *group);
    for (TControl* member : members) group->AppendChild(member->Accessible());
    groups_.push_back(std::move(group));
    FitAccessibleGroups();
}

// For example, members at (10,10)-(50,30) and (10,40)-(50,60) give the group (10,10)-(50,60).
void TForm::FitAccessibleGroups() {
    // A group draws nothing of its own: a magnifier or a review finds it where its members are.
    for (const auto& group : groups_) {
        Rect bounds;
        for (const AccessibleNode* member : group->Children()) {
            bounds = bounds.Union(member->Bounds());
        }
        group->SetBounds(bounds);
    }
}

// Without a window this is false and the platform is not asked.
bool TForm::Visible() const { return window_ != kNoWindow && Windows().IsWindowVisible(window_); }

// With no hooks installed no form is the main form, so every form only hides.
void TForm::Close() {
    const ApplicationHooks* hooks = ApplicationHooks::Installed();
    if (hooks != nullptr && hooks->IsMainForm(*this)) {
        Loop().PostQuitMessage(0);
    } else {
        Hide();
    }
}

// The position in controls_ sets the painting order, the hit-test order (last added on top) and
// the accessible child order.
void TForm::AddControl(TControl* control) {
    controls_.push_back(control);
    accessible_.AppendChild(control->Accessible());
}

// The node is taken from whatever parent holds it, which may be a group. A focused control is
// dropped without its DoExit; a capturing one gets CancelMode through SetCaptureControl, which
// also frees the platform capture.
void TForm::RemoveControl(TControl* control) {
    std::erase(controls_, control);
    AccessibleNode& node = control->Accessible();
    if (AccessibleNode* parent = node.Parent()) parent->RemoveChild(node);
    if (activeControl_ == control) activeControl_ = nullptr;
    if (captureControl_ == control) SetCaptureControl(nullptr);
}

// activeControl_ changes before DoExit runs, so an exit handler that calls back here compares
// against the new control and may move the focus elsewhere.
void TForm::SetActiveControl(TControl* control, FocusReason reason) {
    if (control == activeControl_) return;
    TControl* previous = activeControl_;
    activeControl_ = control;
    if (previous != nullptr) {
        // A failure in the leaving control is its own: the focus still arrives in full, and
        // the user's action that moved it goes on; the error is shown once that is over.
        try {
            previous->DoExit();
        } catch (...) {
            heldErrors_.push_back(std::current_exception());
        }
    }
    if (previous != nullptr) previous->UpdateAccessibleStates();
    // The exit handler may itself have moved the focus on.
    if (activeControl_ == control && control != nullptr) {
        control->UpdateAccessibleStates();
        if (control->Focused()) control->Accessible().Raise(AccessibilityEventKind::Focus);
        control->DoEnter(reason);
    }
    // Outside message handling the held errors show at once; inside, HandleMessage shows them when
    // the outermost message is done.
    if (dispatchDepth_ == 0) ReportHeldErrors();
}

// The list is swapped out before reporting, so an error held while a report runs is kept for the
// next call rather than added to the list being walked.
void TForm::ReportHeldErrors() {
    for (const std::exception_ptr& error : std::exchange(heldErrors_, {})) {
        ReportEscapedError(error);
    }
}

// Candidates are controls that can take the focus and stop on tab; the stable sort keeps the order
// of adding among equal TabOrder values. A start not in the list, including null, gives the first
// control going forward and the last going back.
TControl* TForm::FindNextControl(TControl* from, bool forward) const {
    std::vector<TControl*> order;
    for (TControl* c : controls_) {
        if (c->CanFocus() && c->TabStop()) order.push_back(c);
    }
    if (order.empty()) return nullptr;
    std::stable_sort(order.begin(), order.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) return forward ? order.front() : order.back();
    const auto index = static_cast<std::size_t>(at - order.begin());
    const std::size_t n = order.size();
    // The indices wrap: with n = 3, forward from index 2 gives 0, and back from index 0 gives (0 +
    // 3 - 1) % 3 = 2.
    return order[forward ? (index + 1) % n : (index + n - 1) % n];
}

// With no candidate the focus stays where it is.
void TForm::SelectNext(bool forward) {
    if (TControl* next = FindNextControl(activeControl_, forward)) {
        SetActiveControl(next, FocusReason::Keyboard);
    }
}

// Walking from the back finds the topmost of overlapping controls; hidden controls are passed
// over.
TControl* TForm::ControlAt(Point client) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->BoundsRect().Contains(client)) return *it;
    }
    return nullptr;
}

// A null control is never skipped, so the platform capture is released even when no control held
// it. CancelMode reaches the previous control after the exchange, so it already sees itself
// released; giving the capture calls Handle and may open the window.
void TForm::SetCaptureControl(TControl* control) {
    if (control != nullptr && control == captureControl_) return;
    TControl* previous = std::exchange(captureControl_, control);
    if (control != nullptr) {
        Windows().SetCapture(Handle());
    } else {
        // Also when no control held it: the form and the platform agree again.
        ReleaseWindowCapture();
    }
    if (previous != nullptr) previous->CancelMode();
}

// Releases only when the capture is this window's, so another window's capture stays.
void TForm::ReleaseWindowCapture() {
    WindowSystem& windows = Windows();
    if (window_ != kNoWindow && windows.Capture() == window_) windows.ReleaseCapture();
}

void TForm::InvalidateRect(const Rect& client) {
    if (window_ != kNoWindow && !client.IsEmpty()) {
        Drawing().InvalidateRect(window_, client);
    }
}

// The background is filled first, then controls in list order, so later ones cover earlier ones.
// Each control is clipped to its bounds and its origin shifted: one at Left 20, Top 30 draws its
// (0,0) at the form's (20,30); CanvasSave puts back the clip and shift before the next control.
void TForm::PaintArea(const Rect& area) {
    const PaintScope paint(Drawing(), Handle(), area);
    Canvas& canvas = paint.Canvas();
    canvas.FillRect(area, color_.Resolve());
    for (TControl* control : controls_) {
        const Rect bounds = control->BoundsRect();
        if (!control->Visible() || bounds.Intersect(area).IsEmpty()) continue;
        const CanvasSave saved(canvas);
        canvas.ClipTo(bounds);
        canvas.Translate(bounds.Left, bounds.Top);
        control->Paint(canvas);
    }
}

// The id is used up even when SetTimer fails, so ids are not handed out twice; ids start at 1, and
// the timer is registered only on success.
bool TForm::StartTimer(TTimer* timer, std::uint32_t milliseconds) {
    const std::uint32_t id = nextTimerId_++;
    if (!Loop().SetTimer(Handle(), id, milliseconds)) return false;
    timer->id_ = id;
    timers_[id] = timer;
    return true;
}

// Leaving the map means a tick still queued for this id finds nothing and is ignored.
void TForm::StopTimer(TTimer* timer) {
    if (window_ != kNoWindow) Loop().KillTimer(window_, timer->id_);
    timers_.erase(timer->id_);
}

// The depth lets only the outermost HandleMessage report held errors, and a capture still held
// means a press is under way.
bool TForm::HandleMessage(const Message& message) {
    // A session may end unless a close query refuses; the form has none.
    if (message.Kind == MessageKind::QueryEndSession) return true;
    ++dispatchDepth_;
    GuardedEntry([&] { Dispatch(message); });
    --dispatchDepth_;
    // Errors held back while the focus moved are shown once no press is in progress.
    if (dispatchDepth_ == 0 && captureControl_ == nullptr) ReportHeldErrors();
    return true;
}

void TForm::Dispatch(const Message& message) {
    // Mouse messages are tested before the switch, so no mouse kind needs a case below.
    if (IsMouseMessage(message.Kind)) return RouteMouse(message);
    switch (message.Kind) {
        case MessageKind::KeyDown:
        case MessageKind::KeyUp:
        case MessageKind::Char:
            return RouteKey(message);
        case MessageKind::Paint:
            return PaintArea(message.Area);
        case MessageKind::Close:
            return Close();
        case MessageKind::Activate:
            return SetActive(true);
        case MessageKind::Deactivate:
            // Losing activation also ends any press or drop-down, so none carries on while another
            // window has the input.
            SetActive(false);
            return CancelModes();
        case MessageKind::CancelMode:
            return CancelModes();
        case MessageKind::CaptureLost:
            return SetCaptureControl(nullptr);
        case MessageKind::Timer:
            if (const auto it = timers_.find(message.TimerId); it != timers_.end()) {
                it->second->Tick();
            }
            return;
        case MessageKind::AccessibilityRequest:
            return AccessibleNode::CarryOut(window_, message.Request);
        case MessageKind::AccessibilityStarted:
            for (TControl* control : controls_) control->AccessibilityStarted();
            return;
        case MessageKind::SettingsChanged:
            // Walks a copy, since a control's handler may add or remove controls.
            for (TControl* control : std::vector<TControl*>(controls_)) control->SettingsChanged();
            return;
        case MessageKind::Minimize:
            if (ApplicationHooks* hooks = ApplicationHooks::Installed();
                hooks != nullptr && hooks->IsMainForm(*this)) {
                // The window leaves the screen with the application and comes back as it was
                // (a window manager may have minimised the window itself already).
                if (const TWindowState shown = WindowState(); shown != TWindowState::wsMinimized) {
                    // For example, a maximised main form records wsMaximized here, so a later Show
                    // brings it back maximised rather than normal.
                    windowState_ = shown;
                }
                hooks->MinimizeApplication();
            } else {
                Windows().ShowWindow(Handle(), ShowState::Minimized);
            }
            return;
        default:
            return;
    }
}

// The capturing control is read before SetCaptureControl clears it; the active control gets
// CancelMode only if it is not that one, so no control is cancelled twice.
void TForm::CancelModes() {
    TControl* captured = captureControl_;
    SetCaptureControl(nullptr);
    // The active control may have a mode of its own without the form's capture, as an open
    // drop-down list.
    if (activeControl_ != nullptr && activeControl_ != captured) activeControl_->CancelMode();
}

// An unchanged state returns early, so no event is raised twice. Activation with nothing focused
// gives the focus to the first tab control; otherwise the focused control repaints, since its look
// follows the form's activation.
void TForm::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    accessible_.SetState(AccessibleState::Active, active_);
    accessible_.Raise(active_ ? AccessibilityEventKind::WindowActivated
                              : AccessibilityEventKind::WindowDeactivated);
    if (active_ && activeControl_ == nullptr) {
        SelectNext(true);
    } else if (activeControl_ != nullptr) {
        activeControl_->Invalidate();
        activeControl_->UpdateAccessibleStates();
        if (active_) activeControl_->Accessible().Raise(AccessibilityEventKind::Focus);
    }
}

// While a control holds the capture it gets every mouse message, else the topmost control under
// the pointer; the wheel goes to the focused control wherever the pointer is. A disabled target
// drops the message.
void TForm::RouteMouse(const Message& message) {
    TControl* target = captureControl_ != nullptr ? captureControl_ : ControlAt(message.Pos);
    if (message.Kind == MessageKind::MouseWheel) target = activeControl_;
    if (target == nullptr || !target->Enabled()) return;
    // Control-relative: a pointer at (120,45) over a control at Left 100, Top 40 gives (20,5).
    const Point local{message.Pos.X - target->Left(), message.Pos.Y - target->Top()};
    switch (message.Kind) {
        case MessageKind::MouseDown:
            // The focus moves before MouseDown, so the control sees itself focused; only the left
            // button takes the capture.
            if (target->CanFocus()) target->SetFocus(FocusReason::Mouse);
            if (message.Button == MouseButton::Left) SetCaptureControl(target);
            target->MouseDown(message.Button, message.Modifiers, local, message.Clicks);
            break;
        case MessageKind::MouseMove:
            target->MouseMove(message.Modifiers, local);
            break;
        case MessageKind::MouseUp:
            if (message.Button == MouseButton::Left && captureControl_ == target) {
                // The press ends with the release: the mouse is free before the control
                // handles it, since that may fail and open a box; and the control learns of
                // the release rather than of a cancel.
                captureControl_ = nullptr;
                ReleaseWindowCapture();
            }
            target->MouseUp(message.Button, message.Modifiers, local);
            break;
        case MessageKind::MouseWheel:
            target->MouseWheel(message.WheelDelta, message.Modifiers, local);
            break;
        default:
            break;
    }
}

// Tab without Ctrl or Alt moves the focus on KeyDown, backwards with Shift; its Char is dropped so
// no tab is typed into the control. KeyUp never reaches a control.
void TForm::RouteKey(const Message& message) {
    const bool tab = message.KeyCode == Key::Tab && (message.Modifiers & (kCtrl | kAlt)) == 0;
    if (message.Kind == MessageKind::KeyDown && tab)
        return SelectNext((message.Modifiers & kShift) == 0);
    if (message.Kind == MessageKind::Char && message.Char == U'\t') return;
    // A disabled control takes no keys, even with the focus.
    if (activeControl_ == nullptr || !activeControl_->Enabled()) return;
    if (message.Kind == MessageKind::KeyDown) {
        activeControl_->KeyDown(message.KeyCode, message.Modifiers);
    } else if (message.Kind == MessageKind::Char) {
        activeControl_->KeyPress(message.Char);
    }
}

}  // namespace spanly

/*
 * Implements a popup list window. Open builds the items' accessible nodes, sizes the window to the
 * rows plus a frame, shows it and takes the mouse capture. Dispatch then highlights the row under
 * the pointer, scrolls by the wheel, and picks on a release over a row. Close and Pick both end in
 * Finish, which removes the accessible tree, releases the capture and destroys the window, and
 * only then reports the picked index, or none, to OnCloseUp. SetHighlighted and ScrollTo keep the
 * highlight inside the rows in view and the item nodes described.
 */
#include "toolkit/controls/TPopupList.h"

#include <algorithm>

#include "platform/CanvasSave.h"
#include "platform/PaintScope.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "toolkit/ApplicationHooks.h"
#include "toolkit/Services.h"
#include "toolkit/TColor.h"

namespace spanly {
namespace {

constexpr int kFrame = 1;       // the frame around the rows
constexpr int kTextIndent = 2;  // from a row's left edge to its text
constexpr int kWheelRows = 3;   // rows scrolled by one notch of the wheel

}  // namespace

TPopupList::~TPopupList() {
    // A list destroyed while open takes its window down without reporting to OnCloseUp.
    if (window_ == kNoWindow) return;
    accessible_.ExposeIn(kNoWindow);
    WindowSystem& windows = Windows();
    if (windows.Capture() == window_) windows.ReleaseCapture();
    windows.DestroyWindow(window_);
}

void TPopupList::Open(WindowId owner, Point screen, int width, int rows, const Font& font,
                      std::vector<std::string> items, int highlighted, bool pressed) {
    // Opening a list that is already open is ignored.
    if (IsOpen()) return;
    font_ = font;
    items_ = std::move(items);
    // At least one row is shown, even when 0 rows are asked for.
    rows_ = std::max(rows, 1);
    rowHeight_ = Drawing().MeasuringCanvas().Metrics(font_).Height;
    // The height is the visible rows plus a frame above and below: 8 rows of 16 pixels give 8 * 16
    // + 2 = 130.
    size_ = {width, rows_ * rowHeight_ + 2 * kFrame};
    top_ = 0;
    // The highlight is reset to none so that SetHighlighted below sees a change and describes it.
    highlighted_ = -1;
    pressed_ = pressed;
    accessible_.SetStates(
        {AccessibleState::Enabled, AccessibleState::Visible, AccessibleState::Showing});
    accessible_.SetBounds({0, 0, size_.Width, size_.Height});
    for (int index = 0; index < ItemCount(); ++index) {
        auto node = std::make_unique<AccessibleNode>(AccessibleRole::ListItem);
        node->SetName(items_[static_cast<std::size_t>(index)]);
        node->SetText(items_[static_cast<std::size_t>(index)]);
        node->SetStates({AccessibleState::Enabled, AccessibleState::Visible,
                         AccessibleState::Focusable, AccessibleState::Selectable});
        node->SetActions({{"click", itemActionDescription_, ""}});
        // Each item's requests carry its index.
        node->OnRequest = [this, index](const AccessibleRequest& request) {
            CarryOutRequest(index, request);
        };
        accessible_.AppendChild(*node);
        itemNodes_.push_back(std::move(node));
    }
    accessible_.OnRequest = [this](const AccessibleRequest& request) {
        if (request.Kind == AccessibleRequestKind::SelectChild) PickOnRequest(request.Index);
    };
    // The highlight may scroll top_ into view before DescribeItems gives the nodes their bounds.
    SetHighlighted(highlighted);
    DescribeItems();

    WindowParams params;
    params.Kind = WindowKind::Popup;
    params.Owner = owner;
    params.Position = screen;
    params.ClientSize = size_;
    WindowSystem& windows = Windows();
    window_ = windows.OpenWindow(params, this);
    accessible_.ExposeIn(window_);
    windows.ShowWindow(window_, ShowState::Normal);
    Drawing().InvalidateRect(window_, {0, 0, size_.Width, size_.Height});
    // With the capture, presses outside the window reach Dispatch, where they close the list.
    windows.SetCapture(window_);
}

void TPopupList::Close() { Finish(std::nullopt); }

void TPopupList::Pick() {
    // Picking with no highlight ends as Close does, with no pick reported.
    Finish(highlighted_ >= 0 ? std::optional<int>(highlighted_) : std::nullopt);
}

void TPopupList::Finish(std::optional<int> picked) {
    if (!IsOpen()) return;
    const WindowId window = window_;
    // window_ is cleared at once, so the list counts as closed throughout the teardown and while
    // the handler runs.
    window_ = kNoWindow;
    pressed_ = false;
    // The tree goes from the assistive clients before the window does.
    accessible_.ExposeIn(kNoWindow);
    if (AccessibleNode* parent = accessible_.Parent()) parent->RemoveChild(accessible_);
    // The item nodes are freed only after the tree has left its parent.
    itemNodes_.clear();
    WindowSystem& windows = Windows();
    if (windows.Capture() == window) windows.ReleaseCapture();
    windows.DestroyWindow(window);
    // Last, and through a copy: the handler may open the list again or destroy its owner.
    if (const TCloseUpEvent handler = OnCloseUp) handler(picked);
}

void TPopupList::SetHighlighted(int index) {
    // An out-of-range index, such as -5 or ItemCount(), becomes -1, which means no highlight.
    if (index < -1 || index >= ItemCount()) index = -1;
    if (index >= 0) {
        // A highlight above the view scrolls it to the top row, and one below scrolls it to the
        // bottom row: with 5 rows, highlighting item 9 sets top_ to 5. The scroll happens even if
        // the highlight is unchanged.
        if (index < top_) ScrollTo(index);
        if (index >= top_ + rows_) ScrollTo(index - rows_ + 1);
    }
    if (index == highlighted_) return;
    InvalidateItem(highlighted_);
    highlighted_ = index;
    InvalidateItem(highlighted_);
    DescribeHighlight();
}

void TPopupList::DescribeHighlight() {
    AccessibleNode* item = highlighted_ >= 0 && highlighted_ < static_cast<int>(itemNodes_.size())
                               ? itemNodes_[static_cast<std::size_t>(highlighted_)].get()
                               : nullptr;
    accessible_.SelectOnly(item);
    for (const auto& node : itemNodes_) {
        node->SetState(AccessibleState::Focused, node.get() == item);
    }
    accessible_.SetActiveDescendant(item);
    // A Focus event follows each new highlight; none is raised when the highlight is cleared.
    if (item != nullptr) item->Raise(AccessibilityEventKind::Focus);
}

void TPopupList::DescribeItems() {
    for (int index = 0; index < static_cast<int>(itemNodes_.size()); ++index) {
        AccessibleNode& node = *itemNodes_[static_cast<std::size_t>(index)];
        // Rows scrolled out of view are marked not showing and given empty bounds.
        const bool inView = index >= top_ && index < top_ + rows_;
        node.SetState(AccessibleState::Showing, inView);
        node.SetBounds(inView ? ItemRect(index) : Rect{});
    }
}

void TPopupList::CarryOutRequest(int item, const AccessibleRequest& request) {
    // GrabFocus only highlights; the click action highlights, picks and closes.
    if (request.Kind == AccessibleRequestKind::GrabFocus) return SetHighlighted(item);
    if (request.Kind == AccessibleRequestKind::DoAction && request.Index == 0) PickOnRequest(item);
}

void TPopupList::PickOnRequest(int item) {
    // Indexes from a client's SelectChild are checked here.
    if (item < 0 || item >= ItemCount()) return;
    SetHighlighted(item);
    Pick();
}

void TPopupList::ScrollTo(int top) {
    // top_ ranges from 0 to the item count less the visible rows: 12 items in 5 rows allow at most
    // 7. With fewer items than rows, it stays 0.
    top = std::clamp(top, 0, std::max(ItemCount() - rows_, 0));
    if (top == top_) return;
    top_ = top;
    if (IsOpen()) Drawing().InvalidateRect(window_, {0, 0, size_.Width, size_.Height});
    DescribeItems();
}

void TPopupList::InvalidateItem(int index) {
    // A row out of view has nothing to repaint.
    if (!IsOpen() || index < top_ || index >= top_ + rows_) return;
    Drawing().InvalidateRect(window_, ItemRect(index));
}

Rect TPopupList::ItemRect(int index) const {
    // Positions are relative to top_, so items above the view get negative tops.
    const int top = kFrame + (index - top_) * rowHeight_;
    return {kFrame, top, size_.Width - kFrame, top + rowHeight_};
}

int TPopupList::ItemAt(Point client) const {
    if (client.X < kFrame || client.X >= size_.Width - kFrame || client.Y < kFrame ||
        rowHeight_ <= 0) {
        return -1;
    }
    // The row comes from client y: with 16-pixel rows, y = 40 is row (40 - 1) / 16 = 2. Rows past
    // the visible ones or past the last item give -1.
    const int row = (client.Y - kFrame) / rowHeight_;
    if (row >= rows_) return -1;
    const int index = top_ + row;
    return index < ItemCount() ? index : -1;
}

bool TPopupList::HandleMessage(const Message& message) {
    // Dispatch runs inside GuardedEntry, and every message is reported as handled.
    GuardedEntry([&] { Dispatch(message); });
    return true;
}

void TPopupList::Dispatch(const Message& message) {
    switch (message.Kind) {
        case MessageKind::Paint:
            return Paint(message.Area);
        case MessageKind::MouseMove:
            // Hovering highlights without a press; moving off the rows keeps the last highlight.
            if (const int item = ItemAt(message.Pos); item >= 0) SetHighlighted(item);
            return;
        case MessageKind::MouseDown:
            // A press outside the window, which arrives through the capture, closes the list with
            // no pick.
            if (!Rect{0, 0, size_.Width, size_.Height}.Contains(message.Pos)) return Close();
            if (message.Button == MouseButton::Left) {
                pressed_ = true;
                if (const int item = ItemAt(message.Pos); item >= 0) SetHighlighted(item);
            }
            return;
        case MessageKind::MouseUp:
            if (message.Button != MouseButton::Left || !pressed_) return;
            pressed_ = false;
            // A release over an item picks it; elsewhere it only ends the press and the list stays
            // open. pressed_ from Open lets the release of the press that opened the list pick.
            if (const int item = ItemAt(message.Pos); item >= 0) Finish(item);
            return;
        case MessageKind::MouseWheel:
            // A positive delta scrolls up, kWheelRows rows per whole notch; the integer division
            // drops partial notches.
            return ScrollTo(top_ - message.WheelDelta / kWheelNotch * kWheelRows);
        case MessageKind::CaptureLost:
        case MessageKind::CancelMode:
            // Losing the capture or a cancel closes the list with no pick.
            return Close();
        case MessageKind::AccessibilityRequest:
            return AccessibleNode::CarryOut(window_, message.Request);
        default:
            return;
    }
}

void TPopupList::Paint(const Rect& area) {
    const PaintScope paint(Drawing(), window_, area);
    Canvas& canvas = paint.Canvas();
    const Rect all{0, 0, size_.Width, size_.Height};
    // Four strips kFrame pixels wide make the frame, then the inside is filled with the window
    // colour.
    const Color frame = clBtnText.Resolve();
    canvas.FillRect({all.Left, all.Top, all.Right, all.Top + kFrame}, frame);
    canvas.FillRect({all.Left, all.Bottom - kFrame, all.Right, all.Bottom}, frame);
    canvas.FillRect({all.Left, all.Top, all.Left + kFrame, all.Bottom}, frame);
    canvas.FillRect({all.Right - kFrame, all.Top, all.Right, all.Bottom}, frame);
    canvas.FillRect(all.Inflate(-kFrame, -kFrame), clWindow.Resolve());
    // Only rows in view that hold an item are drawn.
    const int last = std::min(top_ + rows_, ItemCount());
    for (int index = top_; index < last; ++index) {
        const Rect row = ItemRect(index);
        const bool highlighted = index == highlighted_;
        if (highlighted) canvas.FillRect(row, clHighlight.Resolve());
        // The clip lasts for one row's text, so a long item is cut at the row's edge.
        const CanvasSave saved(canvas);
        canvas.ClipTo(row);
        canvas.DrawTextRun({row.Left + kTextIndent, row.Top}, items_[index], font_,
                           (highlighted ? clHighlightText : clWindowText).Resolve());
    }
}

}  // namespace spanly

/*
 * Keeps the items and the selected index, paints the sunken field with the selected text and an
 * arrow button, and hands the open list to TPopupList, whose OnCloseUp callback leads back into
 * CloseUp. Mouse presses, wheel turns, keys, typed initials and assistive requests resolve to an
 * index through MoveTarget or FindByInitial and end in Choose, the one path that raises OnClick
 * and OnChange. The setters called by code change the same state but raise nothing. While the list
 * is open, keys move its highlight rather than the selection. After each change, DescribeSelection
 * brings the accessible node up to date.
 */
#include "toolkit/controls/TComboBox.h"

#include "core/Utf8.h"
#include "platform/CanvasSave.h"
#include "platform/LocaleText.h"
#include "platform/appearance/FocusMark.h"

#include <algorithm>

#include "platform/accessibility/AccessibilityEvent.h"
#include "toolkit/Services.h"
#include "toolkit/TForm.h"
#include "toolkit/TextColors.h"

namespace spanly {
namespace {

// Geometry worked through for a control 100 wide and 24 high: ButtonRect is {82, 2, 98, 22}, and
// TextRect is {2, 2, 82, 22} shrunk by one pixel on each side to {3, 3, 81, 21}.
constexpr int kEdge = 2;          // the sunken edge around the field
constexpr int kButtonWidth = 16;  // the drop-down button inside the edge's right end
constexpr int kTextIndent = 2;    // from the highlight's left edge to the text

}  // namespace

TComboBox::TComboBox(TComponent* owner) : TControl(owner, AccessibleRole::ComboBox) {
    // `picked` holds an index only when the user picked an item in the list; a close without a
    // pick passes nullopt.
    list_.OnCloseUp = [this](std::optional<int> picked) { CloseUp(picked); };
    AccessibleNode& node = Accessible();
    node.SetState(AccessibleState::Expandable, true);
    node.SetState(AccessibleState::HasPopup, true);
    SetDropDownActionDescription("Open or close the list");
}

void TComboBox::SetDropDownActionDescription(std::string description) {
    Accessible().SetActions({{"press", std::move(description), "Alt+Down"}});
}

void TComboBox::DescribeSelection() {
    AccessibleNode& node = Accessible();
    node.SetValue(std::nullopt, Text());
    node.SetText(Text());
    // Item nodes exist only once a client has started listening; the early return keeps an empty
    // vector from being indexed.
    if (itemNodes_.empty()) return;
    node.SelectOnly(itemIndex_ >= 0 ? itemNodes_[static_cast<std::size_t>(itemIndex_)].get()
                                    : nullptr);
}

void TComboBox::AccessibilityStarted() {
    // Builds the item nodes once; a second start finds them in place and leaves them alone.
    if (!itemNodes_.empty()) return;
    BuildItemNodes();
    DescribeSelection();
}

void TComboBox::BuildItemNodes() {
    AccessibleNode& node = Accessible();
    for (int i = 0; i < ItemCount(); ++i) {
        auto item = std::make_unique<AccessibleNode>(AccessibleRole::ListItem);
        item->SetName(items_[static_cast<std::size_t>(i)]);
        item->SetStates({AccessibleState::Enabled, AccessibleState::Selectable});
        // The item nodes take the first child positions, so the list's node that DropDown appends
        // comes after them.
        node.InsertChild(i, *item);
        itemNodes_.push_back(std::move(item));
    }
}

void TComboBox::RebuildItemNodes() {
    // The vector owns the nodes, so each is detached from the accessible tree before it is
    // destroyed.
    for (const auto& item : itemNodes_) Accessible().RemoveChild(*item);
    itemNodes_.clear();
    if (Accessibility().AccessibilityInUse()) BuildItemNodes();
}

void TComboBox::CarryOutRequest(const AccessibleRequest& request) {
    switch (request.Kind) {
        case AccessibleRequestKind::DoAction:
            if (request.Index != 0) return;
            // Index 0 is the one action: it closes an open list, and otherwise falls through to
            // open it as Expand does.
            if (list_.IsOpen()) return list_.Close();
            [[fallthrough]];
        case AccessibleRequestKind::Expand:
            if (!CanFocus() || list_.IsOpen()) return;
            SetFocus(FocusReason::Mouse);
            return DropDown(false);
        case AccessibleRequestKind::Collapse:
            return list_.Close();
        case AccessibleRequestKind::SelectChild:
            if (request.Index < 0 || request.Index >= ItemCount()) return;
            if (list_.IsOpen()) {
                // While the list is open, the pick goes through the list, so the list closes and
                // CloseUp makes the choice.
                list_.SetHighlighted(request.Index);
                return list_.Pick();
            }
            return Choose(request.Index);
        default:
            return TControl::CarryOutRequest(request);
    }
}

void TComboBox::SetItems(std::vector<std::string> items) {
    list_.Close();
    items_ = std::move(items);
    // The selection is cleared before sorting, so SortItems has no item to look up again.
    itemIndex_ = -1;
    if (sorted_) SortItems();
    RebuildItemNodes();
    Invalidate();
    DescribeSelection();
}

void TComboBox::SetItemIndex(int index) {
    // Any index out of range, -2 included, is taken as -1. An unchanged index then returns with no
    // repaint.
    if (index < -1 || index >= ItemCount()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    list_.SetHighlighted(index);
    Invalidate();
    DescribeSelection();
}

// Indexes the items directly, so itemIndex_ must stay either -1 or within the items.
std::string TComboBox::Text() const { return itemIndex_ >= 0 ? items_[itemIndex_] : std::string(); }

void TComboBox::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    sorted_ = sorted;
    if (sorted_) {
        list_.Close();
        SortItems();
        RebuildItemNodes();
        Invalidate();
        DescribeSelection();
    }
}

void TComboBox::SortItems() {
    const std::string selected = Text();
    std::vector<std::pair<std::string, std::string>> keyed;  // lower-case text, item
    keyed.reserve(items_.size());
    // Each item is moved out and paired with its lower-case key. The keys compare byte by byte,
    // and stable_sort keeps the order of items whose keys are equal.
    for (std::string& item : items_) keyed.emplace_back(LowerCaseUtf8(item), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) items_[i] = std::move(keyed[i].second);
    if (itemIndex_ >= 0) {
        // The selection is found again by its text, and with duplicate texts the first one wins.
        // Example: {"b","A","a"} with "a" selected sorts to {"A","a","b"}, and the index becomes
        // 1.
        itemIndex_ =
            static_cast<int>(std::find(items_.begin(), items_.end(), selected) - items_.begin());
    }
}

void TComboBox::SetDroppedDown(bool droppedDown) {
    if (droppedDown) {
        DropDown(false);
    } else {
        list_.Close();
    }
}

// Examples: 3 items with DropDownCount 8 give 3 rows, 20 items give 8, and no items give 1.
int TComboBox::RowCount() const { return std::max(1, std::min(ItemCount(), dropDownCount_)); }

void TComboBox::DropDown(bool pressed) {
    if (list_.IsOpen() || Parent() == nullptr) return;
    // The list opens at the screen point of the field's bottom-left corner, as wide as the field.
    list_.Open(Parent()->Handle(), ClientToScreen({0, Height()}), Width(), RowCount(), Font().Face,
               items_, itemIndex_, pressed);
    // Repaints the button so that it is drawn sunken while the list is open.
    InvalidateRect(ButtonRect());
    AccessibleNode& node = Accessible();
    node.AppendChild(list_.Accessible());
    node.SetState(AccessibleState::Expanded, true);
    // Moves the assistive focus onto the list's highlighted item, if it has one.
    if (AccessibleNode* item = list_.Accessible().ActiveDescendant()) {
        item->Raise(AccessibilityEventKind::Focus);
    }
}

void TComboBox::CloseUp(std::optional<int> picked) {
    InvalidateRect(ButtonRect());
    Accessible().SetState(AccessibleState::Expanded, false);
    // Focus is reported back on the field only if it still has the focus.
    if (Focused()) Accessible().Raise(AccessibilityEventKind::Focus);
    // A pick always goes to Choose, so picking the item already selected still raises both events.
    if (picked) Choose(*picked);
}

void TComboBox::Choose(int index) {
    // No range check is made here; each caller checks the index first.
    itemIndex_ = index;
    Invalidate();
    DescribeSelection();
    if (OnClick) OnClick(this);
    if (OnChange) OnChange(this);
}

std::optional<int> TComboBox::MoveTarget(Key key, int from) const {
    if (items_.empty()) return std::nullopt;
    const int last = ItemCount() - 1;
    // Paging moves one row less than the list shows. Example: 20 items and 8 rows give a page of
    // 7, so Next from 15 goes to min(22, 19) = 19.
    const int page = std::max(RowCount() - 1, 1);
    // With nothing selected, every movement but End starts at the first item.
    switch (key) {
        case Key::Up:
        case Key::Left:
            return from < 0 ? 0 : std::max(from - 1, 0);
        case Key::Down:
        case Key::Right:
            return from < 0 ? 0 : std::min(from + 1, last);
        case Key::Prior:
            return from < 0 ? 0 : std::max(from - page, 0);
        case Key::Next:
            return from < 0 ? 0 : std::min(from + page, last);
        case Key::Home:
            return 0;
        case Key::End:
            return last;
        default:
            return std::nullopt;
    }
}

std::optional<int> TComboBox::FindByInitial(char32_t ch, int from) const {
    const std::string wanted = LowerCaseUtf8(EncodeUtf8(ch));
    const int count = ItemCount();
    for (int step = 1; step <= count; ++step) {
        // The search starts one past `from` and wraps, so from -1 it begins at item 0. If only the
        // current item matches, the loop ends on it, and callers ignore that as no change.
        // Example: {"apple","Banana","avocado"} from 0 with 'A' gives 2.
        const int index = (from + step) % count;
        if (LowerCaseUtf8(FirstUtf8Character(items_[index])) == wanted) return index;
    }
    return std::nullopt;
}

Rect TComboBox::ButtonRect() const {
    return {Width() - kEdge - kButtonWidth, kEdge, Width() - kEdge, Height() - kEdge};
}

Rect TComboBox::TextRect() const {
    return Rect{kEdge, kEdge, ButtonRect().Left, Height() - kEdge}.Inflate(-1, -1);
}

void TComboBox::Paint(Canvas& canvas) {
    const Rect all = ClientRect();
    const TextColors colors = TextColors{clWindow, Font().Color}.Readable();
    const spanly::Color ground = colors.Ground.Resolve();
    canvas.FillRect(all.Inflate(-kEdge, -kEdge), ground);
    canvas.DrawEdge(all, Edge::Sunken);

    const Rect text = TextRect();
    const bool focused = Focused();
    if (focused) canvas.FillRect(text, clHighlight.Resolve());
    const TColor ink = !Enabled() ? TColor::Sys(SysColor::GrayText)
                       : focused  ? clHighlightText
                                  : colors.Ink;
    const int lineHeight = canvas.Metrics(Font().Face).Height;
    {
        // The clip is scoped, so it is lifted again before the focus mark is drawn over the whole
        // text rectangle.
        const CanvasSave saved(canvas);
        canvas.ClipTo(text);
        // The text is centred on the control's full height, not on the text rectangle.
        canvas.DrawTextRun({text.Left + kTextIndent, (Height() - lineHeight) / 2}, Text(),
                           Font().Face, ink.Resolve());
    }
    if (focused) DrawFocusMark(Drawing(), canvas, text, clHighlight.Resolve(), ground);

    // The button, sunken with its arrow one pixel down and right while the list is open.
    const Rect button = ButtonRect();
    const bool down = list_.IsOpen();
    canvas.FillRect(button, clBtnFace.Resolve());
    canvas.DrawEdge(button, down ? Edge::Sunken : Edge::Raised);
    constexpr int kArrowWidth = 7;
    constexpr int kArrowHeight = 4;
    const int shift = down ? 1 : 0;
    const int x = button.Left + (button.Width() - kArrowWidth) / 2 + shift;
    const int y = button.Top + (button.Height() - kArrowHeight) / 2 + shift;
    const spanly::Color arrow = clBtnText.Resolve();
    for (int row = 0; row < kArrowHeight; ++row) {
        // Each row starts one pixel further in on both sides, so the rows narrow into a downward
        // arrow.
        canvas.Line({x + row, y + row}, {x + kArrowWidth - row, y + row}, arrow);
    }
}

void TComboBox::MouseDown(MouseButton button, unsigned, Point, int) {
    if (button != MouseButton::Left) return;
    // A press while the list is open closes it and picks nothing.
    if (list_.IsOpen()) return list_.Close();
    // The open list takes the mouse from here on, so that a drag onto an item picks it.
    SetMouseCapture(false);
    DropDown(true);
}

void TComboBox::MouseWheel(int delta, unsigned, Point) {
    if (list_.IsOpen()) return;
    wheelDelta_ += delta;
    int target = itemIndex_;
    // Whole notches are spent and the rest is kept for the next turn. Each notch forward moves up
    // one item and each notch back moves down one. With nothing selected, the first notch goes to
    // item 0.
    for (; wheelDelta_ >= kWheelNotch; wheelDelta_ -= kWheelNotch) {
        target = MoveTarget(Key::Up, target).value_or(target);
    }
    for (; wheelDelta_ <= -kWheelNotch; wheelDelta_ += kWheelNotch) {
        target = MoveTarget(Key::Down, target).value_or(target);
    }
    if (target != itemIndex_) Choose(target);
}

void TComboBox::KeyDown(Key key, unsigned modifiers) {
    const bool alt = (modifiers & kAlt) != 0;
    if ((alt && (key == Key::Up || key == Key::Down)) || (!alt && key == Key::F4)) {
        // Alt+Up, Alt+Down and F4 toggle the list. Closing it this way picks the highlighted item.
        if (list_.IsOpen()) return list_.Pick();
        return DropDown(false);
    }
    if (alt) return;
    if (list_.IsOpen()) {
        if (key == Key::Return) return list_.Pick();
        // Escape closes the list without choosing.
        if (key == Key::Escape) return list_.Close();
        if (const auto target = MoveTarget(key, list_.Highlighted())) {
            list_.SetHighlighted(*target);
        }
        return;
    }
    // On the closed field a movement key chooses at once, but only when it lands on another item.
    if (const auto target = MoveTarget(key, itemIndex_); target && *target != itemIndex_) {
        Choose(*target);
    }
}

void TComboBox::KeyPress(char32_t ch) {
    // Control characters do not search.
    if (ch < U' ' || items_.empty()) return;
    if (list_.IsOpen()) {
        if (const auto target = FindByInitial(ch, list_.Highlighted())) {
            list_.SetHighlighted(*target);
        }
        return;
    }
    if (const auto target = FindByInitial(ch, itemIndex_); target && *target != itemIndex_) {
        Choose(*target);
    }
}

void TComboBox::DoExit() {
    // The list closes before the base handles the exit, so it is never left open on a control
    // without focus.
    list_.Close();
    TControl::DoExit();
}

void TComboBox::CancelMode() { list_.Close(); }

}  // namespace spanly

// A drop-down list box: a closed field that shows the selected item, with a button that opens
// the list of items below it. Nothing can be typed into the field; the user chooses an item
// with the mouse in the open list or with the keyboard on the field. Every choice the user
// makes raises OnClick, then OnChange, even when it is the item already selected; a selection
// made by code raises nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/TControl.h"
#include "toolkit/controls/TPopupList.h"

namespace spanly {

// Only csDropDownList is built; the other styles are named so that a layout may name them, and
// the control behaves as a drop-down list under any of them.
enum class TComboBoxStyle : unsigned char {
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable,
};

class TComboBox : public TControl {
  public:
    explicit TComboBox(TComponent* owner);

    // The items, as UTF-8 text. Setting them clears the selection (and closes the list).
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    // The selected item, -1 for none (an empty field). Setting it from code shows the item and
    // raises no event; an index outside the items selects nothing.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    // The selected item's text, empty when nothing is selected.
    std::string Text() const;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style) { style_ = style; }
    // The open list shows this many rows at most (and at least one).
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count) { dropDownCount_ = count; }
    // Kept for the owner-drawn styles; the rows of this list take the font's line height.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }
    // With Sorted the items are kept in the order of their lower-case text; the selected item
    // stays selected.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    // Whether the list is open; opening or closing it from code chooses nothing.
    bool DroppedDown() const { return list_.IsOpen(); }
    void SetDroppedDown(bool droppedDown);
    // The open list, for who needs its window.
    const TPopupList& DropDownList() const { return list_; }

    // What an assistive client is told the control's action does ("Open or close the list"
    // unless set), and an item's in the open list (as TPopupList's).
    void SetDropDownActionDescription(std::string description);
    void SetItemActionDescription(std::string description) {
        list_.SetItemActionDescription(std::move(description));
    }

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

    // Geometry in the control's coordinates: the drop-down button at the right end, and the
    // rectangle that is highlighted behind the text while the control has the focus.
    Rect ButtonRect() const;
    Rect TextRect() const;

    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton button, unsigned modifiers, Point at, int clicks) override;
    void MouseWheel(int delta, unsigned modifiers, Point at) override;
    void KeyDown(Key key, unsigned modifiers) override;
    void KeyPress(char32_t ch) override;
    void DoExit() override;
    void CancelMode() override;
    void AccessibilityStarted() override;

  protected:
    // Pressing it opens or closes the list, as a click does; selecting an item chooses it.
    void CarryOutRequest(const AccessibleRequest& request) override;

  private:
    // The chosen item is the node's value, the text it shows and its selected child. The node's
    // name is its owner's to give: what the list is for, so that a screen reader says that and
    // then the choice, once, and a review of the window reads the item shown.
    void DescribeSelection();
    // While a client listens, the items are the node's children (before the open list), so
    // that a choice on the closed field is told as the selection of its item.
    void BuildItemNodes();
    // After the items change: the old item nodes go, and new ones come while a client listens.
    void RebuildItemNodes();
    // Opens the list below the field; `pressed` when the left button that opens it is down.
    void DropDown(bool pressed);
    void CloseUp(std::optional<int> picked);
    // The user's choice: the item becomes the selection, then OnClick and OnChange.
    void Choose(int index);
    // Where a movement key takes the selection (or the highlight) from `from`; none for keys
    // that do not move it.
    std::optional<int> MoveTarget(Key key, int from) const;
    // The next item after `from`, cycling, whose first letter is `ch` in any case.
    std::optional<int> FindByInitial(char32_t ch, int from) const;
    void SortItems();
    int ItemCount() const { return static_cast<int>(items_.size()); }
    int RowCount() const;

    std::vector<std::string> items_;
    int itemIndex_ = -1;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    bool sorted_ = false;
    int wheelDelta_ = 0;  // wheel movement not yet worth a whole notch
    TPopupList list_;
    std::vector<std::unique_ptr<AccessibleNode>> itemNodes_;
};

}  // namespace spanly

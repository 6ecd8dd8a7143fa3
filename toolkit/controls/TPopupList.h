// The open list of a drop-down list box: a frameless popup window of the platform, owned by the
// form's window, showing a run of items with at most one highlighted. While open it holds the
// mouse capture, so a press anywhere outside it closes it; a release over an item picks it.
// The keyboard stays with the control that opened it, which moves the highlight and closes it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/WindowSystem.h"
#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

class TPopupList : public WindowHandler {
  public:
    // Told once each time the list closes, after its window is gone: the item the user picked,
    // or none when the list closed without a choice.
    using TCloseUpEvent = std::function<void(std::optional<int> picked)>;

    TPopupList() = default;
    ~TPopupList() override;
    TPopupList(const TPopupList&) = delete;
    TPopupList& operator=(const TPopupList&) = delete;

    // Opens the list with its top-left corner at `screen`, `width` pixels wide and `rows` rows
    // high (each the font's line height), inside a one-pixel frame. `pressed` says that the left
    // button that opened the list is still down, so that its release over an item picks it.
    void Open(WindowId owner, Point screen, int width, int rows, const Font& font,
              std::vector<std::string> items, int highlighted, bool pressed);
    // Closes without a choice.
    void Close();
    // Closes with the highlighted item as the choice, or without one when none is highlighted.
    void Pick();

    bool IsOpen() const { return window_ != kNoWindow; }
    WindowId Handle() const { return window_; }
    Size ClientSize() const { return size_; }
    int RowCount() const { return rows_; }
    int RowHeight() const { return rowHeight_; }
    int TopIndex() const { return top_; }
    int Highlighted() const { return highlighted_; }
    // Moves the highlight (-1 for none) and scrolls the item into view.
    void SetHighlighted(int index);

    // Geometry in the list's client coordinates: the row of an item in view, and the item under
    // a point (-1 on the frame, outside the list or below the last item).
    Rect ItemRect(int index) const;
    int ItemAt(Point client) const;

    TCloseUpEvent OnCloseUp;

    // What an assistive client is told an item's action does (picking it); "Select" unless
    // set. Read as the list opens.
    void SetItemActionDescription(std::string description) {
        itemActionDescription_ = std::move(description);
    }

    // The open list as an assistive client sees it: the root of its window's tree, with the
    // items as children; the highlighted item is selected, focused and the active descendant.
    // Whoever opens the list hangs it under its own node; it leaves there as it closes.
    AccessibleNode& Accessible() { return accessible_; }

    bool HandleMessage(const Message& message) override;

  private:
    void Dispatch(const Message& message);
    void Paint(const Rect& area);
    void InvalidateItem(int index);
    void ScrollTo(int top);
    void Finish(std::optional<int> picked);
    // Where the items lie and which show, after the list opened or scrolled.
    void DescribeItems();
    void DescribeHighlight();
    void CarryOutRequest(int item, const AccessibleRequest& request);
    // Picks the item as a click on it would; nothing for an index outside the items.
    void PickOnRequest(int item);
    int ItemCount() const { return static_cast<int>(items_.size()); }

    WindowId window_ = kNoWindow;
    Size size_;
    Font font_;
    std::vector<std::string> items_;
    int rows_ = 1;
    int rowHeight_ = 0;
    int top_ = 0;
    int highlighted_ = -1;
    bool pressed_ = false;
    AccessibleNode accessible_{AccessibleRole::List};
    std::vector<std::unique_ptr<AccessibleNode>> itemNodes_;
    std::string itemActionDescription_ = "Select";
};

}  // namespace spanly

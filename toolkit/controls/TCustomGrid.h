// A grid of equal cells that share the control's area, with fixed header rows on top and one
// current cell below them. It draws the cells and their grid lines, and moves the current cell
// at the user's request: keys, the wheel, and a press dragged over the cells (stepping toward
// the pointer while it is outside the movable rows). Each move the user asks for ends with a
// click report. What a cell shows and which cells may become current is the derived class's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/TControl.h"
#include "toolkit/TextColors.h"

namespace spanly {

class TTimer;

// A cell by column and row, both counted from 0 at the top left.
struct GridCell {
    int Col = 0;
    int Row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

class TCustomGrid : public TControl {
  public:
    // Where the cells lie: each cell is ColWidth x RowHeight pixels, followed on its right and
    // below by a grid line LineWidth pixels thick. Pure arithmetic, for painting, hit testing
    // and tests alike.
    struct Geometry {
        int ColCount = 0;
        int RowCount = 0;
        int ColWidth = 0;
        int RowHeight = 0;
        int LineWidth = 0;

        // The cell's own pixels, without its grid lines.
        Rect CellRect(GridCell cell) const;
        // The cell under the point, its right and lower grid lines included; none outside the
        // grid.
        std::optional<GridCell> CellAt(Point p) const;
        // The cell under the point as if the grid went on without end in every direction.
        GridCell UnboundedCellAt(Point p) const;
        // The size of all cells with their grid lines.
        Size Extent() const;
    };

    explicit TCustomGrid(TComponent* owner);

    int ColCount() const { return geometry_.ColCount; }
    int RowCount() const { return geometry_.RowCount; }
    int FixedRows() const { return fixedRows_; }
    int ColWidth() const { return geometry_.ColWidth; }
    int RowHeight() const { return geometry_.RowHeight; }
    const Geometry& CellGeometry() const { return geometry_; }

    int GridLineWidth() const { return geometry_.LineWidth; }
    void SetGridLineWidth(int width);

    GridCell CurrentCell() const { return current_; }

    // What an assistive client is told a cell's action does (moving onto the cell); "Select"
    // unless set.
    void SetCellActionDescription(std::string description);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton button, unsigned modifiers, Point at, int clicks) override;
    void MouseMove(unsigned modifiers, Point at) override;
    void MouseUp(MouseButton button, unsigned modifiers, Point at) override;
    void MouseWheel(int delta, unsigned modifiers, Point at) override;
    void KeyDown(Key key, unsigned modifiers) override;
    // Ends a drag without a click; the current cell goes back to where the drag began.
    void CancelMode() override;
    void UpdateAccessibleStates() override;
    // The cells' nodes, left out until an assistive client may read them.
    void AccessibilityStarted() override;

  protected:
    void SetGridSize(int cols, int rows, int fixedRows);
    // Moves the current cell as the program asks: no click report; a drag cancelled later
    // returns here.
    void SetCurrentCell(GridCell cell);

    virtual std::string CellText(GridCell cell) const = 0;
    // What an assistive client hears for the cell; its text unless the derived class says more.
    virtual std::string CellName(GridCell cell) const { return CellText(cell); }
    // Brings the cells' names, texts and places up to date, after what they show changed.
    void DescribeCells();
    // Whether the user may move the current cell onto the cell, which lies in the movable rows.
    virtual bool CanBeCurrent(GridCell cell) const = 0;
    // Reports the click that ends each move the user asks for.
    virtual void Click();
    virtual void DblClick();

    void Resized() override;
    // The cells' character boxes are measured in the font.
    void FontChanged() override;
    // A client asks to move onto a cell (selecting it in the table, or focusing the cell): as a
    // click on it would.
    void CarryOutRequest(const AccessibleRequest& request) override;

  private:
    // Ends a move the user asked for: onto the target if it may be current, then the click.
    void UserMoveTo(GridCell target);
    // Any move of the current cell, repainting the two cells.
    void MoveCurrentTo(GridCell cell);
    // A key's or the wheel's target: kept inside the movable rows; none when it is the current
    // cell itself, so that such a move does nothing at all.
    std::optional<GridCell> ClampedTarget(GridCell target) const;
    bool InMovableRows(Point p) const;
    // While dragging: onto the cell under the pointer, or the stepping timer while the pointer
    // is outside the movable rows.
    void FollowPointer(Point at);
    void MoveOntoCellAt(Point at);
    void StepTowardPointer();
    void EndDrag();
    // A cell in its colours; the current one is highlighted, with the focus mark while the grid
    // has the focus, and lies on the `around` ground of the week rows.
    void PaintCell(Canvas& canvas, GridCell cell, const Rect& r, const TextColors& colors,
                   spanly::Color around);
    void UpdateCellSize();
    // A node for each cell, the header cells first, row by row.
    void BuildCellNodes();
    // The movable cells' one action.
    void DescribeCellActions();
    AccessibleNode* CellNode(GridCell cell) const;
    // The current cell is the selected one and the table's active descendant; it has the
    // focus while the grid has.
    void DescribeCurrentCell();
    void CarryOutCellRequest(GridCell cell, const AccessibleRequest& request);
    // Moves onto the cell as a click on it would, taking the focus first when asked.
    void MoveOnRequest(GridCell cell, bool focus);

    Geometry geometry_;
    int fixedRows_ = 0;
    GridCell current_;
    bool dragging_ = false;
    GridCell dragStart_;
    Point pointer_;
    int wheelRest_ = 0;  // wheel units short of a full step, kept for the next turn
    TTimer* dragTimer_;
    std::vector<std::unique_ptr<AccessibleNode>> cells_;  // row by row
    std::string cellActionDescription_ = "Select";
};

}  // namespace spanly

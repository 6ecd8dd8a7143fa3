/*
 * Implements the grid. The Geometry arithmetic places cells on an even pitch, UpdateCellSize
 * divides the client area among them, and Paint draws each cell followed by its grid lines. Keys
 * and the wheel pass through ClampedTarget, and accessibility requests through MoveOnRequest; both
 * then reach UserMoveTo, which moves the current cell if allowed and reports Click. A left press
 * starts a drag that FollowPointer tracks, and dragTimer_ calls StepTowardPointer while the
 * pointer is outside the movable rows. Cell nodes are built only while accessibility is in use;
 * they are kept in cells_ row by row, so CellNode can index them.
 */
#include "toolkit/controls/TCustomGrid.h"

#include <algorithm>
#include <cstdint>

#include "platform/CanvasSave.h"
#include "platform/appearance/ContrastRatio.h"
#include "platform/appearance/FocusMark.h"
#include "toolkit/Services.h"
#include "toolkit/controls/TTimer.h"

namespace spanly {
namespace {

// While the pointer is outside the movable rows of a drag, the current cell steps toward it
// this often.
constexpr std::uint32_t kDragStepMilliseconds = 60;

// Division that rounds toward negative infinity instead of C++'s truncation. FloorDiv(-1, 10) is 0
// - 1 = -1 where -1 / 10 is 0, so a point just left of or above the grid maps to cell -1, not 0.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// Gives -1, 0 or 1 by the sign of v, which turns a distance into a one-cell step.
int Sign(int v) { return (v > 0) - (v < 0); }

// The fixed rows' grid lines are black; where black would not stand out from their ground (a dark
// or a black face), they take the edge colour that stands out most from it.
spanly::Color FixedLineColor(spanly::Color ground) {
    // Black is kept whenever it reaches kMarkContrast against the ground; otherwise
    // MostContrasting chooses among the four edge colours.
    if (ContrastRatio(kBlack, ground) >= kMarkContrast) return kBlack;
    constexpr SysColor kEdges[] = {SysColor::DkShadow3D, SysColor::BtnShadow,
                                   SysColor::BtnHighlight, SysColor::Light3D};
    return Drawing().SystemColor(MostContrasting(Drawing(), kEdges, ground, ground));
}

}  // namespace

Rect TCustomGrid::Geometry::CellRect(GridCell cell) const {
    // Each cell starts one pitch (size plus line) after the one before it. With ColWidth 30 and
    // LineWidth 1, column 2 starts at x = 62.
    return Rect::FromBounds(cell.Col * (ColWidth + LineWidth), cell.Row * (RowHeight + LineWidth),
                            ColWidth, RowHeight);
}

GridCell TCustomGrid::Geometry::UnboundedCellAt(Point p) const {
    const int colPitch = ColWidth + LineWidth;
    const int rowPitch = RowHeight + LineWidth;
    // A pitch of zero or less (zero-sized cells with no lines) gives cell {0,0} instead of
    // dividing by zero.
    if (colPitch <= 0 || rowPitch <= 0) return {};
    return {FloorDiv(p.X, colPitch), FloorDiv(p.Y, rowPitch)};
}

std::optional<GridCell> TCustomGrid::Geometry::CellAt(Point p) const {
    const Size extent = Extent();
    // The extent includes the last column's and the last row's trailing lines, so a point on those
    // lines still belongs to that cell.
    if (p.X < 0 || p.Y < 0 || p.X >= extent.Width || p.Y >= extent.Height) return std::nullopt;
    return UnboundedCellAt(p);
}

Size TCustomGrid::Geometry::Extent() const {
    return {ColCount * (ColWidth + LineWidth), RowCount * (RowHeight + LineWidth)};
}

TCustomGrid::TCustomGrid(TComponent* owner)
    : TControl(owner, AccessibleRole::Table), dragTimer_(new TTimer(this)) {
    Accessible().SetState(AccessibleState::ManagesDescendants, true);
    geometry_.LineWidth = 1;
    // The timer starts disabled. FollowPointer turns it on only while a drag's pointer is outside
    // the movable rows.
    dragTimer_->SetEnabled(false);
    dragTimer_->SetInterval(kDragStepMilliseconds);
    dragTimer_->SetOnTimer([this](TComponent*) { StepTowardPointer(); });
}

// Puts the current cell and the drag start on the first column of the first movable row directly,
// with no repaint of the old cell beyond the full Invalidate and no click.
void TCustomGrid::SetGridSize(int cols, int rows, int fixedRows) {
    geometry_.ColCount = cols;
    geometry_.RowCount = rows;
    fixedRows_ = fixedRows;
    current_ = dragStart_ = {0, fixedRows};
    UpdateCellSize();
    Invalidate();
    AccessibleNode& table = Accessible();
    // Each node leaves the table before the vector that owns it is cleared.
    for (const auto& cell : cells_) table.RemoveChild(*cell);
    cells_.clear();
    table.SetTableShape({rows, cols, fixedRows});
    // Without accessibility in use the nodes stay absent; AccessibilityStarted builds them later.
    if (Accessibility().AccessibilityInUse()) BuildCellNodes();
    UpdateAccessibleStates();
}

void TCustomGrid::AccessibilityStarted() {
    // A non-empty cells_ means the nodes already exist, so a second start changes nothing.
    if (!cells_.empty()) return;
    BuildCellNodes();
    DescribeCells();
    UpdateAccessibleStates();
}

void TCustomGrid::BuildCellNodes() {
    AccessibleNode& table = Accessible();
    // Nodes are appended row-major with the header rows first, so a cell's index is Row * ColCount
    // + Col. CellNode and CarryOutRequest depend on that order.
    for (int row = 0; row < geometry_.RowCount; ++row) {
        for (int col = 0; col < geometry_.ColCount; ++col) {
            auto node = std::make_unique<AccessibleNode>(
                row < fixedRows_ ? AccessibleRole::ColumnHeader : AccessibleRole::TableCell);
            node->SetCellPosition(AccessibleCellPosition{row, col});
            node->SetState(AccessibleState::ReadOnly, true);
            // Each node carries its own cell, so its requests arrive at CarryOutCellRequest
            // already located.
            node->OnRequest = [this, cell = GridCell{col, row}](const AccessibleRequest& request) {
                CarryOutCellRequest(cell, request);
            };
            table.AppendChild(*node);
            cells_.push_back(std::move(node));
        }
    }
    // Actions are set only after every node exists, because DescribeCellActions indexes past the
    // header cells.
    DescribeCellActions();
}

void TCustomGrid::SetCellActionDescription(std::string description) {
    cellActionDescription_ = std::move(description);
    DescribeCellActions();
}

void TCustomGrid::DescribeCellActions() {
    // Header cells fill the first fixedRows_ * ColCount nodes. With 1 fixed row and 7 columns,
    // actions start at node 7.
    const auto headerCells = static_cast<std::size_t>(fixedRows_ * geometry_.ColCount);
    for (std::size_t i = headerCells; i < cells_.size(); ++i) {
        cells_[i]->SetActions({{"click", cellActionDescription_, ""}});
    }
}

AccessibleNode* TCustomGrid::CellNode(GridCell cell) const {
    if (cell.Col < 0 || cell.Col >= geometry_.ColCount || cell.Row < 0) return nullptr;
    // The index is row-major. A row past the last one, or any cell while no nodes are built,
    // indexes beyond cells_ and gives null.
    const auto index = static_cast<std::size_t>(cell.Row * geometry_.ColCount + cell.Col);
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

void TCustomGrid::DescribeCells() {
    // Once built, cells_ covers the whole grid, so the unchecked CellNode dereference below always
    // finds a node.
    if (cells_.empty()) return;
    Canvas& measure = Drawing().MeasuringCanvas();
    for (int row = 0; row < geometry_.RowCount; ++row) {
        for (int col = 0; col < geometry_.ColCount; ++col) {
            const GridCell cell{col, row};
            AccessibleNode& node = *CellNode(cell);
            const Rect r = geometry_.CellRect(cell);
            std::string text = CellText(cell);
            // Text is measured and centred exactly as PaintCell draws it, so the character boxes
            // sit on the drawn glyphs. The node's bounds are shifted by the control's Left and
            // Top.
            const Size size = measure.TextExtent(text, Font().Face);
            node.SetBounds(r.Offset(Left(), Top()));
            node.SetCharacterBounds(CharacterBoxes(text, {r.Left + (r.Width() - size.Width) / 2,
                                                          r.Top + (r.Height() - size.Height) / 2}));
            // Header cells are never selectable; a movable cell is selectable only where the
            // derived class lets it become current.
            node.SetState(AccessibleState::Selectable, row >= fixedRows_ && CanBeCurrent(cell));
            node.SetName(CellName(cell));
            node.SetText(std::move(text));
        }
    }
}

void TCustomGrid::DescribeCurrentCell() {
    AccessibleNode* current = CellNode(current_);
    AccessibleNode& table = Accessible();
    // A null current node, as before the nodes are built, clears the table's selection.
    table.SelectOnly(current);
    // The focus leaves the old cell before it reaches the new one.
    for (const auto& cell : cells_) {
        if (cell.get() != current) cell->SetState(AccessibleState::Focused, false);
    }
    // The current cell reports focus only while the grid itself has it.
    if (current != nullptr) current->SetState(AccessibleState::Focused, Focused());
    table.SetActiveDescendant(current);
}

void TCustomGrid::UpdateAccessibleStates() {
    TControl::UpdateAccessibleStates();
    const AccessibleNode& table = Accessible();
    for (const auto& cell : cells_) DescribePartStates(*cell, table);
    DescribeCurrentCell();
}

void TCustomGrid::CarryOutRequest(const AccessibleRequest& request) {
    if (request.Kind == AccessibleRequestKind::SelectChild && request.Index >= 0 &&
        request.Index < static_cast<int>(cells_.size())) {
        // The child index is mapped back row-major: with 7 columns, index 15 is column 1, row 2. A
        // header index is then ignored by MoveOnRequest.
        const GridCell cell{request.Index % geometry_.ColCount, request.Index / geometry_.ColCount};
        return MoveOnRequest(cell, false);
    }
    TControl::CarryOutRequest(request);
}

void TCustomGrid::CarryOutCellRequest(GridCell cell, const AccessibleRequest& request) {
    // GrabFocus also focuses the grid. Action 0 moves without taking focus, and all other requests
    // are ignored.
    if (request.Kind == AccessibleRequestKind::GrabFocus) return MoveOnRequest(cell, true);
    if (request.Kind == AccessibleRequestKind::DoAction && request.Index == 0) {
        MoveOnRequest(cell, false);
    }
}

// A header cell is no place to move to, and a drag in progress keeps the mouse's.
void TCustomGrid::MoveOnRequest(GridCell cell, bool focus) {
    if (cell.Row < fixedRows_ || dragging_) return;
    if (focus) {
        if (!CanFocus()) return;
        // The focus arrives with the Mouse reason, as if the cell had been clicked.
        SetFocus(FocusReason::Mouse);
    }
    UserMoveTo(cell);
}

void TCustomGrid::SetGridLineWidth(int width) {
    // A negative width is ignored, and an unchanged width skips the resize and the repaint.
    if (width < 0 || width == geometry_.LineWidth) return;
    geometry_.LineWidth = width;
    UpdateCellSize();
    Invalidate();
}

void TCustomGrid::FontChanged() {
    TControl::FontChanged();
    DescribeCells();
}

void TCustomGrid::Resized() {
    // Cell sizes follow the control's size, so the nodes' bounds are redescribed afterwards.
    UpdateCellSize();
    DescribeCells();
}

// The cells share the client area evenly, each followed by its grid line.
void TCustomGrid::UpdateCellSize() {
    const int cols = geometry_.ColCount;
    const int rows = geometry_.RowCount;
    const int line = geometry_.LineWidth;
    geometry_.ColWidth = cols > 0 ? std::max(0, (Width() - (cols - 1) * line) / cols) : 0;
    geometry_.RowHeight = rows > 0 ? std::max(0, (Height() - (rows - 1) * line) / rows) : 0;
}

void TCustomGrid::SetCurrentCell(GridCell cell) {
    MoveCurrentTo(cell);
    dragStart_ = cell;
}

void TCustomGrid::MoveCurrentTo(GridCell cell) {
    // An unchanged cell causes no repaint and no accessible update. Otherwise both the old and the
    // new cell are invalidated, so the highlight moves.
    if (cell == current_) return;
    InvalidateRect(geometry_.CellRect(current_));
    current_ = cell;
    InvalidateRect(geometry_.CellRect(current_));
    DescribeCurrentCell();
}

void TCustomGrid::Click() {
    if (OnClick) OnClick(this);
}

void TCustomGrid::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TCustomGrid::Paint(Canvas& canvas) {
    const Size extent = geometry_.Extent();
    const TextColors body = TextColors{Color(), Font().Color}.Readable();
    const TextColors header = TextColors{clBtnFace, Font().Color}.Readable();
    const spanly::Color back = body.Ground.Resolve();
    // Grid lines of the week rows would vanish on a silver background; they turn gray there.
    const spanly::Color bodyLine = back == kSilver ? kGray : kSilver;
    const spanly::Color fixedLine = FixedLineColor(header.Ground.Resolve());
    const int line = geometry_.LineWidth;
    // Each cell is followed by a vertical line on its right in the row's colour. After each row,
    // one horizontal line spans the full grid width under it.
    for (int row = 0; row < geometry_.RowCount; ++row) {
        const bool fixed = row < fixedRows_;
        const spanly::Color lineColor = fixed ? fixedLine : bodyLine;
        for (int col = 0; col < geometry_.ColCount; ++col) {
            const Rect r = geometry_.CellRect({col, row});
            PaintCell(canvas, {col, row}, r, fixed ? header : body, back);
            canvas.FillRect({r.Right, r.Top, r.Right + line, r.Bottom}, lineColor);
        }
        // Every cell in a row shares the bottom of column 0.
        const int bottom = geometry_.CellRect({0, row}).Bottom;
        canvas.FillRect({0, bottom, extent.Width, bottom + line}, lineColor);
    }
    // What the grid leaves of the client area, below and to the right of it.
    canvas.FillRect({0, extent.Height, Width(), Height()}, back);
    canvas.FillRect({extent.Width, 0, Width(), extent.Height}, back);
}

void TCustomGrid::PaintCell(Canvas& canvas, GridCell cell, const Rect& r, const TextColors& colors,
                            spanly::Color around) {
    const bool fixed = cell.Row < fixedRows_;
    const bool current = !fixed && cell == current_;
    // The current cell, never a header, takes the highlight colours in place of the row's.
    const spanly::Color back = (current ? clHighlight : colors.Ground).Resolve();
    canvas.FillRect(r, back);
    const std::string text = CellText(cell);
    if (!text.empty()) {
        const spanly::Font& face = Font().Face;
        const Size size = canvas.TextExtent(text, face);
        const TColor ink = current ? clHighlightText : colors.Ink;
        {
            // The save undoes the clip after the text, so text wider than the cell is cut at its
            // edges without clipping later drawing.
            const CanvasSave saved(canvas);
            canvas.ClipTo(r);
            canvas.DrawTextRun(
                {r.Left + (r.Width() - size.Width) / 2, r.Top + (r.Height() - size.Height) / 2},
                text, face, ink.Resolve());
        }
    }
    // Header cells get a raised edge drawn over their fill and text.
    if (fixed) canvas.DrawEdge(r, Edge::RaisedInner);
    if (current && Focused()) DrawFocusMark(Drawing(), canvas, r, back, around);
}

std::optional<GridCell> TCustomGrid::ClampedTarget(GridCell target) const {
    // Columns are clamped to 0..ColCount-1 and rows to fixedRows_..RowCount-1, so a key never
    // lands on a header. std::clamp needs a low bound not above the high one, so this expects at
    // least one column and one movable row.
    target.Col = std::clamp(target.Col, 0, geometry_.ColCount - 1);
    target.Row = std::clamp(target.Row, fixedRows_, geometry_.RowCount - 1);
    // No target when it equals current_, so Left in the first column reports no click.
    if (target == current_) return std::nullopt;
    return target;
}

void TCustomGrid::UserMoveTo(GridCell target) {
    // Click is reported even when CanBeCurrent refuses the target and the current cell stays.
    if (target != current_ && CanBeCurrent(target)) MoveCurrentTo(target);
    Click();
}

void TCustomGrid::KeyDown(Key key, unsigned modifiers) {
    // Alt with a key belongs to the window's menu, not to the grid.
    if ((modifiers & kAlt) != 0) return;
    const bool ctrl = (modifiers & kCtrl) != 0;
    const int lastCol = geometry_.ColCount - 1;
    const int lastRow = geometry_.RowCount - 1;
    // A page is the movable row count less one. With 7 rows of which 1 is fixed, Prior from row 6
    // goes to row 6 - 5 = 1.
    const int page = geometry_.RowCount - fixedRows_ - 1;
    GridCell target = current_;
    switch (key) {
        case Key::Left:
            // Ctrl subtracts the last column index, which ClampedTarget turns into column 0 from
            // any column; Ctrl+Right likewise reaches the last column.
            target.Col -= ctrl ? lastCol : 1;
            break;
        case Key::Right:
            target.Col += ctrl ? lastCol : 1;
            break;
        case Key::Up:
            // Ctrl with Up or Down is left unhandled.
            if (ctrl) return;
            --target.Row;
            break;
        case Key::Down:
            if (ctrl) return;
            ++target.Row;
            break;
        case Key::Home:
            // Ctrl+Home goes to the first cell of the first movable row; plain Home stays in the
            // current row.
            target = {0, ctrl ? fixedRows_ : target.Row};
            break;
        case Key::End:
            target = {lastCol, ctrl ? lastRow : target.Row};
            break;
        case Key::Prior:
            target.Row = ctrl ? fixedRows_ : target.Row - page;
            break;
        case Key::Next:
            target.Row = ctrl ? lastRow : target.Row + page;
            break;
        default:
            return;
    }
    if (const auto clamped = ClampedTarget(target)) UserMoveTo(*clamped);
}

void TCustomGrid::MouseWheel(int delta, unsigned, Point) {
    // Deltas accumulate, so small wheel movements add up. Each full notch moves one row and the
    // remainder is kept; a delta of one and a half notches moves one row and leaves half a notch.
    wheelRest_ += delta;
    while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
        // Away from the user is up.
        const int rows = wheelRest_ > 0 ? -1 : 1;
        // The step is taken out in the delta's own direction, shrinking wheelRest_ toward zero.
        wheelRest_ += rows * kWheelNotch;
        // Each notch is a move of its own; a notch that would leave the movable rows does nothing
        // and reports no click.
        if (const auto target = ClampedTarget({current_.Col, current_.Row + rows})) {
            UserMoveTo(*target);
        }
    }
}

bool TCustomGrid::InMovableRows(Point p) const {
    // The point must be in the client area and on a cell below the header rows. The leftover strip
    // right of or below the grid is outside.
    if (!ClientRect().Contains(p)) return false;
    const auto cell = geometry_.CellAt(p);
    return cell && cell->Row >= fixedRows_;
}

void TCustomGrid::MouseDown(MouseButton button, unsigned, Point at, int clicks) {
    if (button != MouseButton::Left) return;
    // The second click of a double click reports DblClick and starts no drag.
    if (clicks >= 2) return DblClick();
    if (!InMovableRows(at)) return;
    dragging_ = true;
    // dragStart_ records the cell before the drag, for CancelMode to restore.
    dragStart_ = current_;
    FollowPointer(at);
}

void TCustomGrid::MouseMove(unsigned, Point at) {
    if (dragging_) FollowPointer(at);
}

void TCustomGrid::MouseUp(MouseButton button, unsigned, Point at) {
    if (button != MouseButton::Left || !dragging_) return;
    EndDrag();
    // The drag ends before the final move. A release outside the movable rows keeps the cell the
    // drag or the timer reached, and Click is reported either way.
    MoveOntoCellAt(at);
    Click();
}

void TCustomGrid::CancelMode() {
    if (!dragging_) return;
    EndDrag();
    MoveCurrentTo(dragStart_);
}

void TCustomGrid::EndDrag() {
    dragging_ = false;
    dragTimer_->SetEnabled(false);
}

void TCustomGrid::FollowPointer(Point at) {
    pointer_ = at;
    // The timer runs exactly while the pointer is outside the movable rows; inside them, the cell
    // under the pointer is taken at once.
    dragTimer_->SetEnabled(!InMovableRows(at));
    MoveOntoCellAt(at);
}

void TCustomGrid::MoveOntoCellAt(Point at) {
    if (!InMovableRows(at)) return;
    // InMovableRows has already established that CellAt holds a value here.
    const GridCell cell = *geometry_.CellAt(at);
    if (cell != current_ && CanBeCurrent(cell)) MoveCurrentTo(cell);
}

// One cell toward the pointer's cell (taken inside the movable rows): diagonally when both
// differ, else along the one that differs; where that cell may not be current, the row step
// alone, then the column step alone; no move when none of them may be.
void TCustomGrid::StepTowardPointer() {
    // UnboundedCellAt gives a cell even for points outside the grid. A pointer above it yields row
    // -1, which clamps to the first movable row.
    GridCell goal = geometry_.UnboundedCellAt(pointer_);
    goal.Col = std::clamp(goal.Col, 0, geometry_.ColCount - 1);
    goal.Row = std::clamp(goal.Row, fixedRows_, geometry_.RowCount - 1);
    const int dc = Sign(goal.Col - current_.Col);
    const int dr = Sign(goal.Row - current_.Row);
    const GridCell steps[] = {{current_.Col + dc, current_.Row + dr},
                              {current_.Col, current_.Row + dr},
                              {current_.Col + dc, current_.Row}};
    for (const GridCell step : steps) {
        // At the goal, dc and dr are 0 and every step equals current_, so the tick does nothing
        // while the timer keeps running.
        if (step != current_ && CanBeCurrent(step)) return MoveCurrentTo(step);
    }
}

}  // namespace spanly

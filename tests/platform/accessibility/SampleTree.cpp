/*
 * Builds, in the constructor, the tree the header describes. Each node gets its states and bounds
 * from Show. The calendar's cells are made in a loop and owned by Cells, while Table holds them as
 * children. The table shape, cell positions, live setting and relations are set here, before the
 * tree is exposed, because once exposed those facts refuse a different value. AnswerRequests then
 * gives Table, the days, Year, Up and Down handlers that call SetYear, Select and Focus, which all
 * change the shared Year, Count and Table nodes. The destructor withdraws Root from whatever
 * window it is exposed in.
 */
#include "tests/platform/accessibility/SampleTree.h"

#include "platform/accessibility/AccessibilityEvent.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace spanly {
namespace {

// The year field's range, used both for its AccessibleValue and to ignore out-of-range years in
// SetYear.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2500;

// Every node is enabled, visible and showing; `more` adds states on top, so a caller lists only
// what sets a node apart.
void Show(AccessibleNode& node, const Rect& bounds, std::initializer_list<AccessibleState> more) {
    AccessibleStates states{AccessibleState::Enabled, AccessibleState::Visible,
                            AccessibleState::Showing};
    for (const AccessibleState state : more) states.Set(state, true);
    node.SetStates(states);
    node.SetBounds(bounds);
}

}  // namespace

SampleTree::SampleTree() {
    Root.SetName("Spanly");
    Show(Root, {0, 0, 336, 369}, {});
    Picker.SetName("Первая дата");
    Show(Picker, {0, 20, 336, 200}, {});

    Table.SetName("Календарь");
    Show(Table, {8, 48, 108, 156},
         {AccessibleState::Focusable, AccessibleState::Focused,
          AccessibleState::ManagesDescendants});
    // The header's 3 rows of 2 columns, the header row among them, match the six cells appended
    // below.
    Table.SetTableShape({3, 2, 1});
    const char* names[] = {"Вс", "Пн", "1 марта", "2 марта", "8 марта", "9 марта"};
    const char* texts[] = {"Вс", "Пн", "1", "2", "8", "9"};
    // Each index gives row i / 2 and column i % 2. For example, i = 3 gives row 1, column 1, "2
    // марта", with bounds built from 58, 84, 50, 36. Only i 0 and 1 are column headers, and they
    // are not Selectable.
    for (int i = 0; i < 6; ++i) {
        const bool header = i < 2;
        auto cell = std::make_unique<AccessibleNode>(header ? AccessibleRole::ColumnHeader
                                                            : AccessibleRole::TableCell);
        cell->SetName(names[i]);
        cell->SetText(texts[i]);
        cell->SetCellPosition(AccessibleCellPosition{i / 2, i % 2});
        Show(*cell, Rect::FromBounds(8 + 50 * (i % 2), 48 + 36 * (i / 2), 50, 36),
             header ? std::initializer_list<AccessibleState>{}
                    : std::initializer_list<AccessibleState>{AccessibleState::Selectable});
        Table.AppendChild(*cell);
        // Cells keeps each cell alive for as long as Table holds it as a child.
        Cells.push_back(std::move(cell));
    }
    // Cells[3] ("2 марта") is the calendar's current day, both selected and active.
    Table.SelectOnly(Cells[3].get());
    Table.SetActiveDescendant(Cells[3].get());

    Month.SetName("Месяц");
    Month.SetValue(std::nullopt, "Январь");
    Show(Month, {8, 24, 150, 45},
         {AccessibleState::Focusable, AccessibleState::Expandable, AccessibleState::HasPopup});
    Month.SetActions({{"press", "Открыть или закрыть список", "Alt+Down"}});

    Year.SetName("Год");
    Show(Year, {160, 24, 230, 45},
         {AccessibleState::Focusable, AccessibleState::Editable, AccessibleState::SingleLine});
    Up.SetName("Больше");
    Show(Up, {214, 24, 230, 34}, {});
    Up.SetActions({{"press", "Следующий год", ""}});
    Down.SetName("Меньше");
    Show(Down, {214, 35, 230, 45}, {});
    Down.SetActions({{"press", "Предыдущий год", ""}});
    Year.AppendChild(Up);
    Year.AppendChild(Down);

    Picker.AppendChild(Table);
    Picker.AppendChild(Month);
    Picker.AppendChild(Year);

    Caption.SetName("Дней между двумя датами");
    Caption.SetText("Дней между двумя датами");
    Show(Caption, {8, 280, 150, 296}, {});
    Count.SetLive(AccessibleLive::Polite);
    Show(Count, {160, 280, 200, 296}, {});
    // The two relations name each other by id, so both nodes must already exist; they are set
    // before the tree is ever exposed.
    Caption.SetRelations({{AccessibleRelationKind::LabelFor, {Count.Id()}}});
    Count.SetRelations({{AccessibleRelationKind::LabelledBy, {Caption.Id()}}});
    // Gives Year its value and Count its first text, "26".
    SetYear(2026);

    Root.AppendChild(Picker);
    Root.AppendChild(Caption);
    Root.AppendChild(Count);
    AnswerRequests();
}

// Leaves no window with this tree as its root once its nodes go.
SampleTree::~SampleTree() { Root.ExposeIn(kNoWindow); }

void SampleTree::SetYear(int year) {
    // This also bounds the step buttons: Up at 2500 asks for 2501, which changes nothing.
    if (year < kFirstYear || year > kLastYear) return;
    const std::string digits = std::to_string(year);
    Year.SetText(digits);
    Year.SetValue(AccessibleValue{static_cast<double>(year), kFirstYear, kLastYear, 1}, digits);
    // Count is year - 2000, so 2026 shows "26" and 1900 shows "-100".
    Count.SetText(std::to_string(year - 2000));
    Count.SetName(std::to_string(year - 2000));
}

void SampleTree::Focus(AccessibleNode& node) {
    // Only these three take the focus, so clearing them leaves exactly one focused.
    for (AccessibleNode* n : {&Table, &Year, &Month}) {
        if (n != &node) n->SetState(AccessibleState::Focused, false);
    }
    node.SetState(AccessibleState::Focused, true);
    node.Raise(AccessibilityEventKind::Focus);
}

AccessibleNode* SampleTree::NodeNamed(std::string_view name) {
    int row = -1;
    int column = -1;
    char end = 0;
    // Returns exactly 2 only when both numbers were read and no character follows them. "cell 1 1"
    // finds a cell, but "cell 1 1x" reads 3 fields and falls through to the names below.
    if (std::sscanf(std::string(name).c_str(), "cell %d %d%c", &row, &column, &end) == 2) {
        return Table.CellAt(row, column);
    }
    const struct {
        std::string_view Name;
        AccessibleNode* Node;
    } kNodes[] = {{"window", &Root}, {"picker", &Picker},   {"calendar", &Table},
                  {"month", &Month}, {"year", &Year},       {"up", &Up},
                  {"down", &Down},   {"caption", &Caption}, {"count", &Count}};
    for (const auto& node : kNodes) {
        if (node.Name == name) return node.Node;
    }
    return nullptr;
}

void SampleTree::Select(AccessibleNode* cell) {
    // Null and header cells are ignored, so a SelectChild aimed at the header row changes nothing.
    if (cell == nullptr || !cell->Has(AccessibleState::Selectable)) return;
    Table.SelectOnly(cell);
    Table.SetActiveDescendant(cell);
    Count.SetText(cell->Name());
    Count.SetName(cell->Name());
}

void SampleTree::AnswerRequests() {
    Table.OnRequest = [this](const AccessibleRequest& r) {
        if (r.Kind == AccessibleRequestKind::SelectChild) Select(Table.Child(r.Index));
        if (r.Kind == AccessibleRequestKind::GrabFocus) Focus(Table);
    };
    for (const auto& cell : Cells) {
        AccessibleNode* day = cell.get();
        // Each day's handler captures its own cell, so one handler serves every day. Only
        // GrabFocus is answered, and it both selects the day and focuses the calendar.
        day->OnRequest = [this, day](const AccessibleRequest& r) {
            if (r.Kind != AccessibleRequestKind::GrabFocus) return;
            Select(day);
            Focus(Table);
        };
    }
    Year.OnRequest = [this](const AccessibleRequest& r) {
        if (r.Kind == AccessibleRequestKind::SetValue) SetYear(static_cast<int>(r.Value));
        if (r.Kind == AccessibleRequestKind::GrabFocus) Focus(Year);
    };
    for (const int step : {1, -1}) {
        AccessibleNode& button = step > 0 ? Up : Down;
        button.OnRequest = [this, step](const AccessibleRequest& r) {
            if (r.Kind == AccessibleRequestKind::DoAction && r.Index == 0) {
                // Year.Value() is set, because the constructor calls SetYear before AnswerRequests
                // runs.
                SetYear(static_cast<int>(Year.Value()->Current) + step);
            }
        };
    }
}

}  // namespace spanly

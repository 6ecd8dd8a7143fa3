// A date picker's worth of the accessibility model, the one sample tree that the tests of both
// bridges read and drive: a window whose tree holds a picker (a calendar of a header row and two
// weeks of two days, a month list, a year field with its two step buttons) and a count labelled
// by its caption. Every node is shown and enabled; the calendar has the focus on its current
// day. The texts are Russian, as the program's are, so that each bridge passes them unchanged.
#pragma once

#include <memory>
#include <vector>

#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

class SampleTree {
  public:
    SampleTree();
    // Withdraws the tree, so that its nodes go without events.
    ~SampleTree();
    SampleTree(const SampleTree&) = delete;
    SampleTree& operator=(const SampleTree&) = delete;

    // The year field's value and text; the count follows it, as year - 2000. A year outside the
    // field's range, 1900 to 2500, changes nothing.
    void SetYear(int year);

    AccessibleNode Root{AccessibleRole::Window};
    AccessibleNode Picker{AccessibleRole::Grouping};
    // 3 rows (the header row among them) of 2 columns; its cells are its children, row by row.
    AccessibleNode Table{AccessibleRole::Table};
    std::vector<std::unique_ptr<AccessibleNode>> Cells;
    AccessibleNode Month{AccessibleRole::ComboBox};
    AccessibleNode Year{AccessibleRole::SpinButton};
    AccessibleNode Up{AccessibleRole::PushButton};
    AccessibleNode Down{AccessibleRole::PushButton};
    AccessibleNode Caption{AccessibleRole::Label};
    AccessibleNode Count{AccessibleRole::Label};
};

}  // namespace spanly

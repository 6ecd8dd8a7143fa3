// A date picker's worth of the accessibility model, the one sample tree that the tests of both
// bridges read and drive: a window whose tree holds a picker (a calendar of a header row and two
// weeks of two days, a month list, a year field with its two step buttons) and a count labelled
// by its caption. Every node is shown and enabled; the calendar has the focus on its current
// day. The texts are Russian, as the program's are, so that each bridge passes them unchanged.
// Its nodes carry out the requests as the controls would: a day selected or given the focus
// (the count shows its name), the year set or stepped (the count follows), the focus moved to
// the calendar or the year field; the month list's action is its owner's to answer.
#pragma once

#include <memory>
#include <string_view>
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
    // Moves the keyboard focus to the calendar, the month list or the year field.
    void Focus(AccessibleNode& node);
    // The node that the bridges' shared cases name: "window", "picker", "calendar", "cell R C",
    // "month", "year", "up", "down", "caption", "count"; null for "none" and any other name.
    AccessibleNode* NodeNamed(std::string_view name);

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

  private:
    // Makes the day the calendar's current, selected one; the count shows its name.
    void Select(AccessibleNode* cell);
    void AnswerRequests();
};

}  // namespace spanly

// The focus as clients see it: a calendar that has the keyboard focus shows it on its current
// day, other nodes on themselves; and where a client may move the focus.
#include "platform/accessibility/AccessibleFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spanly {
namespace {

class AccessibleFocusTest : public ::testing::Test {
  protected:
    AccessibleFocusTest() {
        table.SetStates({AccessibleState::Focusable, AccessibleState::ManagesDescendants});
        day.SetState(AccessibleState::Selectable, true);
        header.SetState(AccessibleState::Selectable, false);
        button.SetState(AccessibleState::Focusable, true);
        group.SetState(AccessibleState::Selectable, true);  // in no container that selects
        table.AppendChild(header);
        table.AppendChild(day);
        root.AppendChild(table);
        root.AppendChild(group);
        group.AppendChild(button);
        group.AppendChild(label);
        root.ExposeIn(kWindow);
    }
    ~AccessibleFocusTest() override { root.ExposeIn(kNoWindow); }

    // Where clients see the focus: FocusUnder the root, and every node that ShowsFocus.
    std::vector<const AccessibleNode*> Seen() const {
        std::vector<const AccessibleNode*> seen{FocusUnder(root)};
        for (const AccessibleNode* node : {&root, &table, &header, &day, &group, &button, &label}) {
            if (ShowsFocus(*node)) seen.push_back(node);
        }
        return seen;
    }

    static constexpr WindowId kWindow = 1;
    static constexpr WindowId kPopup = 2;
    AccessibleNode root{AccessibleRole::Window};
    AccessibleNode table{AccessibleRole::Table};
    AccessibleNode header{AccessibleRole::ColumnHeader};
    AccessibleNode day{AccessibleRole::TableCell};
    AccessibleNode group{AccessibleRole::Grouping};
    AccessibleNode button{AccessibleRole::PushButton};
    AccessibleNode label{AccessibleRole::Label};
};

TEST_F(AccessibleFocusTest, ACalendarShowsItsFocusOnItsCurrentDayOtherNodesOnThemselves) {
    using Nodes = std::vector<const AccessibleNode*>;
    EXPECT_EQ(Seen(), Nodes{nullptr});
    table.SetState(AccessibleState::Focused, true);
    EXPECT_EQ(Seen(), (Nodes{&table, &table}));  // no current day yet
    table.SetActiveDescendant(&day);
    EXPECT_EQ(Seen(), (Nodes{&day, &day}));
    EXPECT_EQ(FocusShownFor(table), &day);
    // A current day that is also marked focused, as the calendar marks it, changes nothing.
    day.SetState(AccessibleState::Focused, true);
    EXPECT_EQ(Seen(), (Nodes{&day, &day}));
    day.SetState(AccessibleState::Focused, false);
    // Only a node that manages its descendants hands its focus on.
    table.SetState(AccessibleState::ManagesDescendants, false);
    EXPECT_EQ(Seen(), (Nodes{&table, &table}));
    table.SetState(AccessibleState::ManagesDescendants, true);
    table.SetState(AccessibleState::Focused, false);
    button.SetState(AccessibleState::Focused, true);
    EXPECT_EQ(Seen(), (Nodes{&button, &button}));
    EXPECT_EQ(FocusUnder(group), &button);
    EXPECT_EQ(FocusUnder(table), nullptr);
}

TEST_F(AccessibleFocusTest, TheFocusOfAnotherWindowIsThatWindowsOwn) {
    // An open list hangs under its drop-down list box but is a window of its own: its focused
    // item is not the focus of the box's window, nor is an active descendant there.
    AccessibleNode list{AccessibleRole::List};
    AccessibleNode item{AccessibleRole::ListItem};
    list.AppendChild(item);
    group.AppendChild(list);
    list.ExposeIn(kPopup);
    item.SetState(AccessibleState::Focused, true);
    EXPECT_EQ(FocusUnder(root), nullptr);
    EXPECT_EQ(FocusUnder(list), &item);
    table.SetState(AccessibleState::Focused, true);
    table.SetActiveDescendant(&item);
    EXPECT_EQ(FocusShownFor(table), &table);
    list.ExposeIn(kNoWindow);
}

TEST_F(AccessibleFocusTest, AClientMovesTheFocusToWhatTakesItAndToTheDaysOfACalendar) {
    EXPECT_TRUE(TakesFocus(table));
    EXPECT_TRUE(TakesFocus(button));
    EXPECT_TRUE(TakesFocus(day));
    EXPECT_FALSE(TakesFocus(header));
    EXPECT_FALSE(TakesFocus(label));
    EXPECT_FALSE(TakesFocus(group));
}

TEST_F(AccessibleFocusTest, ABridgeIsToldWhenAStateChangeMovesWhetherTheNodeTakesTheFocus) {
    // Every state of every node turned over and back: ChangesTakesFocus says whether TakesFocus
    // moved with it, as a bridge tells its clients of focusable.
    for (AccessibleNode* node : {&root, &table, &header, &day, &group, &button, &label}) {
        for (const AccessibleState state :
             {AccessibleState::Focusable, AccessibleState::Selectable, AccessibleState::Selected,
              AccessibleState::Focused, AccessibleState::Enabled}) {
            for (int turn = 0; turn < 2; ++turn) {
                SCOPED_TRACE(std::to_string(node->Id()) + " " +
                             std::to_string(static_cast<int>(state)) + " " + std::to_string(turn));
                const bool before = TakesFocus(*node);
                node->SetState(state, !node->Has(state));
                EXPECT_EQ(ChangesTakesFocus(*node, state), TakesFocus(*node) != before);
            }
        }
    }
}

}  // namespace
}  // namespace spanly

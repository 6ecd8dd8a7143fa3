// The state sets that the AT-SPI2 bridge gives its clients for the sample date picker, without a
// bus or a screen reader: a day says it takes the focus, since a client may move it there; the
// current day of the focused calendar says it is focused and the calendar does not; a header
// cell, a disabled field and a node out of every tree say what they are and no more.
#include "platform/linux/atspi/AtspiRoles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "tests/platform/accessibility/SampleTree.h"

namespace spanly {
namespace {

using Names = std::set<std::string>;

// The states as the clients name them, by AT-SPI2's numbers, written out here so that a wrong
// number in the bridge shows as a wrong name.
Names NamesOf(std::uint64_t bits) {
    const struct {
        unsigned Bit;
        const char* Name;
    } kStates[] = {{5, "collapsed"},  {6, "defunct"},
                   {7, "editable"},   {8, "enabled"},
                   {9, "expandable"}, {11, "focusable"},
                   {12, "focused"},   {22, "selectable"},
                   {23, "selected"},  {24, "sensitive"},
                   {25, "showing"},   {26, "single-line"},
                   {30, "visible"},   {31, "manages-descendants"},
                   {42, "has-popup"}};
    Names names;
    for (unsigned bit = 0; bit < 64; ++bit) {
        if ((bits & (std::uint64_t{1} << bit)) == 0) continue;
        std::string name = "state " + std::to_string(bit);
        for (const auto& state : kStates) {
            if (state.Bit == bit) name = state.Name;
        }
        names.insert(name);
    }
    return names;
}

TEST(AtspiStateBits, TheDatePickersNodesSayWhatTheyTakeAndWhereTheFocusIs) {
    constexpr WindowId kWindow = 7;
    const Names shown{"enabled", "sensitive", "showing", "visible"};
    const auto with = [&shown](Names more) {
        more.insert(shown.begin(), shown.end());
        return more;
    };
    struct Case {
        const char* What;
        std::function<void(SampleTree&)> Before;
        const char* Node;
        Names States;
    };
    const auto none = [](SampleTree&) {};
    const auto focusYear = [](SampleTree& tree) { tree.Focus(tree.Year); };
    const Case cases[] = {
        {"the current day of the focused calendar", none, "cell 1 1",
         with({"focusable", "focused", "selectable", "selected"})},
        {"another day", none, "cell 2 0", with({"focusable", "selectable"})},
        {"the focused calendar, whose focus shows on its day", none, "calendar",
         with({"focusable", "manages-descendants"})},
        {"the current day of a calendar without the focus", focusYear, "cell 1 1",
         with({"focusable", "selectable", "selected"})},
        {"a weekday header", none, "cell 0 1", shown},
        {"the month list", none, "month",
         with({"collapsed", "expandable", "focusable", "has-popup"})},
        {"the year field", none, "year", with({"editable", "focusable", "single-line"})},
        {"the focused year field", focusYear, "year",
         with({"editable", "focusable", "focused", "single-line"})},
        {"a disabled year field",
         [](SampleTree& tree) { tree.Year.SetState(AccessibleState::Enabled, false); },
         "year",
         {"editable", "focusable", "showing", "single-line", "visible"}},
        {"a day taken out of the tree",
         [](SampleTree& tree) { tree.Table.RemoveChild(*tree.Cells[4]); },
         "cell 2 0",
         {"defunct"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SampleTree tree;
        AccessibleNode* node = tree.NodeNamed(c.Node);
        ASSERT_NE(node, nullptr);
        tree.Root.ExposeIn(kWindow);
        c.Before(tree);
        EXPECT_EQ(NamesOf(AtspiStateBits(*node)), c.States);
    }
}

}  // namespace
}  // namespace spanly

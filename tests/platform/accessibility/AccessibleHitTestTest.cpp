// The node under a point: the deepest shown node of the window, the last-painted child on top
// where siblings overlap, nothing of another window's tree.
#include "platform/accessibility/AccessibleHitTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace spanly {
namespace {

TEST(AccessibleHitTestTest, ThePointFindsTheTopmostShownNodeOfItsWindow) {
    constexpr WindowId kWindow = 1;
    constexpr WindowId kPopup = 2;
    const auto make = [](AccessibleRole role, const Rect& bounds, bool shown = true) {
        auto node = std::make_unique<AccessibleNode>(role);
        node->SetBounds(bounds);
        node->SetState(AccessibleState::Showing, shown);
        return node;
    };
    const auto root = make(AccessibleRole::Window, {0, 0, 100, 100});
    const auto under = make(AccessibleRole::Label, {10, 10, 60, 60});
    const auto over = make(AccessibleRole::SpinButton, {40, 40, 90, 90});  // painted after `under`
    const auto button = make(AccessibleRole::PushButton, {50, 50, 60, 60});
    const auto hidden = make(AccessibleRole::Label, {0, 0, 100, 100}, false);
    const auto list = make(AccessibleRole::List, {0, 0, 100, 30});  // a window of its own
    root->AppendChild(*under);
    root->AppendChild(*over);
    over->AppendChild(*button);
    root->AppendChild(*hidden);
    root->AppendChild(*list);
    root->ExposeIn(kWindow);
    list->ExposeIn(kPopup);

    const struct {
        Point At;
        const AccessibleNode* Found;
    } kCases[] = {
        {{5, 5}, root.get()},     {{20, 20}, under.get()}, {{45, 45}, over.get()},
        {{55, 55}, button.get()}, {{95, 95}, root.get()},  {{100, 50}, nullptr},
        {{-1, 50}, nullptr},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(NodeAt(*root, c.At), c.Found) << c.At.X << "," << c.At.Y;
    }
    // Asked of a node inside the tree, the point is still the window's.
    EXPECT_EQ(NodeAt(*over, {55, 55}), button.get());
    EXPECT_EQ(NodeAt(*over, {20, 20}), nullptr);
    list->ExposeIn(kNoWindow);
    root->ExposeIn(kNoWindow);
}

}  // namespace
}  // namespace spanly

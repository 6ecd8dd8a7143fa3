// The accessibility model's node on the headless platform: events only for real changes and only
// in an exposed tree, text changes told as what went and what came, ids that name a node until it
// goes, and requests that reach a node only through its own window's queue.

#include "platform/accessibility/AccessibleNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/platform/Recorder.h"

using namespace spanly;

namespace {

using Lines = std::vector<std::string>;

// A headless platform with one 100 by 50 window and an unexposed tree of a root with one label
// child. Each test decides when to expose it.
class AccessibleNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowParams params;
        params.ClientSize = {100, 50};
        // The recorder receives this window's queued messages, so tests can count what
        // ProcessPending delivered.
        window = platform.Windows().OpenWindow(params, &recorder);
        root.SetName("root");
        child.SetName("child");
        // Naming and appending happen before any exposure, so the event log starts empty.
        root.AppendChild(child);
    }

    // TakeEvents drains the log, so a bare call to Events() discards whatever came before and the
    // next call sees only new events.
    Lines Events() {
        Lines lines;
        for (const RecordedEvent& recorded : platform.Accessibility().TakeEvents()) {
            lines.push_back(recorded.Line);
        }
        return lines;
    }

    HeadlessPlatform platform;
    HeadlessDriver driver{platform};
    Recorder recorder;
    WindowId window = kNoWindow;
    AccessibleNode root{AccessibleRole::Window};
    AccessibleNode child{AccessibleRole::Label};
};

TEST_F(AccessibleNodeTest, ATreeTellsItsChangesOnlyOnceExposedAndOnlyWhenAFactChanges) {
    child.SetText("before");
    EXPECT_EQ(Events(), Lines{});
    // The root is not exposed yet, so the child belongs to no window.
    EXPECT_EQ(child.Window(), kNoWindow);

    root.ExposeIn(window);
    EXPECT_EQ(platform.Accessibility().Root(window), &root);
    // Exposing the root also places the child, which was never exposed itself, in the window.
    EXPECT_EQ(child.Window(), window);
    // Each call repeats a value the node already holds, and the empty log below shows that a
    // repeat is no change.
    child.SetText("before");
    child.SetState(AccessibleState::Visible, false);
    child.SetValue(std::nullopt, "");
    child.SetBounds({});
    child.SetActiveDescendant(nullptr);
    root.SelectOnly(nullptr);
    EXPECT_EQ(Events(), Lines{});

    // One event for each state turned on, in the order visible then showing.
    child.SetStates({AccessibleState::Visible, AccessibleState::Showing});
    child.SetValue(AccessibleValue{5, 1, 9, 1}, "5");
    // The same value again is not told a second time.
    child.SetValue(AccessibleValue{5, 1, 9, 1}, "5");
    child.SetName("renamed");
    EXPECT_EQ(Events(), (Lines{"state label 'child' visible=1", "state label 'child' showing=1",
                               "value label 'child' '5'", "name label 'renamed'"}));

    root.ExposeIn(kNoWindow);
    EXPECT_EQ(platform.Accessibility().Root(window), nullptr);
    // Once the tree is withdrawn, a real change tells nothing.
    child.SetName("unseen");
    EXPECT_EQ(Events(), Lines{});
}

TEST_F(AccessibleNodeTest, WhereItsTextIsDrawnItsBoxAndWhatItDoesAreToldWhenTheyChange) {
    root.ExposeIn(window);
    const std::vector<Rect> narrow{{0, 0, 5, 10}, {5, 0, 10, 10}};
    const std::vector<AccessibleAction> press{{"press", "Нажать", "Enter"}};
    const struct {
        std::function<void()> set;
        Lines events;
    } cases[] = {
        {[&] { child.SetCharacterBounds(narrow); }, {"text-bounds label 'child'"}},
        {[&] { child.SetCharacterBounds(narrow); }, {}},
        {[&] {
             // Same count of characters but different boxes is still a change.
             child.SetCharacterBounds({{0, 0, 6, 10}, {6, 0, 12, 10}});
         },
         {"text-bounds label 'child'"}},
        {[&] { child.SetCharacterBounds({}); }, {"text-bounds label 'child'"}},
        // The node's own box is another fact, told apart from where its text lies in it.
        {[&] {
             child.SetBounds({0, 0, 12, 10});
         },
         {"bounds label 'child'"}},
        {[&] { child.SetActions(press); }, {"actions label 'child'"}},
        {[&] { child.SetActions(press); }, {}},
        {[&] {
             // Only the key binding differs from `press`, and that alone counts as a change.
             child.SetActions({{"press", "Нажать", "Alt+Down"}});
         },
         {"actions label 'child'"}},
        {[&] { child.SetActions({}); }, {"actions label 'child'"}},
    };
    for (const auto& c : cases) {
        // Events() is drained after every case, so each case is checked against its own events
        // only.
        c.set();
        EXPECT_EQ(Events(), c.events);
    }
    EXPECT_TRUE(child.CharacterBounds().empty());
    EXPECT_TRUE(child.Actions().empty());
    root.ExposeIn(kNoWindow);
}

TEST_F(AccessibleNodeTest, WhatMakesUpANodeIsSetBeforeItIsExposedAndThenStays) {
    // Each fact that no client is told of: set while the node is in no exposed tree, set again
    // to the same value once it is, and changed then, which is refused and keeps the old value.
    struct Case {
        const char* fact;
        std::function<void(AccessibleNode&)> set;
        std::function<void(AccessibleNode&)> change;
        std::function<bool(const AccessibleNode&)> isSet;
    };
    const AccessibleId other = root.Id();
    const Case cases[] = {
        {"relations",
         [other](AccessibleNode& n) {
             n.SetRelations({{AccessibleRelationKind::LabelledBy, {other}}});
         },
         [other](AccessibleNode& n) {
             n.SetRelations({{AccessibleRelationKind::LabelFor, {other}}});
         },
         [other](const AccessibleNode& n) {
             return n.Relations() ==
                    std::vector<AccessibleRelation>{{AccessibleRelationKind::LabelledBy, {other}}};
         }},
        {"live", [](AccessibleNode& n) { n.SetLive(AccessibleLive::Polite); },
         [](AccessibleNode& n) { n.SetLive(AccessibleLive::Off); },
         [](const AccessibleNode& n) { return n.Live() == AccessibleLive::Polite; }},
        {"table shape",
         [](AccessibleNode& n) {
             n.SetTableShape({7, 7, 1});
         },
         [](AccessibleNode& n) {
             n.SetTableShape({6, 7, 1});
         },
         [](const AccessibleNode& n) {
             return n.TableShape() == AccessibleTableShape{7, 7, 1};
         }},
        {"cell position",
         [](AccessibleNode& n) {
             n.SetCellPosition({{2, 3}});
         },
         [](AccessibleNode& n) { n.SetCellPosition(std::nullopt); },
         [](const AccessibleNode& n) {
             return n.CellPosition() == AccessibleCellPosition{2, 3};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fact);
        AccessibleNode node{AccessibleRole::TableCell};
        // Setting while the node is in no tree is allowed.
        c.set(node);
        child.AppendChild(node);
        root.ExposeIn(window);
        // Repeating the same value in an exposed tree is not refused.
        EXPECT_NO_THROW(c.set(node));
        // A different value in an exposed tree throws std::logic_error.
        EXPECT_THROW(c.change(node), std::logic_error);
        EXPECT_TRUE(c.isSet(node));
        root.ExposeIn(kNoWindow);
        // Out of every exposed tree again, the owner may make it anew.
        c.change(node);
        EXPECT_FALSE(c.isSet(node));
    }
    // Neither setting these facts nor removing the nodes after withdrawal produced any event.
    EXPECT_EQ(Events(), Lines{});
}

TEST_F(AccessibleNodeTest, ATextChangeTellsWhereInCharactersWhatWentAndWhatCame) {
    root.ExposeIn(window);
    struct Case {
        const char* from;
        const char* to;
        const char* event;
    };
    // Positions count characters, not bytes. Taking the longest common start and then the common
    // end: "2000" to "2001" shares "200", so the change is at 3. "ааа" to "аа" shares "аа" at the
    // start, so the removed letter is told at 2, not at 0.
    const Case cases[] = {
        {"", "2000", "at 0 '' -> '2000'"},
        {"2000", "2001", "at 3 '0' -> '1'"},
        {"2001", "201", "at 2 '0' -> ''"},
        {"Январь", "Июнь", "at 0 'Январ' -> 'Июн'"},
        {"Июнь", "Июль", "at 2 'н' -> 'л'"},
        // A common byte inside different letters is no common character: "Д" and "Ж" share
        // their first byte, "и" and "й" too.
        {"Дни", "Жни", "at 0 'Д' -> 'Ж'"},
        {"аи", "ай", "at 1 'и' -> 'й'"},
        {"ааа", "аа", "at 2 'а' -> ''"},
    };
    for (const Case& c : cases) {
        child.SetText(c.from);
        // Discards the events of reaching `from`, leaving only the change to `to`.
        Events();
        child.SetText(c.to);
        EXPECT_EQ(Events(), Lines{std::string("text label 'child' ") + c.event}) << c.from;
        EXPECT_EQ(child.Text(), c.to);
    }
}

TEST_F(AccessibleNodeTest, SelectingOneChildMovesTheSelectionAndTellsOnce) {
    root.ExposeIn(window);
    AccessibleNode other{AccessibleRole::Label};
    other.SetName("other");
    root.AppendChild(other);
    // Drops the events from appending `other`.
    Events();
    root.SelectOnly(&child);
    root.SelectOnly(&other);
    // Selecting the already selected child tells nothing.
    root.SelectOnly(&other);
    AccessibleNode stranger{AccessibleRole::Label};
    // A node that is not the root's child is not selected, and the selection stays on `other`.
    root.SelectOnly(&stranger);
    EXPECT_EQ(Events(), (Lines{"state label 'child' selected=1", "selection window 'root'",
                               "state label 'child' selected=0", "state label 'other' selected=1",
                               "selection window 'root'"}));
    EXPECT_EQ(root.SelectedChildren(), std::vector<AccessibleNode*>{&other});
}

TEST_F(AccessibleNodeTest, AnIdNamesItsNodeUntilItGoesAndIsNeverGivenAgain) {
    root.ExposeIn(window);
    auto cell = std::make_unique<AccessibleNode>(AccessibleRole::TableCell);
    const AccessibleId id = cell->Id();
    EXPECT_GT(id, kNoAccessible);
    // Find resolves an id as soon as the node exists, before it is in any tree.
    EXPECT_EQ(AccessibleNode::Find(id), cell.get());
    root.InsertChild(1, *cell);
    root.SetActiveDescendant(cell.get());
    EXPECT_EQ(cell->IndexInParent(), 1);
    Events();
    // Destroying the node removes it from its parent, clears the active descendant and tells one
    // child-removed event.
    cell.reset();
    EXPECT_EQ(AccessibleNode::Find(id), nullptr);
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.ActiveDescendant(), nullptr);
    EXPECT_EQ(Events(), Lines{"child-removed window 'root' -> cell ''"});
    const AccessibleNode later{AccessibleRole::TableCell};
    // A later node gets a larger id, so the gone node's id is not given out again.
    EXPECT_GT(later.Id(), id);

    // A parent that goes first lets its children go.
    auto parent = std::make_unique<AccessibleNode>(AccessibleRole::Grouping);
    AccessibleNode member{AccessibleRole::Label};
    parent->AppendChild(member);
    parent.reset();
    // The member outlives its parent and keeps no pointer to it.
    EXPECT_EQ(member.Parent(), nullptr);
}

TEST_F(AccessibleNodeTest, ARequestReachesItsNodeOnlyFromItsOwnEnabledWindow) {
    root.SetState(AccessibleState::Enabled, true);
    child.SetState(AccessibleState::Enabled, true);
    root.ExposeIn(window);
    std::vector<AccessibleRequestKind> carried;
    child.OnRequest = [&carried](const AccessibleRequest& request) {
        carried.push_back(request.Kind);
    };
    AccessibleRequest press;
    press.Kind = AccessibleRequestKind::DoAction;
    press.Node = child.Id();
    press.Index = 0;
    // Posted as the bridge posts it, it is a queued message of the node's window.
    platform.Accessibility().Request(press);
    ASSERT_EQ(recorder.Messages.size(), 0u);
    driver.ProcessPending();
    ASSERT_EQ(recorder.Count(MessageKind::AccessibilityRequest), 1);
    EXPECT_EQ(recorder.Messages.back().Request.Node, child.Id());
    EXPECT_EQ(recorder.Messages.back().Window, window);

    // CarryOut finds the node by id within the given window and calls its handler.
    AccessibleNode::CarryOut(window, press);
    EXPECT_EQ(carried, std::vector<AccessibleRequestKind>{AccessibleRequestKind::DoAction});
    // Another window's, a node that is gone, a disabled window: nothing.
    AccessibleNode::CarryOut(window + 1, press);
    AccessibleRequest gone = press;
    // The temporary node is destroyed at the end of the statement, so this id finds nothing.
    gone.Node = AccessibleNode(AccessibleRole::Label).Id();
    AccessibleNode::CarryOut(window, gone);
    platform.Windows().EnableWindow(window, false);
    AccessibleNode::CarryOut(window, press);
    EXPECT_EQ(carried.size(), 1u);
    // Like a key, the disabled window does not get it from the queue either.
    recorder.Messages.clear();
    platform.Accessibility().Request(press);
    driver.ProcessPending();
    EXPECT_EQ(recorder.Count(MessageKind::AccessibilityRequest), 0);
}

}  // namespace

TEST_F(AccessibleNodeTest, ANodeTakesRequestsOnlyWhileItAndAllItLiesInAreEnabledAndItsWindowIs) {
    root.SetState(AccessibleState::Enabled, true);
    child.SetState(AccessibleState::Enabled, true);
    AccessibleNode grandchild{AccessibleRole::PushButton};
    grandchild.SetState(AccessibleState::Enabled, true);
    child.AppendChild(grandchild);
    // Every node is enabled, but the tree is in no window yet.
    EXPECT_FALSE(grandchild.TakesRequests());  // in no window yet
    root.ExposeIn(window);
    EXPECT_TRUE(grandchild.TakesRequests());
    // Disabling the grandchild or any one of its ancestors is enough to refuse it; each is enabled
    // again before the next.
    for (AccessibleNode* disabled : {&grandchild, &child, &root}) {
        disabled->SetState(AccessibleState::Enabled, false);
        EXPECT_FALSE(grandchild.TakesRequests());
        disabled->SetState(AccessibleState::Enabled, true);
    }
    platform.Windows().EnableWindow(window, false);
    EXPECT_FALSE(grandchild.TakesRequests());
    // A disabled window refuses even the root.
    EXPECT_FALSE(root.TakesRequests());
    platform.Windows().EnableWindow(window, true);

    // A request to a disabled node is not carried out, however it reaches the window.
    int carried = 0;
    grandchild.OnRequest = [&carried](const AccessibleRequest&) { ++carried; };
    AccessibleRequest press;
    press.Kind = AccessibleRequestKind::DoAction;
    press.Node = grandchild.Id();
    // The disabled parent blocks the request even though it is addressed to the right window.
    child.SetState(AccessibleState::Enabled, false);
    AccessibleNode::CarryOut(window, press);
    EXPECT_EQ(carried, 0);
    child.SetState(AccessibleState::Enabled, true);
    AccessibleNode::CarryOut(window, press);
    EXPECT_EQ(carried, 1);
    root.ExposeIn(kNoWindow);
}

TEST(AccessibleValueTest, AClientMaySetOnlyAFiniteWholeStepWithinTheRange) {
    const AccessibleValue year{2000, 1900, 2500, 1};
    // Both ends of the range are taken.
    for (const double taken : {1900.0, 2000.0, 2500.0}) EXPECT_TRUE(year.Takes(taken)) << taken;
    for (const double refused : {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), -1e308, 0.0, 1899.5,
                                 1899.0, 2024.5, 2501.0, 1e18}) {
        EXPECT_FALSE(year.Takes(refused)) << refused;
    }
    const AccessibleValue anyStep{0.5, 0, 1, 0};
    // A step of 0 takes any value in the range.
    EXPECT_TRUE(anyStep.Takes(0.25));
    const AccessibleValue fives{10, 10, 30, 5};
    EXPECT_TRUE(fives.Takes(25));
    // 25 is 10 plus three steps of 5, while 12 lies between 10 and 15.
    EXPECT_FALSE(fives.Takes(12));
}

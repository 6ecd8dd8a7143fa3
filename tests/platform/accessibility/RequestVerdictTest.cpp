// The verdict on a client's request: what it asks must fit the node, and then the node must take
// requests now (enabled, all it lies in enabled, its window not behind a box).
#include "platform/accessibility/RequestVerdict.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/HeadlessPlatform.h"

namespace spanly {
namespace {

TEST(RequestVerdictTest, ARequestMustFitTheNodeAndThenTheNodeMustTakeRequests) {
    HeadlessPlatform platform;
    WindowParams params;
    // No message recipient is needed, because VerdictOn only judges and delivers nothing.
    const WindowId window = platform.Windows().OpenWindow(params, nullptr);
    const AccessibleStates enabled{AccessibleState::Enabled};
    AccessibleNode root{AccessibleRole::Window};
    AccessibleNode table{AccessibleRole::Table};
    AccessibleNode header{AccessibleRole::ColumnHeader};
    AccessibleNode day{AccessibleRole::TableCell};
    AccessibleNode month{AccessibleRole::ComboBox};
    AccessibleNode year{AccessibleRole::SpinButton};
    AccessibleNode label{AccessibleRole::Label};
    for (AccessibleNode* node : {&root, &table, &header, &day, &month, &year, &label}) {
        node->SetStates(enabled);
    }
    table.SetStates({AccessibleState::Enabled, AccessibleState::ManagesDescendants});
    // Only a selectable day can be selected, which is why SelectChild with index 1 is taken.
    day.SetState(AccessibleState::Selectable, true);
    month.SetStates(
        {AccessibleState::Enabled, AccessibleState::Focusable, AccessibleState::Expandable});
    // One action, so only index 0 fits.
    month.SetActions({{"press", "", ""}});
    year.SetStates(
        {AccessibleState::Enabled, AccessibleState::Focusable, AccessibleState::Editable});
    // 1900 to 2500 in whole steps. 2024 fits, while 2024.5, 2501 and NaN do not.
    year.SetValue(AccessibleValue{2000, 1900, 2500, 1}, "2000");
    table.AppendChild(header);
    // The header is child 0 and the day child 1, so index 0 names a header and index 2 names no
    // child.
    table.AppendChild(day);
    for (AccessibleNode* node : {&table, &month, &year, &label}) root.AppendChild(*node);
    root.ExposeIn(window);

    using Kind = AccessibleRequestKind;
    using V = RequestVerdict;
    const struct {
        const AccessibleNode* Node;
        Kind Asked;
        int Index;
        double Value;
        RequestVerdict Verdict;   // while everything is enabled
        RequestVerdict Disabled;  // while the node's window holds a disabled group
    } kCases[] = {
        {&month, Kind::DoAction, 0, 0, V::Take, V::Refused},
        {&month, Kind::DoAction, 1, 0, V::BadArgument, V::BadArgument},
        {&month, Kind::DoAction, -1, 0, V::BadArgument, V::BadArgument},
        {&label, Kind::DoAction, 0, 0, V::NotOffered, V::NotOffered},
        {&table, Kind::SelectChild, 1, 0, V::Take, V::Refused},
        {&table, Kind::SelectChild, 0, 0, V::BadArgument, V::BadArgument},  // a header
        {&table, Kind::SelectChild, 2, 0, V::BadArgument, V::BadArgument},
        {&year, Kind::SetValue, -1, 2024, V::Take, V::Refused},
        {&year, Kind::SetValue, -1, 2024.5, V::BadArgument, V::BadArgument},
        {&year, Kind::SetValue, -1, 2501, V::BadArgument, V::BadArgument},
        {&year, Kind::SetValue, -1, std::nan(""), V::BadArgument, V::BadArgument},
        {&label, Kind::SetValue, -1, 1, V::NotOffered, V::NotOffered},
        {&year, Kind::SetText, -1, 0, V::Take, V::Refused},
        {&label, Kind::SetText, -1, 0, V::NotOffered, V::NotOffered},
        {&year, Kind::GrabFocus, -1, 0, V::Take, V::Refused},
        {&day, Kind::GrabFocus, -1, 0, V::Take, V::Refused},  // inside its calendar
        {&header, Kind::GrabFocus, -1, 0, V::NotOffered, V::NotOffered},
        {&month, Kind::Expand, -1, 0, V::Take, V::Refused},
        {&year, Kind::Collapse, -1, 0, V::NotOffered, V::NotOffered},
        {&month, Kind::None, -1, 0, V::NotOffered, V::NotOffered},
    };
    // Judges every case either against the enabled verdict or against the disabled one.
    const auto check = [&](bool disabled, const char* how) {
        for (const auto& c : kCases) {
            EXPECT_EQ(VerdictOn(*c.Node, c.Asked, c.Index, c.Value),
                      disabled ? c.Disabled : c.Verdict)
                << how << ": " << static_cast<int>(c.Asked) << " " << c.Index << " " << c.Value;
        }
    };
    check(false, "enabled");
    // Disabling only the root turns every Take into Refused but leaves BadArgument and NotOffered
    // unchanged, because a request's fit to the node is judged before whether the node takes
    // requests.
    root.SetState(AccessibleState::Enabled, false);
    check(true, "the root disabled");
    root.SetState(AccessibleState::Enabled, true);
    platform.Windows().EnableWindow(window, false);  // as a box leaves its owner
    check(true, "the window behind a box");
    platform.Windows().EnableWindow(window, true);

    // A read-only value is offered to no client.
    year.SetState(AccessibleState::ReadOnly, true);
    EXPECT_EQ(VerdictOn(year, Kind::SetValue, -1, 2024), V::NotOffered);
    EXPECT_EQ(VerdictOn(year, Kind::SetText), V::NotOffered);
    root.ExposeIn(kNoWindow);
    // A withdrawn tree is in no window, so even a fitting request is refused.
    EXPECT_EQ(VerdictOn(month, Kind::DoAction, 0), V::Refused);  // in no window's tree
}

}  // namespace
}  // namespace spanly

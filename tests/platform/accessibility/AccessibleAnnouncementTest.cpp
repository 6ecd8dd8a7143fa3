// The announcement of the live texts: all of the window's, in tree order, each after its
// captions, whichever one changed.
#include "platform/accessibility/AccessibleAnnouncement.h"

#include <gtest/gtest.h>

namespace spanly {
namespace {

TEST(AccessibleAnnouncementTest, EveryLiveTextOfTheWindowIsSaidAfterItsCaptions) {
    constexpr WindowId kWindow = 1;
    constexpr WindowId kPopup = 2;
    AccessibleNode root{AccessibleRole::Window};
    AccessibleNode group{AccessibleRole::Grouping};
    AccessibleNode days{AccessibleRole::Label};
    AccessibleNode daysCaption{AccessibleRole::Label};
    AccessibleNode weeks{AccessibleRole::Label};
    AccessibleNode weeksCaption{AccessibleRole::Label};
    AccessibleNode rounded{AccessibleRole::Label};
    AccessibleNode list{AccessibleRole::List};  // a window of its own
    AccessibleNode item{AccessibleRole::ListItem};
    EXPECT_EQ(AnnouncementOf(root), "");

    daysCaption.SetText("Дней");
    days.SetText("12");
    days.SetName("двенадцать");      // the shown text is said
    weeksCaption.SetName("Недель");  // a caption without text is said by its name
    rounded.SetText("около");
    weeks.SetName("2");
    item.SetText("Март");
    for (AccessibleNode* live : {&days, &weeks, &item}) live->SetLive(AccessibleLive::Polite);
    days.SetRelations({{AccessibleRelationKind::LabelledBy, {daysCaption.Id()}}});
    weeks.SetRelations({{AccessibleRelationKind::LabelFor, {days.Id()}},
                        {AccessibleRelationKind::LabelledBy, {weeksCaption.Id(), rounded.Id()}}});
    group.AppendChild(weeksCaption);
    group.AppendChild(weeks);
    root.AppendChild(daysCaption);
    root.AppendChild(days);
    root.AppendChild(group);
    root.AppendChild(list);
    list.AppendChild(item);
    root.ExposeIn(kWindow);
    list.ExposeIn(kPopup);
    EXPECT_EQ(AnnouncementOf(root), "Дней 12, Недель около 2");
    EXPECT_EQ(AnnouncementOf(list), "Март");
    list.ExposeIn(kNoWindow);
    root.ExposeIn(kNoWindow);
}

}  // namespace
}  // namespace spanly

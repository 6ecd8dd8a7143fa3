/*
 * Turns the model's accessibility events into AT-SPI2 signals on the accessibility bus. Raise maps
 * each event kind to signals of the Object, Window or Focus interface. Send builds every signal
 * with a detail string, two integers, a variant and an empty property dictionary. Caret moves and
 * changes of live nodes are only recorded by Raise; Flush sends them at the start of the bridge's
 * next Process, for the state reached by then. Raise and Flush send nothing until the tree is
 * embedded, and Send sends nothing without a bus.
 */
#include "platform/linux/atspi/AtspiEvents.h"

#include <utility>
#include <vector>

#include "platform/accessibility/AccessibleAnnouncement.h"
#include "platform/accessibility/AccessibleFocus.h"
#include "platform/linux/atspi/AtspiRoles.h"
#include "platform/linux/atspi/AtspiText.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {
namespace {

constexpr const char* kObject = "org.a11y.atspi.Event.Object";
constexpr const char* kWindow = "org.a11y.atspi.Event.Window";
constexpr const char* kFocus = "org.a11y.atspi.Event.Focus";

// The variant of events that carry no value: an integer 0.
int NoValue(sd_bus_message* m) { return Sd().sd_bus_message_append(m, "v", "i", 0); }

}  // namespace

void AtspiEvents::Send(const std::string& path, const char* interface, const char* member,
                       const char* detail, int detail1, int detail2,
                       const std::function<int(sd_bus_message*)>& append) const {
    sd_bus* bus = tree_.Bus();
    if (bus == nullptr) return;
    sd_bus_message* m = nullptr;
    // The body is detail, detail1, detail2, the variant from append, and an empty a{sv}. The chain
    // stops at the first failure, and the message is unreffed in every case, even when it is null.
    if (Sd().sd_bus_message_new_signal(bus, &m, path.c_str(), interface, member) >= 0 &&
        Sd().sd_bus_message_append(m, "sii", detail, detail1, detail2) >= 0 && append(m) >= 0 &&
        Sd().sd_bus_message_append(m, "a{sv}", 0) >= 0) {
        // A client too slow to read its events loses some rather than slowing the program.
        Sd().sd_bus_send(bus, m, nullptr);
    }
    Sd().sd_bus_message_unref(m);
}

void AtspiEvents::SendObject(AccessibleId node, const char* member, const char* detail, int detail1,
                             int detail2) const {
    Send(AtspiTree::PathOf(node), kObject, member, detail, detail1, detail2, NoValue);
}

// The root's index among the top levels becomes detail1 of the root's ChildrenChanged.
void AtspiEvents::SendTopLevelChange(AccessibleId root, bool added) const {
    int index = -1;
    const std::vector<const AccessibleNode*> tops = tree_.TopLevels();
    for (std::size_t i = 0; i < tops.size(); ++i) {
        if (tops[i]->Id() == root) index = static_cast<int>(i);
    }
    if (added && index < 0) return;  // the open list: a child of its drop-down list box
    // A removal is sent even when the root is no longer among the top levels, with index -1.
    const std::string path = AtspiTree::PathOf(root);
    Send(AtspiTree::kRootPath, kObject, "ChildrenChanged", added ? "add" : "remove", index, 0,
         [this, &path](sd_bus_message* m) {
             return Sd().sd_bus_message_append(m, "v", "(so)", tree_.UniqueName().c_str(),
                                               path.c_str());
         });
}

void AtspiEvents::Raise(const AccessibilityEvent& event) {
    // Events that come before the registry embeds the root are dropped, not kept.
    if (!tree_.Embedded()) return;
    // node is null once the event's node is gone. Paths come from the id alone, so the signals
    // that remain still name it.
    const AccessibleNode* node = AccessibleNode::Find(event.Node);
    const std::string path = AtspiTree::PathOf(event.Node);
    // reference(id) builds the variant of an object reference: the program's unique name with the
    // id's path, or the null path for kNoAccessible.
    const auto reference = [this](AccessibleId id) {
        const std::string other =
            id != kNoAccessible ? AtspiTree::PathOf(id) : std::string(AtspiTree::kNullPath);
        return [this, other](sd_bus_message* m) {
            return Sd().sd_bus_message_append(m, "v", "(so)", tree_.UniqueName().c_str(),
                                              other.c_str());
        };
    };
    const auto text = [](const std::string& s) {
        return
            [s](sd_bus_message* m) { return Sd().sd_bus_message_append(m, "v", "s", s.c_str()); };
    };
    switch (event.Kind) {
        case AccessibilityEventKind::Focus:
            // Focus goes to the node that shows the focus for the focused one, such as a table's
            // current cell; if the node is gone, it goes to the event's own path.
            Send(node != nullptr ? AtspiTree::PathOf(FocusShownFor(*node)->Id()) : path, kFocus,
                 "Focus", "", 0, 0, NoValue);
            break;
        case AccessibilityEventKind::State:
            if (event.State == AccessibleState::Focused && node != nullptr &&
                FocusShownFor(*node) != node) {
                break;  // a table's focus is its current cell's, which tells of its own
            }
            // The clients' focusable is TakesFocus, which a change of either of two states moves.
            if (const char* name = AtspiStateName(event.State);
                name != nullptr && event.State != AccessibleState::Focusable) {
                SendObject(event.Node, "StateChanged", name, event.On ? 1 : 0);
            }
            if (node != nullptr && ChangesTakesFocus(*node, event.State)) {
                SendObject(event.Node, "StateChanged", "focusable", TakesFocus(*node) ? 1 : 0);
            }
            // Enabled is also sent as "sensitive", and Expanded as its inverse, "collapsed": On
            // true sends collapsed 0.
            if (event.State == AccessibleState::Enabled) {
                SendObject(event.Node, "StateChanged", "sensitive", event.On ? 1 : 0);
            }
            if (event.State == AccessibleState::Expanded) {
                SendObject(event.Node, "StateChanged", "collapsed", event.On ? 0 : 1);
            }
            break;
        case AccessibilityEventKind::ActiveDescendant:
            // detail1 and detail2 are 0; the descendant travels in the variant, with the null path
            // when there is none.
            Send(path, kObject, "ActiveDescendantChanged", "", 0, 0, reference(event.Other));
            break;
        case AccessibilityEventKind::Selection:
            SendObject(event.Node, "SelectionChanged");
            break;
        case AccessibilityEventKind::Value:
            // A node without a value sends nothing.
            if (node != nullptr && node->Value()) {
                const double current = node->Value()->Current;
                Send(path, kObject, "PropertyChange", "accessible-value", 0, 0,
                     [current](sd_bus_message* m) {
                         return Sd().sd_bus_message_append(m, "v", "d", current);
                     });
            }
            break;
        case AccessibilityEventKind::Name:
            if (node != nullptr) {
                Send(path, kObject, "PropertyChange", "accessible-name", 0, 0, text(node->Name()));
                // A name change on a live node marks its window for Flush. Only the last window
                // marked in one pass is announced.
                if (node->Live() != AccessibleLive::Off) liveChanged_ = event.Window;
            }
            break;
        case AccessibilityEventKind::Description:
            if (node != nullptr) {
                Send(path, kObject, "PropertyChange", "accessible-description", 0, 0,
                     text(node->Description()));
            }
            break;
        case AccessibilityEventKind::Text:
            // A replacement is sent as a delete, then an insert, both at the same offset, with the
            // lengths counted by AtspiText.
            if (!event.Removed.empty()) {
                Send(path, kObject, "TextChanged", "delete", event.Offset,
                     AtspiText(event.Removed).Length(), text(event.Removed));
            }
            if (!event.Inserted.empty()) {
                Send(path, kObject, "TextChanged", "insert", event.Offset,
                     AtspiText(event.Inserted).Length(), text(event.Inserted));
            }
            if (node != nullptr && node->Live() != AccessibleLive::Off) {
                liveChanged_ = event.Window;
            }
            break;
        case AccessibilityEventKind::Caret:
            // Sent once the message is handled, for the field that has the focus then: a caret
            // that moves as the focus leaves would read as a change where the focus is now.
            caretMoved_.insert(event.Node);
            break;
        case AccessibilityEventKind::Bounds:
            if (node != nullptr) {
                const Rect b = node->Bounds();
                Send(path, kObject, "BoundsChanged", "", 0, 0, [b](sd_bus_message* m) {
                    return Sd().sd_bus_message_append(m, "v", "(iiii)", b.Left, b.Top, b.Width(),
                                                      b.Height());
                });
            }
            break;
        case AccessibilityEventKind::TextBounds:
            // The node's own box is the same: its clients read the text's boxes again from this.
            SendObject(event.Node, "TextBoundsChanged");
            break;
        case AccessibilityEventKind::Actions:
            // AT-SPI2 has no event for them: its clients ask for a node's actions each time.
            break;
        case AccessibilityEventKind::ChildAdded:
        case AccessibilityEventKind::ChildRemoved:
            Send(path, kObject, "ChildrenChanged",
                 event.Kind == AccessibilityEventKind::ChildAdded ? "add" : "remove", event.Index,
                 0, reference(event.Other));
            break;
        case AccessibilityEventKind::WindowShown:
            // A shown window is added to the desktop's children before its Create. A destroyed one
            // sends Destroy before it is removed from them.
            SendTopLevelChange(event.Node, true);
            Send(path, kWindow, "Create", "", 0, 0, NoValue);
            break;
        case AccessibilityEventKind::WindowActivated:
            Send(path, kWindow, "Activate", "", 0, 0, NoValue);
            break;
        case AccessibilityEventKind::WindowDeactivated:
            Send(path, kWindow, "Deactivate", "", 0, 0, NoValue);
            break;
        case AccessibilityEventKind::WindowDestroyed:
            Send(path, kWindow, "Destroy", "", 0, 0, NoValue);
            SendTopLevelChange(event.Node, false);
            break;
    }
}

void AtspiEvents::AnnounceActiveWindow() const {
    // For each active top level: Activate, its "active" state, then "focused" for the focus under
    // it, if there is one.
    for (const AccessibleNode* root : tree_.TopLevels()) {
        if (!root->Has(AccessibleState::Active)) continue;
        Send(AtspiTree::PathOf(root->Id()), kWindow, "Activate", "", 0, 0, NoValue);
        SendObject(root->Id(), "StateChanged", "active", 1);
        if (const AccessibleNode* focus = FocusUnder(*root)) {
            SendObject(focus->Id(), "StateChanged", "focused", 1);
        }
    }
}

void AtspiEvents::Flush() {
    // The ids are taken out before sending, so the next pass starts empty. Each node is looked up
    // again: only one that still exists and has the focus gets TextCaretMoved, with offset 0 when
    // it has no caret.
    for (const AccessibleId id : std::exchange(caretMoved_, {})) {
        const AccessibleNode* node = AccessibleNode::Find(id);
        if (node != nullptr && node->Has(AccessibleState::Focused) && tree_.Embedded()) {
            SendObject(id, "TextCaretMoved", "", node->CaretOffset().value_or(0));
        }
    }
    // At most one window is announced per pass, and the mark is cleared even when nothing is sent.
    const WindowId window = std::exchange(liveChanged_, kNoWindow);
    if (window == kNoWindow || !tree_.Embedded()) return;
    const auto root = tree_.Roots().find(window);
    const AccessibleNode* node =
        root != tree_.Roots().end() ? AccessibleNode::Find(root->second) : nullptr;
    if (node == nullptr) return;
    const std::string text = AnnouncementOf(*node);
    // The announcement object takes the text and the id of the window's root.
    tree_.SetAnnouncement(text, node->Id());
    const std::string path = AtspiTree::kAnnouncementPath;
    // The name first, so that a client's copy of it is new when the notification shows.
    Send(path, kObject, "PropertyChange", "accessible-name", 0, 0, [&text](sd_bus_message* m) {
        return Sd().sd_bus_message_append(m, "v", "s", text.c_str());
    });
    Send(path, kObject, "StateChanged", "showing", 0, 0, NoValue);
    // Showing is sent as 0, then 1, so each announcement reads as newly shown even while the
    // notification is already showing.
    Send(path, kObject, "StateChanged", "showing", 1, 0, NoValue);
}

}  // namespace spanly

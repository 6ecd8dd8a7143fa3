/*
 * Builds the announcement by a pre-order walk of the root's tree: each live node adds its
 * captions' shown texts and then its own, and the walk never enters a child of another window.
 */
#include "platform/accessibility/AccessibleAnnouncement.h"

namespace spanly {
namespace {

const std::string& ShownText(const AccessibleNode& node) {
    return node.Text().empty() ? node.Name() : node.Text();
}

void Gather(const AccessibleNode& node, WindowId window, std::string& text) {
    if (node.Live() != AccessibleLive::Off) {
        // Only a non-empty result gets the separator, so the first live text opens the
        // announcement and each later one follows ", ".
        if (!text.empty()) text += ", ";
        for (const AccessibleRelation& relation : node.Relations()) {
            if (relation.Kind != AccessibleRelationKind::LabelledBy) continue;
            for (const AccessibleId id : relation.Targets) {
                // A caption id that no longer finds a node is skipped.
                if (const AccessibleNode* caption = AccessibleNode::Find(id)) {
                    text += ShownText(*caption);
                    text += ' ';
                }
            }
        }
        text += ShownText(node);
    }
    for (const AccessibleNode* child : node.Children()) {
        if (child->Window() == window) Gather(*child, window, text);
    }
}

}  // namespace

std::string AnnouncementOf(const AccessibleNode& root) {
    std::string text;
    Gather(root, root.Window(), text);
    return text;
}

}  // namespace spanly

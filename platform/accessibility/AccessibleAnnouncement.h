// What a screen reader says when a live text changes (the counts): every live text of the
// window, in the order of its tree, each after its captions, so the user hears both counts with
// what they count whichever of them changed and wherever the focus is. Every bridge announces
// this text.
#pragma once

#include <string>

#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

// The announcement of the live texts under the root, in its own window's tree: each one's
// captions (the labels it is labelled by) and its shown text, separated by spaces, the texts
// by ", "; empty when it has none. A node's shown text is its Text, else its Name.
std::string AnnouncementOf(const AccessibleNode& root);

}  // namespace spanly

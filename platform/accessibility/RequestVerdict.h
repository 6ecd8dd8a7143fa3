// Whether a client's request would be carried out, decided before the bridge posts it, so that
// every bridge answers the same request to the same node alike: a request that will not be
// carried out says so at once, in the bridge's own words (a D-Bus reply or error, an HRESULT).
#pragma once

#include <cstdint>

#include "platform/AccessibleRequest.h"
#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

enum class RequestVerdict : std::uint8_t {
    Take,         // it is carried out when its turn in the queue comes
    NotOffered,   // the node does no such thing: no actions, no value, read-only, no list
    BadArgument,  // it does, but not with this index or value
    Refused,      // it would, but takes no requests now: it is disabled or behind a box
};

// The verdict on the request to the node (SelectChild: to its container, Index the child's):
// what the request asks must fit the node first, and only then does it matter whether the node
// takes requests now (AccessibleNode::TakesRequests). A value must be one that the node's value
// takes (AccessibleValue::Takes); a child to select must be selectable; the focus goes only where
// TakesFocus lets it.
RequestVerdict VerdictOn(const AccessibleNode& node, const AccessibleRequest& request);
// The same for a request made of its parts, as a bridge posts them.
RequestVerdict VerdictOn(const AccessibleNode& node, AccessibleRequestKind kind, int index = -1,
                         double value = 0);

}  // namespace spanly

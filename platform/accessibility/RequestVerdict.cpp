/*
 * Decides what a bridge answers to a client's request before posting it. Fit checks only whether
 * the request's kind and arguments suit the node's facts. VerdictOn asks TakesRequests only of a
 * request that fits, so a disabled node with no actions answers NotOffered rather than Refused.
 * The second VerdictOn builds a request from a bridge's parts and takes the same path.
 */
#include "platform/accessibility/RequestVerdict.h"

#include "platform/accessibility/AccessibleFocus.h"

namespace spanly {
namespace {

RequestVerdict Fit(const AccessibleNode& node, const AccessibleRequest& request) {
    switch (request.Kind) {
        case AccessibleRequestKind::None:
            return RequestVerdict::NotOffered;
        case AccessibleRequestKind::DoAction:
            // An empty action list means the node offers no actions, whatever the index. With
            // three actions, index 3 or -1 gives BadArgument.
            if (node.Actions().empty()) return RequestVerdict::NotOffered;
            return request.Index >= 0 && request.Index < static_cast<int>(node.Actions().size())
                       ? RequestVerdict::Take
                       : RequestVerdict::BadArgument;
        case AccessibleRequestKind::SelectChild: {
            // Child gives null for an index out of range, and that null serves as the bounds
            // check. A node with no children therefore gives BadArgument, never NotOffered.
            const AccessibleNode* child = node.Child(request.Index);
            return child != nullptr && child->Has(AccessibleState::Selectable)
                       ? RequestVerdict::Take
                       : RequestVerdict::BadArgument;
        }
        case AccessibleRequestKind::SetValue:
            // ReadOnly is checked before the range, so a read-only node refuses even a value that
            // Takes would allow.
            if (!node.Value() || node.Has(AccessibleState::ReadOnly)) {
                return RequestVerdict::NotOffered;
            }
            return node.Value()->Takes(request.Value) ? RequestVerdict::Take
                                                      : RequestVerdict::BadArgument;
        case AccessibleRequestKind::SetText:
            return node.Has(AccessibleState::Editable) && !node.Has(AccessibleState::ReadOnly)
                       ? RequestVerdict::Take
                       : RequestVerdict::NotOffered;
        case AccessibleRequestKind::GrabFocus:
            return TakesFocus(node) ? RequestVerdict::Take : RequestVerdict::NotOffered;
        case AccessibleRequestKind::Expand:
        case AccessibleRequestKind::Collapse:
            return node.Has(AccessibleState::Expandable) ? RequestVerdict::Take
                                                         : RequestVerdict::NotOffered;
    }
    return RequestVerdict::NotOffered;
}

}  // namespace

RequestVerdict VerdictOn(const AccessibleNode& node, const AccessibleRequest& request) {
    const RequestVerdict fit = Fit(node, request);
    if (fit != RequestVerdict::Take) return fit;
    return node.TakesRequests() ? RequestVerdict::Take : RequestVerdict::Refused;
}

RequestVerdict VerdictOn(const AccessibleNode& node, AccessibleRequestKind kind, int index,
                         double value) {
    AccessibleRequest request;
    request.Kind = kind;
    request.Index = index;
    request.Value = value;
    return VerdictOn(node, request);
}

}  // namespace spanly

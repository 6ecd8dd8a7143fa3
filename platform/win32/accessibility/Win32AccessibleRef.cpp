/*
 * Resolves a ref to its node and posts its requests. Every lookup goes through the shared link,
 * whose windows pointer the backend clears as it goes, so an old ref then answers null. A node
 * found by id must still belong to the ref's window. Post checks VerdictOn and queues an
 * AccessibilityRequest message; PostForMsaa and PostForUia turn the outcome into each API's codes.
 */
#include "platform/win32/accessibility/Win32AccessibleRef.h"

#include "platform/Platform.h"
#include "platform/win32/Win32Windows.h"
#include "platform/win32/accessibility/UiaDeclarations.h"

namespace spanly {

AccessibleNode* Win32AccessibleRef::Node() const {
    // A window without an HWND counts as gone, as does a node that has moved to another window's
    // tree.
    if (link_->Windows == nullptr || link_->Windows->HwndOf(window_) == nullptr) return nullptr;
    AccessibleNode* node = AccessibleNode::Find(id_);
    return node != nullptr && node->Window() == window_ ? node : nullptr;
}

bool Win32AccessibleRef::IsRoot() const {
    const AccessibleNode* node = Node();
    // A root has no parent, or a parent in another window, which is where one window's tree hangs
    // under another's.
    return node != nullptr &&
           (node->Parent() == nullptr || node->Parent()->Window() != node->Window());
}

HWND Win32AccessibleRef::Hwnd() const {
    return link_->Windows == nullptr ? nullptr : link_->Windows->HwndOf(window_);
}

Rect Win32AccessibleRef::ScreenBounds(const AccessibleNode& node) const {
    const Rect& bounds = node.Bounds();
    if (link_->Windows == nullptr) return bounds;
    // Only the top-left corner is mapped to the screen; the size is kept. Without windows, the
    // client bounds are returned unchanged.
    const Point origin = link_->Windows->ClientToScreen(window_, {bounds.Left, bounds.Top});
    return {origin.X, origin.Y, origin.X + bounds.Width(), origin.Y + bounds.Height()};
}

Point Win32AccessibleRef::ToClient(Point screen) const {
    const Point origin =
        link_->Windows == nullptr ? Point{} : link_->Windows->ClientToScreen(window_, {});
    // The origin is the client's (0, 0) on the screen. With the origin at (100, 50), the screen
    // point (130, 70) gives (30, 20).
    return {screen.X - origin.X, screen.Y - origin.Y};
}

HRESULT Win32AccessibleRef::OnProgramThread(const std::function<HRESULT()>& call) const {
    // Any failure to reach the program's thread comes back as "element not available".
    return Win32ProgramThread::Run(link_->Calls, call, uia::kElementNotAvailable);
}

std::optional<RequestVerdict> Win32AccessibleRef::Post(AccessibleRequest request) const {
    const AccessibleNode* node = Node();
    // Null when the node has gone or no platform is installed; the callers report this as a
    // disconnected object.
    if (node == nullptr || !Platform::IsInstalled()) return std::nullopt;
    const RequestVerdict verdict = VerdictOn(*node, request);
    // Only Take reaches the queue; every other verdict is returned without posting anything.
    if (verdict != RequestVerdict::Take) return verdict;
    // The request names the node by id, which the program looks up again when it takes the
    // message.
    request.Node = id_;
    Message message = Message::For(window_, MessageKind::AccessibilityRequest);
    message.Request = std::move(request);
    Platform::Current().Loop().PostToQueue(message);
    return verdict;
}

HRESULT Win32AccessibleRef::PostForMsaa(AccessibleRequest request) const {
    const std::optional<RequestVerdict> verdict = Post(std::move(request));
    if (!verdict) return CO_E_OBJNOTCONNECTED;
    switch (*verdict) {
        case RequestVerdict::Take:
            return S_OK;
        case RequestVerdict::NotOffered:
            return DISP_E_MEMBERNOTFOUND;
        case RequestVerdict::BadArgument:
            return E_INVALIDARG;
        case RequestVerdict::Refused:
            return E_FAIL;
    }
    // Reached only for a verdict value the switch does not list.
    return E_FAIL;
}

HRESULT Win32AccessibleRef::PostForUia(AccessibleRequest request) const {
    const std::optional<RequestVerdict> verdict = Post(std::move(request));
    if (!verdict) return uia::kElementNotAvailable;
    switch (*verdict) {
        case RequestVerdict::Take:
            return S_OK;
        case RequestVerdict::NotOffered:
            return uia::kInvalidOperation;
        case RequestVerdict::BadArgument:
            return E_INVALIDARG;
        case RequestVerdict::Refused:
            return uia::kElementNotEnabled;
    }
    return uia::kElementNotEnabled;
}

}  // namespace spanly

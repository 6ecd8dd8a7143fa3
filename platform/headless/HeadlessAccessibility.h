// The headless backend's assistive client: it keeps the tree exposed for each window and every
// event the model raises, in order, so that tests check what a screen reader would learn as they
// check pixels; and it posts requests to the queue as a bridge would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/AccessibilityService.h"
#include "platform/EventLoop.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

// An event with what it told, described when it was raised.
struct RecordedEvent {
    AccessibilityEvent Event;
    std::string Line;
};

class HeadlessAccessibility final : public AccessibilityService {
  public:
    // Requests and the news that the client came up are posted to the loop.
    explicit HeadlessAccessibility(EventLoop& loop) : loop_(loop) {}

    // AccessibilityService: what the backend is told.
    void ExposeAccessibility(WindowId window, AccessibleNode* root) override;
    void RaiseAccessibilityEvent(const AccessibilityEvent& event) override;

    // The root exposed for the window; null when none is.
    AccessibleNode* Root(WindowId window) const;
    // The events raised so far, oldest first; Take gives them and forgets them.
    const std::vector<RecordedEvent>& Events() const { return events_; }
    std::vector<RecordedEvent> TakeEvents();
    // An event as one line: its kind, its node as Describe gives it, and what it carries (a
    // value event the node's value text).
    static std::string Describe(const AccessibilityEvent& event);
    // A node as one line: its role and name, "(gone)" for an id no longer there.
    static std::string Describe(AccessibleId node);

    // Whether the client reads the trees: it does from the start unless the test said no before
    // the first window. Turning it on posts AccessibilityStarted to each window with a tree, as a
    // bridge that comes up does.
    bool AccessibilityInUse() const override { return inUse_; }
    void SetInUse(bool inUse);

    // Posts the request to the window of its node, as a bridge does, or to `window` when the
    // node is gone (so that a test can ask for a node that is no longer there).
    void Request(const AccessibleRequest& request, WindowId window = kNoWindow);

  private:
    EventLoop& loop_;
    std::map<WindowId, AccessibleNode*> roots_;
    std::vector<RecordedEvent> events_;
    bool inUse_ = true;
};

}  // namespace spanly

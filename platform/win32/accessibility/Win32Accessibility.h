// The Windows backend's accessibility service: it exposes each window's tree of the
// accessibility model to the system's assistive clients, through MSAA (an IAccessible for the
// window's client area) and UI Automation (a root provider for the window), and passes the
// model's events on to both.
//
// Nothing of it runs until a client asks: COM is started and the UI Automation library loaded
// on the first WM_GETOBJECT that it answers, and only then do the windows complete their trees
// (AccessibilityInUse turns true). The objects answer from the model, on the program's
// thread while it takes its messages (MSAA's calls come there through COM; UI Automation's are
// brought there), and post requests to the queue.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/AccessibilityService.h"
#include "platform/accessibility/AccessibilityEvent.h"
#include "platform/accessibility/AccessibleNode.h"
#include "platform/win32/accessibility/UiaCore.h"
#include "platform/win32/accessibility/Win32AccessibleRef.h"

namespace spanly {

class Win32Accessibility final : public AccessibilityService {
  public:
    // The windows are only kept here until a client asks: they may be made after this.
    Win32Accessibility(HINSTANCE instance, Win32Windows& windows);
    ~Win32Accessibility() override;
    Win32Accessibility(const Win32Accessibility&) = delete;
    Win32Accessibility& operator=(const Win32Accessibility&) = delete;

    // AccessibilityService: the root of the window's tree (null withdraws it), the model's
    // events, and whether a client has asked for a window's objects.
    void ExposeAccessibility(WindowId window, AccessibleNode* root) override;
    void RaiseAccessibilityEvent(const AccessibilityEvent& event) override;
    bool AccessibilityInUse() const override { return inUse_; }

    // The answer to WM_GETOBJECT for a window with a tree: the client area's IAccessible or
    // the UI Automation root; none where the system answers itself.
    std::optional<LRESULT> Answer(WindowId window, HWND hwnd, WPARAM wParam, LPARAM lParam);
    // The window is being destroyed: UI Automation lets go of its providers.
    void WindowDestroyed(WindowId window, HWND hwnd);

    // The object a client gets for the node, with one reference for the caller; for tests that
    // call the objects as the system would.
    IAccessible* AccessibleOf(const AccessibleNode& node) const;
    IRawElementProviderSimple* ProviderOf(const AccessibleNode& node);
    // The text of the latest announcement of a live text's change (AnnouncementOf its window),
    // which the system's notification carries where it has them; for tests, as Wine has none.
    const std::string& Announcement() const { return announcement_; }

  private:
    void StartTrees();
    bool StartCom();
    bool StartUia();
    IRawElementProviderSimple* ElementOf(const AccessibleNode& node) const;
    void RaiseUia(const AccessibleNode& node, int event) const;
    void RaiseUiaProperty(const AccessibleNode& node, PROPERTYID property, VARIANT after) const;
    void Announce(const AccessibleNode& count);

    HINSTANCE instance_;
    Win32Windows& windows_;
    std::shared_ptr<Win32AccessibilityLink> link_;
    UiaCore uia_;
    std::unique_ptr<Win32ProgramThread> calls_;  // made with the first provider
    std::map<WindowId, AccessibleId> roots_;
    std::string announcement_;
    bool comStarted_ = false;
    bool inUse_ = false;
    bool completing_ = false;  // the windows complete their trees: no client has an object yet
};

}  // namespace spanly

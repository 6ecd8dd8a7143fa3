// How a COM object handed to an assistive client names its node of the accessibility model: by
// the node's id and window, never by a pointer, since a client may call long after the node,
// its window or the whole backend has gone. Each call finds the node again; a node that has
// gone answers as gone.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/Geometry.h"
#include "platform/accessibility/AccessibleNode.h"
#include "platform/accessibility/RequestVerdict.h"
#include "platform/win32/accessibility/Win32ProgramThread.h"

namespace spanly {

class UiaCore;
class Win32Windows;

// What the objects reach the program through; the backend clears it as it goes. Only the
// program's thread reads the windows and the library; any thread may send a call.
struct Win32AccessibilityLink {
    const Win32Windows* Windows = nullptr;
    const UiaCore* Uia = nullptr;
    Win32CallTarget Calls;
};

class Win32AccessibleRef {
  public:
    Win32AccessibleRef(std::shared_ptr<const Win32AccessibilityLink> link, WindowId window,
                       AccessibleId id)
        : link_(std::move(link)), window_(window), id_(id) {}

    // The node, null once it, its window or the backend has gone or it moved to another tree.
    AccessibleNode* Node() const;
    // Another node of the same backend, named by its own window.
    Win32AccessibleRef To(const AccessibleNode& node) const {
        return {link_, node.Window(), node.Id()};
    }
    WindowId Window() const { return window_; }
    AccessibleId Id() const { return id_; }
    // Whether the node is the root of its window's tree.
    bool IsRoot() const;
    HWND Hwnd() const;
    const UiaCore* Uia() const { return link_->Uia; }

    // The node's bounds on the screen, and a point of the screen in the window's client area.
    Rect ScreenBounds(const AccessibleNode& node) const;
    Point ToClient(Point screen) const;

    // Runs a client's call on the program's thread, wherever the client made it; "element not
    // available" when the program no longer takes calls.
    HRESULT OnProgramThread(const std::function<HRESULT()>& call) const;

    // Hands the request to the program's queue for the node's window when its verdict
    // (VerdictOn) takes it; it is carried out when the program takes it, as the user's input
    // would be. The answer for the client, in MSAA's and in UI Automation's words: done, the
    // node has gone, or the verdict that keeps the request from the queue.
    HRESULT PostForMsaa(AccessibleRequest request) const;
    HRESULT PostForUia(AccessibleRequest request) const;

  private:
    // The verdict on the request, posted when it is Take; none when the node has gone.
    std::optional<RequestVerdict> Post(AccessibleRequest request) const;

    std::shared_ptr<const Win32AccessibilityLink> link_;
    WindowId window_;
    AccessibleId id_;
};

}  // namespace spanly

// The thread's message queue: the system's messages, and beside them the program's own posted
// messages, which a message-only window carries through the system's queue so that both
// arrive in the order they were posted; and the system's timers, which come through it.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>

#include "platform/EventLoop.h"
#include "platform/win32/PendingException.h"
#include "platform/win32/Win32WindowClass.h"
#include "platform/win32/Win32Windows.h"

namespace spanly {

class Win32MessageQueue final : public EventLoop {
  public:
    // Makes the message-only window; `windows` name the system's messages and receive the
    // program's.
    Win32MessageQueue(HINSTANCE instance, Win32Windows& windows, PendingException& pending);
    ~Win32MessageQueue() override;
    Win32MessageQueue(const Win32MessageQueue&) = delete;
    Win32MessageQueue& operator=(const Win32MessageQueue&) = delete;

    // EventLoop. A message of the system is handed to its window procedure by DispatchToWindow;
    // the kind PeekNextMessage gives it tells the loop only what the toolkit's handler will see.
    bool PeekNextMessage(Message& message) override;
    void WaitMessage() override;
    void PostQuitMessage(int code) override;
    bool DispatchToWindow(const Message& message) override;
    bool SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) override;
    void KillTimer(WindowId window, std::uint32_t id) override;

    // The message-only window, which also opens the clipboard.
    HWND Hwnd() const { return hwnd_; }

  private:
    // Posts one of the program's messages (not Quit, which is the system's).
    void Enqueue(const Message& message) override;
    static LRESULT CALLBACK QueueProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The next of the program's messages, if any; input for a window that is gone or disabled
    // is dropped, as the system drops its own.
    std::optional<Message> TakeQueued();
    void DeliverQueued();

    Win32Windows& windows_;
    PendingException& pending_;
    Win32WindowClass queueClass_;
    HWND hwnd_ = nullptr;
    std::deque<Message> queued_;
    std::optional<MSG> peeked_;  // the system message that Peek handed out last
};

}  // namespace spanly

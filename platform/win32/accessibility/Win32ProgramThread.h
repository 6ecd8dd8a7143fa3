// Brings a call made on another thread onto the program's one thread. UI Automation may call a
// provider on threads of its own (Wine's does; asking it for COM's apartment rules instead makes
// it wait on the program's thread while that thread waits on it), and the model belongs to the
// program's thread: each call is sent to a message-only window of that thread, which runs it
// when the thread takes its messages, as it does in a box's loop too.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "platform/win32/Win32WindowClass.h"

namespace spanly {

// Where calls go: read by any thread, so the window is cleared before it goes.
struct Win32CallTarget {
    DWORD ProgramThread = 0;
    std::atomic<HWND> Window{nullptr};
};

class Win32ProgramThread {
  public:
    // Makes the window on the calling thread, the program's, and names it in the target.
    Win32ProgramThread(HINSTANCE instance, Win32CallTarget& target);
    ~Win32ProgramThread();
    Win32ProgramThread(const Win32ProgramThread&) = delete;
    Win32ProgramThread& operator=(const Win32ProgramThread&) = delete;

    // Runs the call on the program's thread and gives its result: at once when called there,
    // else once that thread takes it; `unavailable` when the window has gone or the thread did
    // not take it in time.
    static HRESULT Run(const Win32CallTarget& target, const std::function<HRESULT()>& call,
                       HRESULT unavailable);

  private:
    static LRESULT CALLBACK CallProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    Win32CallTarget& target_;
    Win32WindowClass class_;
    HWND hwnd_ = nullptr;
};

}  // namespace spanly

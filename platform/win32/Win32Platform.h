// The Windows desktop backend: real windows of the W API, the thread's message queue, system
// timers, capture, the clipboard as UTF-16 text, MessageBoxW boxes, a GDI canvas drawn double
// buffered, the facts of the process from the system, and the accessibility model shown through
// MSAA and UI Automation. Each concern is a part of its own (Win32Parts).
//
// A window procedure never lets a C++ exception unwind through the system: it keeps the first
// one and the backend rethrows it once the system call that sent the message has returned.
#pragma once

#include <windows.h>

#include "platform/Platform.h"
#include "platform/win32/Win32Parts.h"

namespace spanly {

// The parts are the first base, so they exist before Platform refers to them.
class Win32Platform final : private Win32Parts, public Platform {
  public:
    // Registers the window classes (OpenWindow gives no window when that failed) and installs
    // itself as the process's platform, until it goes.
    explicit Win32Platform(HINSTANCE module);
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    // The graphics, whose colours a test may set, since Wine changes neither a running
    // program's colours nor its high contrast.
    Win32Graphics& Drawing() { return graphics; }
    // The objects that the system's assistive clients get, for tests that call them directly.
    Win32Accessibility& Accessibility() { return accessibility; }
};

}  // namespace spanly

// The parts of the Windows backend, each doing one concern, and which others each needs. They are
// made in the order below; a part given one made after it only keeps the reference, and uses it
// once the program runs. The graphics and the accessibility come before the windows, so that the
// windows go first: their paints draw with the graphics' fonts, and their last messages reach the
// assistive clients' objects.
#pragma once

#include <windows.h>

#include "platform/win32/PendingException.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Graphics.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32SystemFacts.h"
#include "platform/win32/Win32Windows.h"
#include "platform/win32/accessibility/Win32Accessibility.h"

namespace spanly {

struct Win32Parts {
    explicit Win32Parts(HINSTANCE module) : instance(module) {}

    HINSTANCE instance;
    PendingException pending;
    Win32Graphics graphics{windows};
    Win32Accessibility accessibility{instance, windows};
    Win32Windows windows{instance, pending, accessibility};
    Win32MessageQueue queue{instance, windows, pending};
    Win32Desktop desktop{queue.Hwnd(), windows, pending};
    Win32SystemFacts facts;
};

}  // namespace spanly

// The platform's services as the class library's objects reach them, each by its concern: a
// control that beeps asks the desktop, a form that opens its window asks the window system. This
// is the one place in the library that reads the installed platform.
#pragma once

#include "platform/AccessibilityService.h"
#include "platform/DesktopServices.h"
#include "platform/EventLoop.h"
#include "platform/Graphics.h"
#include "platform/SystemFacts.h"
#include "platform/WindowSystem.h"

namespace spanly {

// Whether a platform is installed: a control made without one (a test of its own rules) measures
// nothing.
bool HasPlatform();
WindowSystem& Windows();
EventLoop& Loop();
Graphics& Drawing();
DesktopServices& Desktop();
SystemFacts& Facts();
AccessibilityService& Accessibility();

}  // namespace spanly

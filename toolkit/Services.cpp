/*
 * Each function reads the installed platform anew on every call and returns one of its services;
 * HasPlatform lets a caller check first whether one is installed.
 */
#include "toolkit/Services.h"

#include "platform/Platform.h"

namespace spanly {

bool HasPlatform() { return Platform::IsInstalled(); }
WindowSystem& Windows() { return Platform::Current().Windows(); }
EventLoop& Loop() { return Platform::Current().Loop(); }
Graphics& Drawing() { return Platform::Current().Drawing(); }
DesktopServices& Desktop() { return Platform::Current().Desktop(); }
SystemFacts& Facts() { return Platform::Current().Facts(); }
AccessibilityService& Accessibility() { return Platform::Current().Accessibility(); }

}  // namespace spanly

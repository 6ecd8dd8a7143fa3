#include "toolkit/Services.h"

#include "platform/Platform.h"

namespace spanly {

bool HasPlatform() { return Platform::IsInstalled(); }
WindowSystem& Windows() { return Platform::Current(); }
EventLoop& Loop() { return Platform::Current(); }
Graphics& Drawing() { return Platform::Current(); }
DesktopServices& Desktop() { return Platform::Current(); }
SystemFacts& Facts() { return Platform::Current(); }
AccessibilityService& Accessibility() { return Platform::Current(); }

}  // namespace spanly

// The seam to the operating system, gathered: one backend for each system implements every
// concern's interface, and the program's entry (or a test) makes it and installs it for the
// process. Code that spans the concerns (the application, the own message box, the contract
// tests) takes the whole; everything else takes the one interface it needs.
#pragma once

#include "platform/AccessibilityService.h"
#include "platform/DesktopServices.h"
#include "platform/EventLoop.h"
#include "platform/Graphics.h"
#include "platform/SystemFacts.h"
#include "platform/WindowSystem.h"

namespace spanly {

class Platform : public WindowSystem,
                 public EventLoop,
                 public Graphics,
                 public DesktopServices,
                 public SystemFacts,
                 public AccessibilityService {
  public:
    // The one platform of the process, installed by the program's entry or a test.
    static Platform& Current();
    static bool IsInstalled();
    static void Install(Platform* platform);
};

}  // namespace spanly

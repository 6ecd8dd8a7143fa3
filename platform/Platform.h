// The seam to the operating system, gathered. A backend is made of parts, each of which does one
// concern and implements that concern's interface; the backend hands references to its parts
// here, and the program's entry (or a test) installs the whole for the process. Code that spans
// the concerns (the application, the own message box, the contract tests) takes the whole;
// everything else takes the one interface it needs.
#pragma once

#include "platform/AccessibilityService.h"
#include "platform/DesktopServices.h"
#include "platform/EventLoop.h"
#include "platform/Graphics.h"
#include "platform/SystemFacts.h"
#include "platform/WindowSystem.h"

namespace spanly {

class Platform {
  public:
    // The parts of a backend; they must outlive the platform.
    struct Parts {
        WindowSystem& Windows;
        EventLoop& Loop;
        Graphics& Drawing;
        DesktopServices& Desktop;
        SystemFacts& Facts;
        AccessibilityService& Accessibility;
    };

    explicit Platform(const Parts& parts) : parts_(parts) {}
    // A platform that goes while installed is uninstalled: nothing reaches it after.
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    WindowSystem& Windows() const { return parts_.Windows; }
    EventLoop& Loop() const { return parts_.Loop; }
    Graphics& Drawing() const { return parts_.Drawing; }
    DesktopServices& Desktop() const { return parts_.Desktop; }
    SystemFacts& Facts() const { return parts_.Facts; }
    AccessibilityService& Accessibility() const { return parts_.Accessibility; }

    // The one platform of the process, installed by the program's entry or a test.
    static Platform& Current();
    static bool IsInstalled();
    static void Install(Platform* platform);

  private:
    Parts parts_;
};

}  // namespace spanly

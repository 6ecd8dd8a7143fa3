#include "platform/win32/Win32Platform.h"

namespace spanly {

Win32Platform::Win32Platform(HINSTANCE module)
    : Win32Parts(module),
      Platform({.Windows = windows,
                .Loop = queue,
                .Drawing = graphics,
                .Desktop = desktop,
                .Facts = facts,
                .Accessibility = accessibility}) {
    Platform::Install(this);
}

}  // namespace spanly

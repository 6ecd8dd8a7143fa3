/*
 * Rings the X bell at the server's base volume and hands message boxes to the program's own box.
 */
#include "platform/x11/X11Desktop.h"

#include <X11/Xlib.h>

namespace spanly {

void X11Desktop::Beep() { XBell(x_.display, 0); }

void X11Desktop::ShowMessageBox(WindowId owner, std::string_view caption, std::string_view text) {
    box_.Run(owner, caption, text);
}

}  // namespace spanly

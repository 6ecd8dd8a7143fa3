/*
 * Reads the screen's size in pixels from the connection's display and screen.
 */
#include "platform/x11/X11SystemFacts.h"

#include <X11/Xlib.h>

namespace spanly {

Size X11SystemFacts::ScreenSize() const {
    return {DisplayWidth(x_.display, x_.screen), DisplayHeight(x_.display, x_.screen)};
}

}  // namespace spanly

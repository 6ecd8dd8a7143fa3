/*
 * Makes the parts first, hands them to Platform, then installs itself.
 */
#include "platform/x11/X11Platform.h"

namespace spanly {

X11Platform::X11Platform(const std::string& displayName)
    : X11Parts(displayName), Platform(Gathered()) {
    Platform::Install(this);
}

}  // namespace spanly

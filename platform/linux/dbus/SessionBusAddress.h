// Where the session bus is, as the desktop names it.
#pragma once

#include <string>

namespace spanly {

// DBUS_SESSION_BUS_ADDRESS, or else the socket "bus" in XDG_RUNTIME_DIR; empty when there is
// none. An address that cannot be used (one that would launch a bus) fails to open, which is as
// good as none.
std::string SessionBusAddress();

}  // namespace spanly

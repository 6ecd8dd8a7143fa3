/*
 * Finds the session bus from its environment variable, or else from a "bus" socket in the runtime
 * directory when one exists.
 */
#include "platform/linux/dbus/SessionBusAddress.h"

#include <sys/stat.h>

#include <cstdlib>

namespace spanly {

std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return address;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    // Only an existing socket gives an address.
    if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    return "unix:path=" + path;
}

}  // namespace spanly

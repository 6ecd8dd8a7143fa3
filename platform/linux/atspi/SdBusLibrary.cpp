#include "platform/linux/atspi/SdBusLibrary.h"

#include <dlfcn.h>

namespace spanly {
namespace {

SdBusLibrary library;

}  // namespace

bool SdBusLibrary::Load() {
    static const bool ok = [] {
        void* handle = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return false;
#define SPANLY_SD_BUS_RESOLVE(name)                                                \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
    if (library.name == nullptr) return false;
        SPANLY_SD_BUS_FUNCTIONS(SPANLY_SD_BUS_RESOLVE)
#undef SPANLY_SD_BUS_RESOLVE
        // Kept loaded for the rest of the process: its connections live as long.
        return true;
    }();
    return ok;
}

const SdBusLibrary& Sd() { return library; }

}  // namespace spanly

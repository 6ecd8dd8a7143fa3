/*
 * Names the loaded file that holds an address, by its base name, with the address's offset from
 * that file's load base, or none when dladdr cannot place it.
 */
#include "platform/LoadedModule.h"

#include <dlfcn.h>

#include <string_view>

namespace spanly {

std::optional<LoadedModule> ModuleContaining(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return std::nullopt;
    }
    std::string_view file(info.dli_fname);
    // With no slash, npos + 1 wraps to 0 and the whole name is kept.
    file.remove_prefix(file.find_last_of('/') + 1);
    return LoadedModule{std::string(file), reinterpret_cast<std::uintptr_t>(address) -
                                               reinterpret_cast<std::uintptr_t>(info.dli_fbase)};
}

}  // namespace spanly

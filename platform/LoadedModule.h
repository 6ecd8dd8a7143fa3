// Which loaded module (the program file or a shared library) holds a code address, for the
// last-resort error box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spanly {

struct LoadedModule {
    std::string FileName;       // the module's file name, without its folder
    std::uintptr_t Offset = 0;  // the address's distance from the module's load address
};

// None when the address lies in no loaded module.
std::optional<LoadedModule> ModuleContaining(const void* address);

}  // namespace spanly

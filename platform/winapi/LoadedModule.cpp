/*
 * Finds the module that holds an address and returns its file name, without the directory,
 * together with the address's offset from the module's base.
 */
#include "platform/LoadedModule.h"

#include <windows.h>

#include <string_view>

#include "platform/winapi/WideText.h"

namespace spanly {

std::optional<LoadedModule> ModuleContaining(const void* address) {
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT leaves the module's load count as it is, so no FreeLibrary is owed.
    if (address == nullptr || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                      GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                                  static_cast<LPCWSTR>(address), &module)) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0) return std::nullopt;
    std::wstring_view file(path, length);
    // Without a separator, find_last_of gives npos, and npos plus one wraps to 0, which keeps the
    // whole name.
    file.remove_prefix(file.find_last_of(L"\\/") + 1);
    return LoadedModule{Narrow(file), reinterpret_cast<std::uintptr_t>(address) -
                                          reinterpret_cast<std::uintptr_t>(module)};
}

}  // namespace spanly

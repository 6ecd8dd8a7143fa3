/*
 * Finds a data resource of the program file by its widened name; one not found or not loadable
 * gives no value, any other a view of all its bytes.
 */
#include "resources/EmbeddedResources.h"

#include <windows.h>

#include "platform/winapi/WideText.h"

namespace spanly {

// The raw data resources (RT_RCDATA) of the program file.
std::optional<std::string_view> FindEmbeddedResource(std::string_view name) {
    const HRSRC found = FindResourceW(nullptr, Widen(name).c_str(), MAKEINTRESOURCEW(10));
    if (found == nullptr) return std::nullopt;
    const HGLOBAL loaded = LoadResource(nullptr, found);
    if (loaded == nullptr) return std::nullopt;
    return std::string_view(static_cast<const char*>(LockResource(loaded)),
                            SizeofResource(nullptr, found));
}

}  // namespace spanly

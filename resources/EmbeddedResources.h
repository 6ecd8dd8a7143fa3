// The resources built into the program from the resources/ folder: a file's name without its
// extension is the resource's name.
#pragma once

#include <optional>
#include <string_view>

namespace spanly {

std::optional<std::string_view> FindEmbeddedResource(std::string_view name);

}  // namespace spanly

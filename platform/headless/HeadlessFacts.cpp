/*
 * Resources a test sets or removes are kept in a map whose entries win over the program's own; an
 * entry holding no data marks a removed resource.
 */
#include "platform/headless/HeadlessFacts.h"

#include <utility>

namespace spanly {

std::optional<std::string_view> HeadlessFacts::FindNamedResource(std::string_view name) const {
    if (const auto found = resources_.find(name); found != resources_.end()) {
        // A removed resource hides the built-in one as well.
        if (!found->second) return std::nullopt;
        return std::string_view(*found->second);
    }
    return SystemFacts::FindNamedResource(name);
}

void HeadlessFacts::SetResource(std::string name, std::string data) {
    resources_[std::move(name)] = std::move(data);
}

void HeadlessFacts::RemoveResource(std::string name) { resources_[std::move(name)] = std::nullopt; }

}  // namespace spanly

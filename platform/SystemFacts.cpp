/*
 * Resolves named resources through the finder set by UseResources; none until one is set.
 */
#include "platform/SystemFacts.h"

namespace spanly {

std::optional<std::string_view> SystemFacts::FindNamedResource(std::string_view name) const {
    if (findResource_ == nullptr) return std::nullopt;
    return findResource_(name);
}

}  // namespace spanly

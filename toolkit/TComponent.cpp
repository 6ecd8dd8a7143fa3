#include "toolkit/TComponent.h"

#include <algorithm>

namespace spanly {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // The newest first, so that a component outlives the ones created after it.
    while (!components_.empty()) {
        TComponent* child = components_.back();
        components_.pop_back();
        child->owner_ = nullptr;
        delete child;
    }
    if (owner_ != nullptr) std::erase(owner_->components_, this);
}

}  // namespace spanly

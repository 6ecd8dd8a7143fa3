/*
 * Looks up what a form registered by name: a field binder stores the cast component in the form's
 * field and reports whether the class matched.
 */
#include "toolkit/layout/LayoutBindings.h"

namespace spanly {

bool LayoutBindings::BindField(const std::string& name, TComponent* component) const {
    const auto it = fields_.find(name);
    return it != fields_.end() && it->second(component);
}

const TNotifyEvent* LayoutBindings::FindHandler(const std::string& name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace spanly

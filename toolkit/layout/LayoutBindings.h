// What a form class offers its layout: the fields that are to refer to the layout's controls,
// and the event handlers the layout may name, each by its name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "toolkit/TComponent.h"

namespace spanly {

class LayoutBindings {
  public:
    // The layout's object `name` must exist and be a T; the field then refers to it.
    template <class T>
    void Field(const std::string& name, T*& field) {
        fields_[name] = [&field](TComponent* component) {
            field = dynamic_cast<T*>(component);
            return field != nullptr;
        };
    }
    void Handler(const std::string& name, TNotifyEvent handler) {
        handlers_[name] = std::move(handler);
    }

    // False when no field has the name or the component is of the wrong class.
    bool BindField(const std::string& name, TComponent* component) const;
    bool HasField(const std::string& name) const { return fields_.count(name) != 0; }
    const std::map<std::string, std::function<bool(TComponent*)>>& Fields() const {
        return fields_;
    }
    // The handler of that name, or none.
    const TNotifyEvent* FindHandler(const std::string& name) const;

  private:
    std::map<std::string, std::function<bool(TComponent*)>> fields_;
    std::map<std::string, TNotifyEvent> handlers_;
};

}  // namespace spanly

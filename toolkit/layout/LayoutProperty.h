// One property of a layout object as the loader hands it to a class's setter: typed readers
// that raise ELayoutError naming the layout, the line, the object and the property.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/TColor.h"
#include "toolkit/layout/LayoutBindings.h"
#include "toolkit/layout/LayoutText.h"

namespace spanly {

class LayoutPropertyReader {
  public:
    LayoutPropertyReader(std::string_view layoutName, const LayoutObject& object,
                         const LayoutProperty& property, const LayoutBindings& bindings)
        : layoutName_(layoutName), object_(object), property_(property), bindings_(bindings) {}

    const std::string& Name() const { return property_.Name; }
    [[noreturn]] void Fail(std::string_view what) const;

    int Int(long long min, long long max) const;
    bool Bool() const;
    std::string String() const;
    std::vector<std::string> Strings() const;
    // One of the given names, as its value.
    template <class E>
    E Choice(std::initializer_list<std::pair<const char*, E>> choices) const {
        const std::string& name = SingleName();
        for (const auto& [text, value] : choices) {
            if (name == text) return value;
        }
        Fail("unknown value " + name);
    }
    // A set of names, each of which must be among the allowed ones.
    std::vector<std::string> NameSet(std::initializer_list<const char*> allowed) const;
    TColor Color() const;
    TNotifyEvent Handler() const;

  private:
    const LayoutToken& Single() const;
    const std::string& SingleName() const;

    std::string_view layoutName_;
    const LayoutObject& object_;
    const LayoutProperty& property_;
    const LayoutBindings& bindings_;
};

}  // namespace spanly

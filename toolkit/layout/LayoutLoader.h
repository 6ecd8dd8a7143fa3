// Builds a form from its layout resource: creates the controls by class name, sets their
// properties by name, binds the form's fields and handlers by name, in the layout's order; then
// scales the layout to the screen and the font, and tells every component it is loaded.
#pragma once

#include <string_view>

#include "toolkit/TForm.h"
#include "toolkit/layout/LayoutBindings.h"

namespace spanly {

// The layout is the resource named after the class in capitals ("TFORM1" for TForm1). A missing
// resource raises EResNotFound ("Resource TForm1 not found"); any fault in the layout raises
// ELayoutError naming the line, the object and the property.
void LoadLayout(TForm& form, std::string_view className, const LayoutBindings& bindings);

// The same from a layout text already in hand.
void LoadLayoutText(TForm& form, std::string_view className, std::string_view layoutName,
                    std::string_view text, const LayoutBindings& bindings);

}  // namespace spanly

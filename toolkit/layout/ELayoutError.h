// Raised for a fault in a form's layout; the message names the layout, the line, the object
// and the property.
#pragma once

#include "core/Exception.h"

namespace spanly {

class ELayoutError : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ELayoutError"; }
};

}  // namespace spanly

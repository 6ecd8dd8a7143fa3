// Raised when a named resource is not built into the program.
#pragma once

#include "core/Exception.h"

namespace spanly {

class EResNotFound : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EResNotFound"; }
};

}  // namespace spanly

// Raised when the system refuses a resource the program needs, such as a window class or a timer.
#pragma once

#include "core/Exception.h"

namespace spanly {

class EOutOfResources : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EOutOfResources"; }
};

}  // namespace spanly

// The silent error: a guarded entry that meets it shows nothing.
#pragma once

#include "core/Exception.h"

namespace spanly {

class EAbort : public Exception {
  public:
    EAbort() : Exception("Operation aborted") {}
    const char* ClassName() const noexcept override { return "EAbort"; }
};

}  // namespace spanly

// Raised for a calendar date that does not exist.
#pragma once

#include "core/Exception.h"

namespace spanly {

class EConvertError : public Exception {
  public:
    EConvertError() : Exception("Invalid argument to date encode") {}
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

}  // namespace spanly

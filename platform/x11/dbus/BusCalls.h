// What sends a reader's method calls to the bus: the small bus client (BusWire), or another
// sender that a reader is given in its stead. Each call gives its serial, which its reply names;
// the serials of calls sent one after another need not follow each other, since others may call
// between them, so a reader keeps each call's own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace spanly {

class BusCalls {
  public:
    // Sends a method call with string arguments, and gives its serial.
    virtual std::uint32_t Call(std::string_view destination, std::string_view path,
                               std::string_view interface, std::string_view member,
                               std::initializer_list<std::string_view> arguments,
                               bool noAutoStart = false) = 0;

  protected:
    ~BusCalls() = default;
};

}  // namespace spanly

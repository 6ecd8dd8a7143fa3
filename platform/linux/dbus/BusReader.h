// Reads the parts of a D-Bus message (little-endian), aligned from the start of what it reads:
// a header's fields or a body. Ok goes false at the first part that does not fit, and every
// part after it reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace spanly {

struct BusReader {
    std::string_view Data;
    std::size_t At = 0;
    bool Ok = true;

    void Align(std::size_t to);
    std::uint8_t Byte();
    std::uint32_t U32();
    std::string_view String() { return Text(U32()); }
    std::string_view Signature() { return Text(Byte()); }

  private:
    std::string_view Text(std::uint32_t length);
};

}  // namespace spanly

/*
 * Reads little-endian D-Bus values from Data at the offset At, padding to each value's alignment;
 * a read past the end clears Ok, and from then on Byte, U32 and Text give zero or empty.
 */
#include "platform/x11/dbus/BusReader.h"

namespace spanly {

void BusReader::Align(std::size_t to) {
    At = (At + to - 1) / to * to;
    if (At > Data.size()) Ok = false;
}

std::uint8_t BusReader::Byte() {
    if (!Ok || At >= Data.size()) {
        Ok = false;
        return 0;
    }
    return static_cast<std::uint8_t>(Data[At++]);
}

std::uint32_t BusReader::U32() {
    Align(4);
    if (!Ok || At + 4 > Data.size()) {
        Ok = false;
        return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(Data[At + i])) << (8 * i);
    }
    At += 4;
    return v;
}

std::string_view BusReader::Text(std::uint32_t length) {
    // A string also needs its terminating byte, so length must stay below what remains: with 5
    // bytes left, length 4 is read and At moves on by 5.
    if (!Ok || At >= Data.size() || length >= Data.size() - At) {
        Ok = false;
        return {};
    }
    const std::string_view s = Data.substr(At, length);
    At += length + 1;
    return s;
}

}  // namespace spanly

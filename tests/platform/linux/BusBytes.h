// D-Bus's little-endian wire format written as a bus or a peer puts it, for the tests of what
// reads it: each part aligned from the start of what is written, as BusReader reads it back, and
// whole messages framed as the bus frames them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/x11/dbus/BusMessage.h"

namespace spanly {

class BusBytes {
  public:
    BusBytes& Byte(std::uint8_t value);
    BusBytes& U32(std::uint32_t value);
    BusBytes& String(std::string_view text);
    BusBytes& Signature(std::string_view signature);
    BusBytes& Align(std::size_t to);
    BusBytes& Raw(std::string_view bytes);
    const std::string& Bytes() const { return bytes_; }

    // A reply to the call of the serial, an error when it has the error's name; and a signal. The
    // texts are the caller's, and the body is to be set.
    static BusMessage Reply(std::uint32_t serial, std::string_view sender,
                            std::string_view error = {});
    static BusMessage Signal(std::string_view path, std::string_view interface,
                             std::string_view member, std::string_view sender);

    // The message's header fields (an empty text or a zero serial left out) and its body's
    // signature, as the array of a message's header holds them.
    static std::string Fields(const BusMessage& message, std::string_view signature);
    // A whole message of the type: the fields given as they are, then the body.
    static std::string Frame(char type, std::uint32_t serial, std::string_view fields,
                             std::string_view body);
    // The message as the bus sends it, with its serial and its body of the signature.
    static std::string Message(const BusMessage& message, std::uint32_t serial,
                               std::string_view signature);

  private:
    std::string bytes_;
};

}  // namespace spanly

// One message as the small bus client hands it on: its type, the header fields that the
// readers look at, and its body, still to be read (BusReader). The texts point into the
// client's buffer and last until the handler returns.
#pragma once

#include <cstdint>
#include <string_view>

namespace spanly {

struct BusMessage {
    static constexpr char kMethodReturn = 2;
    static constexpr char kError = 3;
    static constexpr char kSignal = 4;

    char Type = 0;
    std::uint32_t ReplySerial = 0;
    std::string_view Path;
    std::string_view Interface;
    std::string_view Member;
    std::string_view Sender;
    std::string_view ErrorName;
    std::string_view Body;

    bool IsReplyTo(std::uint32_t serial) const {
        return serial != 0 && (Type == kMethodReturn || Type == kError) && ReplySerial == serial;
    }
    bool IsSignal(std::string_view interface, std::string_view member) const {
        return Type == kSignal && Interface == interface && Member == member;
    }
};

}  // namespace spanly

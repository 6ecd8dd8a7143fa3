// The reader of D-Bus's parts: what each read gives from the bytes as a bus puts them, where it
// aligns, and that a part which does not fit fails the reader and leaves every read after it
// empty.
#include "platform/x11/dbus/BusReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace spanly {
namespace {

// One word for each read of the script: "y" a byte, "u" a number, "s" a string, "g" a signature,
// "4" and "8" an alignment (written as "|"); then whether the reader is still ok.
std::string Transcript(BusReader& r, std::string_view script) {
    std::string said;
    for (const char read : script) {
        switch (read) {
            case 'y':
                said += std::to_string(r.Byte());
                break;
            case 'u':
                said += std::to_string(r.U32());
                break;
            case 's':
                said += '"' + std::string(r.String()) + '"';
                break;
            case 'g':
                said += '<' + std::string(r.Signature()) + '>';
                break;
            default:
                r.Align(static_cast<std::size_t>(read - '0'));
                said += '|';
        }
        said += ' ';
    }
    return said + (r.Ok ? "ok" : "failed");
}

TEST(BusReader, ReadsEachPartAlignedFromTheStart) {
    using namespace std::string_literals;
    struct Case {
        const char* Name;
        std::string Bytes;
        std::size_t At;
        const char* Script;
        const char* Said;
    };
    const Case cases[] = {
        {"a number, least byte first", "\x01\x02\x03\x04"s, 0, "u", "67305985 ok"},
        {"a number after a byte skips to its four", "\x07\x00\x00\x00\x05\x00\x00\x00"s, 0, "yu",
         "7 5 ok"},
        {"aligned from the data's start, not the read's", "\x09\x00\x00\x00\x2a\x00\x00\x00"s, 1,
         "u", "42 ok"},
        {"a string passes its end and aligns the next",
         "\x03\x00\x00\x00"
         "abc\x00"
         "\x02\x00\x00\x00"s,
         0, "su", "\"abc\" 2 ok"},
        {"an empty string", "\x00\x00\x00\x00\x00"s, 0, "s", "\"\" ok"},
        {"a signature, then a number", "\x01u\x00\x00\x09\x00\x00\x00"s, 0, "gu", "<u> 9 ok"},
        {"a signature of a variant, then its value", "\x01v\x00\x01u\x00\x00\x00\x01\x00\x00\x00"s,
         0, "ggu", "<v> <u> 1 ok"},
        {"an alignment to the very end", "\x01\x00\x00\x00"s, 0, "y4", "1 | ok"},
        {"a number cut short", "\x01\x02\x03"s, 0, "u", "0 failed"},
        {"a string longer than what came",
         "\x09\x00\x00\x00"
         "abc\x00"s,
         0, "s", "\"\" failed"},
        {"a string without room for its end",
         "\x03\x00\x00\x00"
         "abc"s,
         0, "s", "\"\" failed"},
        {"a signature past the end", "\x05uu\x00"s, 0, "g", "<> failed"},
        {"a byte past the end", ""s, 0, "y", "0 failed"},
        {"an alignment past the end", "\x01"s, 0, "y8", "1 | failed"},
        {"every part after a failure is empty", "\x01\x02\x03"s, 0, "uysg", "0 0 \"\" <> failed"},
        {"even one that would fit", "\x09\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00"s, 0, "suy",
         "\"\" 0 0 failed"},
    };
    for (const Case& c : cases) {
        BusReader r{c.Bytes, c.At};
        EXPECT_EQ(Transcript(r, c.Script), c.Said) << c.Name;
    }
}

}  // namespace
}  // namespace spanly

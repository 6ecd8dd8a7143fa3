/*
 * Checks LowerCaseUtf8: ASCII and two-byte Cyrillic or Latin capitals become lower case, and bytes
 * that are not valid UTF-8 pass through unchanged.
 */
#include "platform/LocaleText.h"

#include <gtest/gtest.h>

using namespace spanly;

TEST(LocaleTextTest, LowerCasesLatinAndCyrillicAndKeepsInvalidBytes) {
    struct Case {
        std::string_view text;
        std::string_view lower;
    };
    // The 0xFF byte and the lone lead byte 0xD0 at the end start no valid sequence, so they are
    // copied as they stand while the A and B around them still fold. Empty input gives empty
    // output.
    const Case cases[] = {
        {"ALENDAR", "alendar"},
        {"ates", "ates"},
        {"\xD0\x9A\xD0\x90\xD0\x9B\xD0\x95\xD0\x9D\xD0\x94\xD0\x90\xD0\xA0\xD0\xAC",  // КАЛЕНДАРЬ
         "\xD0\xBA\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB4\xD0\xB0\xD1\x80\xD1\x8C"},
        {"\xC3\x84RGER", "\xC3\xA4rger"},  // Ärger
        {"A\xFF"
         "B\xD0",
         "a\xFF"
         "b\xD0"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LowerCaseUtf8(c.text), c.lower) << c.text;
}

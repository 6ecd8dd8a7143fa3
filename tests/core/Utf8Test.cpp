/*
 * Checks the UTF-8 helpers. DecodeUtf8 returns the code point, length and validity of the sequence
 * at an offset, and a bad sequence counts as one byte whose value is the lead byte. AppendUtf8 and
 * EncodeUtf8 encode. CutUtf8 and CutUtf8ToUtf16Units shorten text to a byte or UTF-16 unit budget
 * without splitting a character, and the boundary helpers step between characters.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

using namespace spanly;

TEST(Utf8Test, DecodesValidSequencesAndFlagsEachBadOneAsASingleByte) {
    struct Case {
        std::string_view text;
        char32_t codePoint;
        std::size_t length;
        bool valid;
    };
    const Case cases[] = {
        {"A", U'A', 1, true},
        {"\xD0\x94", U'Д', 2, true},
        {"\xE2\x82\xAC", U'€', 3, true},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
        {"\x80", 0x80, 1, false},              // a continuation byte alone
        {"\xC0\x80", 0xC0, 1, false},          // an overlong NUL
        {"\xE0\x80\xAF", 0xE0, 1, false},      // an overlong "/"
        {"\xED\xA0\x80", 0xED, 1, false},      // a surrogate
        {"\xF4\x90\x80\x80", 0xF4, 1, false},  // above U+10FFFF
        {"\xE2\x82", 0xE2, 1, false},          // cut off
        {"\xD0"
         "A",
         0xD0, 1, false},  // lead byte without its continuation
    };
    for (const Case& c : cases) {
        const Utf8Unit unit = DecodeUtf8(c.text, 0);
        EXPECT_EQ(unit.CodePoint, c.codePoint) << c.text;
        EXPECT_EQ(unit.Length, c.length) << c.text;
        EXPECT_EQ(unit.Valid, c.valid) << c.text;
    }
}

TEST(Utf8Test, EncodingRoundTripsAcrossEveryLength) {
    // U+07FF and U+0800, and U+FFFD and U+10000, sit on either side of a change in encoded length;
    // U+10FFFF is the highest code point.
    for (const char32_t c :
         {U'\0', U'z', U'\u00E9', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        AppendUtf8(text, c);
        const Utf8Unit unit = DecodeUtf8(text, 0);
        EXPECT_TRUE(unit.Valid);
        EXPECT_EQ(unit.CodePoint, c);
        EXPECT_EQ(unit.Length, text.size());
    }
}

TEST(Utf8, CutsAndStepsOnlyAtCharacterBoundaries) {
    const std::string text = "aДб";  // 1 + 2 + 2 bytes
    // A limit of 2 gives only "a" because Д fills bytes 1 and 2, and a limit past the end returns
    // the whole text.
    const std::pair<std::size_t, std::string_view> cuts[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "aД"}, {4, "aД"}, {5, "aДб"}, {9, "aДб"}};
    for (const auto& [limit, expected] : cuts) EXPECT_EQ(CutUtf8(text, limit), expected) << limit;
    // From the middle of Д the next boundary is 3; at the end of the text it stays at 5.
    EXPECT_EQ(NextUtf8Boundary(text, 1), 3u);
    EXPECT_EQ(NextUtf8Boundary(text, 5), 5u);
    EXPECT_EQ(PreviousUtf8Boundary(text, 5), 3u);
    EXPECT_EQ(PreviousUtf8Boundary(text, 0), 0u);
    EXPECT_EQ(FirstUtf8Character("Май"), "М");
    // In UTF-16 units: a letter of the Cyrillic script is one, as an ASCII one, a character
    // above U+FFFF two, a byte of no valid sequence one.
    const std::string wide =
        "aД\U0001D521\xFF"
        "b";  // 1 + 1 + 2 + 1 + 1 units
    // A limit of 3 stops before the character above U+FFFF, since its two units would not fit.
    const std::pair<std::size_t, std::string_view> unitCuts[] = {
        {0, ""}, {1, "a"}, {2, "aД"}, {3, "aД"}, {4, "aД𝔡"}, {5, "aД𝔡\xFF"}, {6, wide}, {99, wide}};
    for (const auto& [limit, expected] : unitCuts) {
        EXPECT_EQ(CutUtf8ToUtf16Units(wide, limit), expected) << limit;
    }
    EXPECT_EQ(EncodeUtf8(U'я'), "я");
}

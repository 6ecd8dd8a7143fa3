// The text queries of the accessibility bridge: code-point offsets over UTF-8 and the units
// around an offset, as screen readers ask for them.
#include "platform/linux/atspi/AtspiText.h"

#include <gtest/gtest.h>

namespace spanly {
namespace {

using Unit = AtspiText::Unit;

// "Дней между" is 10 code points but 19 bytes, since each Cyrillic letter takes two bytes. All
// offsets count code points. An end of -1 gives the rest of the text, bounds past either side are
// clamped, a start after the end gives an empty slice, and CodePoint at the length gives U'\0'.
TEST(AtspiText, SlicesCountCodePointsAndClamp) {
    const AtspiText text("Дней между");  // 10 code points, 19 bytes
    EXPECT_EQ(text.Length(), 10);
    EXPECT_EQ(text.Slice(0, 4), "Дней");
    EXPECT_EQ(text.Slice(5, -1), "между");
    EXPECT_EQ(text.Slice(-3, 100), "Дней между");
    EXPECT_EQ(text.Slice(7, 2), "");
    EXPECT_EQ(text.CodePoint(1), U'н');
    EXPECT_EQ(text.CodePoint(10), U'\0');
    EXPECT_EQ(AtspiText("").Length(), 0);
}

// "Дней между двумя" holds 16 code points. Each word owns its trailing space, so the words span
// [0,5), [5,11) and [11,16), and offset 4 (the space) falls in the first word. With only one line,
// the line spans the whole text.
TEST(AtspiText, UnitsAroundAnOffset) {
    const AtspiText text("Дней между двумя");
    struct Case {
        const char* What;
        AtspiTextSpan Span;
        int Start;
        int End;
    };
    // When nothing lies before the first word, Before gives the empty span at 0. When nothing
    // follows the last unit, After gives the empty span at the length, 16.
    const Case cases[] = {
        {"a character", text.At(3, Unit::Character), 3, 4},
        {"past the end", text.At(16, Unit::Character), 16, 16},
        {"a word with its space", text.At(2, Unit::Word), 0, 5},
        {"the space belongs to the word before", text.At(4, Unit::Word), 0, 5},
        {"a middle word", text.At(7, Unit::Word), 5, 11},
        {"the last word", text.At(15, Unit::Word), 11, 16},
        {"the line", text.At(9, Unit::Line), 0, 16},
        {"the word before", text.Before(7, Unit::Word), 0, 5},
        {"none before the first", text.Before(2, Unit::Word), 0, 0},
        {"the word after", text.After(2, Unit::Word), 5, 11},
        {"none after the last", text.After(12, Unit::Word), 16, 16},
        {"the character before", text.Before(3, Unit::Character), 2, 3},
        {"no line after the only one", text.After(0, Unit::Line), 16, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Span.Start, c.Start) << c.What;
        EXPECT_EQ(c.Span.End, c.End) << c.What;
    }
}

// As these cases expect, an unknown boundary such as 99 falls to Line rather than failing.
TEST(AtspiText, BoundariesAndGranularities) {
    EXPECT_EQ(AtspiText::OfBoundary(0), Unit::Character);
    EXPECT_EQ(AtspiText::OfBoundary(1), Unit::Word);
    EXPECT_EQ(AtspiText::OfBoundary(2), Unit::Word);
    EXPECT_EQ(AtspiText::OfBoundary(5), Unit::Line);
    EXPECT_EQ(AtspiText::OfBoundary(99), Unit::Line);
    EXPECT_EQ(AtspiText::OfGranularity(0), Unit::Character);
    EXPECT_EQ(AtspiText::OfGranularity(1), Unit::Word);
    EXPECT_EQ(AtspiText::OfGranularity(3), Unit::Line);
}

}  // namespace
}  // namespace spanly

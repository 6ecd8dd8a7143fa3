/*
 * Tests ParseLayout on its own. [Name: Class] headers and "Property = value" lines become objects
 * that carry their line, class and properties, and each value is a list of string or number
 * tokens. Each syntax fault raises ELayoutError naming the layout and the line.
 */
#include "toolkit/layout/LayoutText.h"

#include <gtest/gtest.h>

#include "toolkit/layout/ELayoutError.h"

using namespace spanly;

TEST(LayoutText, ReadsObjectsPropertiesAndTokens) {
    // The text covers a comment line, an escaped quote and backslash, indented lines with runs of
    // blanks between tokens, a negative number, a blank line and non-ASCII strings.
    const auto objects = ParseLayout("T", R"(; the form
[Form1: TForm1]
Caption = "Sp\"an\\ly"
  BorderIcons = biSystemMenu   biMinimize
Left = -238

[ComboBox1: TComboBox]
Items = "Январь" "Февраль"
)");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Name, "Form1");
    EXPECT_EQ(objects[0].ClassName, "TForm1");
    ASSERT_EQ(objects[0].Properties.size(), 3u);
    EXPECT_EQ(objects[0].Properties[0].Value[0].Text, "Sp\"an\\ly");
    EXPECT_EQ(objects[0].Properties[1].Value.size(), 2u);
    EXPECT_EQ(objects[0].Properties[1].Line, 4);
    EXPECT_EQ(objects[0].Properties[2].Value[0].Number, -238);
    EXPECT_EQ(objects[1].Line, 7);
    EXPECT_EQ(objects[1].Properties[0].Value[1].Text, "Февраль");
}

TEST(LayoutText, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Layout T, line 0: the layout holds no object"},
        {"Left = 1", "Layout T, line 1: a property before the first [Name: Class]"},
        {"[Form1 TForm1]", "Layout T, line 1: expected [Name: Class]"},
        {"[Form1: TForm1]\nCaption = \"open",
         "Layout T, line 2: a string without its closing quote"},
        {"[Form1: TForm1]\nLeft = 99999999999999999999",
         "Layout T, line 2: a number out of range or malformed"},
        {"[Form1: TForm1]\nLeft =", "Layout T, line 2: a property without a value"},
        {"[Form1: TForm1]\nLeft 8", "Layout T, line 2: expected Property = value"},
        {"[Form1: TForm1]\nCaption = \"a\"\"b\"",
         "Layout T, line 2: values must be separated by blanks"},
        {"[1Form: TForm1]", "Layout T, line 1: expected an object name"},
        {"[Form1: TForm1]\nCaption = \"a\\x\"",
         "Layout T, line 2: a backslash in a string must come before \" or \\"},
    };
    for (const auto& c : cases) {
        try {
            ParseLayout("T", c.text);
            ADD_FAILURE() << c.text;
        } catch (const ELayoutError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

// The text form of a window's layout, read into objects and their properties:
//
//   ; a comment
//   [Form1: TForm1]             the first object is the form itself
//   Caption = "Spanly"
//   BorderIcons = biSystemMenu biMinimize
//   [ComboBox1: TComboBox]      every further object is a control on the form
//   Items = "Январь" "Февраль"
//   OnChange = ComboBox1Change
//
// A value is a row of tokens: whole numbers, names, and strings in double quotes, in which a
// backslash before a quote or a backslash stands for that character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace spanly {

struct LayoutToken {
    enum class Kind : unsigned char { Number, Name, String };
    Kind TokenKind = Kind::Name;
    std::string Text;  // the name or the string's contents
    long long Number = 0;
};

struct LayoutProperty {
    std::string Name;
    std::vector<LayoutToken> Value;
    int Line = 0;
};

struct LayoutObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<LayoutProperty> Properties;
};

// Raises ELayoutError naming the layout and the line for text it cannot read.
std::vector<LayoutObject> ParseLayout(std::string_view layoutName, std::string_view text);

}  // namespace spanly

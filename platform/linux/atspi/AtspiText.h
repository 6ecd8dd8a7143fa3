// The text queries of the AT-SPI2 Text interface on a node's UTF-8 text, in code points as the
// clients count: lengths, slices and the unit (character, word, line) around an offset. The texts
// are one line each, so a sentence, a line and a paragraph are the whole text.
#pragma once

#include <string>
#include <string_view>

namespace spanly {

struct AtspiTextSpan {
    int Start = 0;
    int End = 0;
};

class AtspiText {
  public:
    enum class Unit { Character, Word, Line };

    explicit AtspiText(std::string_view text);

    int Length() const { return static_cast<int>(codePoints_.size()); }
    // The code point at the offset; 0 outside the text.
    char32_t CodePoint(int offset) const {
        return offset >= 0 && offset < Length() ? codePoints_[static_cast<std::size_t>(offset)] : 0;
    }
    // The code points from start to end, both clamped to the text; an end of -1 is the end.
    std::string Slice(int start, int end) const;
    // The unit that holds the offset; an empty span where there is none (past the end).
    AtspiTextSpan At(int offset, Unit unit) const;
    // The unit before the one at the offset, and the one after it.
    AtspiTextSpan Before(int offset, Unit unit) const;
    AtspiTextSpan After(int offset, Unit unit) const;

    // The unit of a boundary type of GetTextAtOffset (character, word start or end, sentence
    // start or end, line start or end) or of a granularity of GetStringAtOffset (character,
    // word, sentence, line, paragraph).
    static Unit OfBoundary(unsigned boundary);
    static Unit OfGranularity(unsigned granularity);

  private:
    bool IsSpace(int offset) const;

    std::u32string codePoints_;
};

}  // namespace spanly

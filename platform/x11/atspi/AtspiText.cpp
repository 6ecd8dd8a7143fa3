#include "platform/x11/atspi/AtspiText.h"

#include <algorithm>

#include "core/Utf8.h"

namespace spanly {

AtspiText::AtspiText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Unit unit = DecodeUtf8(text, i);
        codePoints_.push_back(unit.CodePoint);
        i += unit.Length;
    }
}

std::string AtspiText::Slice(int start, int end) const {
    if (end < 0 || end > Length()) end = Length();
    start = std::clamp(start, 0, end);
    std::string out;
    for (int i = start; i < end; ++i) {
        const char32_t c = codePoints_[static_cast<std::size_t>(i)];
        if (c < 0x110000 && (c < 0xD800 || c > 0xDFFF)) AppendUtf8(out, c);
    }
    return out;
}

bool AtspiText::IsSpace(int offset) const {
    const char32_t c = codePoints_[static_cast<std::size_t>(offset)];
    return c == U' ' || c == U'\t' || c == U'\n' || c == 0xA0;
}

AtspiTextSpan AtspiText::At(int offset, Unit unit) const {
    if (offset < 0 || offset >= Length()) return {offset, offset};
    switch (unit) {
        case Unit::Character:
            return {offset, offset + 1};
        case Unit::Word: {
            // A word with the spaces that follow it, as the clients' word-start boundary has it.
            int start = offset;
            while (start > 0 && IsSpace(start)) --start;
            while (start > 0 && !IsSpace(start - 1)) --start;
            int end = start;
            while (end < Length() && !IsSpace(end)) ++end;
            while (end < Length() && IsSpace(end)) ++end;
            return {start, end};
        }
        case Unit::Line:
            break;
    }
    return {0, Length()};
}

AtspiTextSpan AtspiText::Before(int offset, Unit unit) const {
    const AtspiTextSpan here = At(std::min(offset, Length() - 1), unit);
    if (here.Start <= 0) return {0, 0};
    return At(here.Start - 1, unit);
}

AtspiTextSpan AtspiText::After(int offset, Unit unit) const {
    const AtspiTextSpan here = At(offset, unit);
    if (here.End >= Length() || here.End <= offset) return {Length(), Length()};
    return At(here.End, unit);
}

AtspiText::Unit AtspiText::OfBoundary(unsigned boundary) {
    if (boundary == 0) return Unit::Character;
    if (boundary <= 2) return Unit::Word;
    return Unit::Line;
}

AtspiText::Unit AtspiText::OfGranularity(unsigned granularity) {
    if (granularity == 0) return Unit::Character;
    if (granularity == 1) return Unit::Word;
    return Unit::Line;
}

}  // namespace spanly

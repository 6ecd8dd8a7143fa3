/*
 * Decodes a node's UTF-8 text into code points, so that offsets count the way the clients count,
 * and answers the org.a11y.atspi.Text calls from that. Each handler builds a fresh AtspiText from
 * the node's text, reads the call's arguments and appends its answer to the reply. The unit
 * queries all go through AppendUnit, which pairs a mapping of the call's kind number (OfBoundary
 * or OfGranularity) with a place (At, Before or After). Extents and hit tests use the node's
 * character boxes, moved into the call's coordinate type through AtspiTree::BoundsIn. Caret,
 * selection and scroll changes answer through AtspiInterface::No, and the attributes are empty.
 */
#include "platform/linux/atspi/AtspiText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/Utf8.h"
#include "platform/linux/atspi/AtspiInterface.h"
#include "platform/linux/atspi/AtspiTree.h"
#include "platform/linux/atspi/SdBusLibrary.h"

namespace spanly {

// Each step takes the code point that starts at byte i and moves on by its byte length, so an
// offset anywhere in this class is a code point index, never a byte index.
AtspiText::AtspiText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Unit unit = DecodeUtf8(text, i);
        codePoints_.push_back(unit.CodePoint);
        i += unit.Length;
    }
}

// A negative or too large end becomes Length(), and start is clamped into [0, end]. With a Length
// of 5, Slice(3, -1) covers 3..5, and Slice(7, 2) clamps start to 2 and gives an empty string.
std::string AtspiText::Slice(int start, int end) const {
    if (end < 0 || end > Length()) end = Length();
    start = std::clamp(start, 0, end);
    std::string out;
    for (int i = start; i < end; ++i) {
        const char32_t c = codePoints_[static_cast<std::size_t>(i)];
        // Surrogates and values past 0x10FFFF are dropped from the output but still count as
        // offsets, so the bytes can be fewer than the span claims.
        if (c < 0x110000 && (c < 0xD800 || c > 0xDFFF)) AppendUtf8(out, c);
    }
    return out;
}

// There is no bounds check here: every caller in At passes an index already known to lie in [0,
// Length()). U+00A0 is the no-break space.
bool AtspiText::IsSpace(int offset) const {
    const char32_t c = codePoints_[static_cast<std::size_t>(offset)];
    return c == U' ' || c == U'\t' || c == U'\n' || c == 0xA0;
}

AtspiTextSpan AtspiText::At(int offset, Unit unit) const {
    // Out of range gives an empty span at the offset itself: Length() gives {Length, Length}, and
    // -3 gives {-3, -3}.
    if (offset < 0 || offset >= Length()) return {offset, offset};
    switch (unit) {
        case Unit::Character:
            return {offset, offset + 1};
        // For "ab  cd", offset 3 walks back over both spaces and then over "ab" to 0, and forward
        // to 4, giving {0, 4}. Offset 4 gives {4, 6}. Leading spaces, as in "  ab" at offset 0 or
        // 1, form their own span {0, 2}.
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
        // Only Line reaches the whole-text answer below, since the texts are single lines.
        case Unit::Line:
            break;
    }
    return {0, Length()};
}

AtspiTextSpan AtspiText::Before(int offset, Unit unit) const {
    // Clamping to the last index makes an offset past the end look back from the last unit. For
    // "ab cd" and a word at offset 4, the current unit is {3, 5}, and At(2) gives the previous
    // one, {0, 3}. An empty text or a negative offset yields {0, 0}.
    const AtspiTextSpan here = At(std::min(offset, Length() - 1), unit);
    if (here.Start <= 0) return {0, 0};
    return At(here.Start - 1, unit);
}

AtspiTextSpan AtspiText::After(int offset, Unit unit) const {
    const AtspiTextSpan here = At(offset, unit);
    // Both a unit that reaches the end and an empty span (offset out of range, where End <=
    // offset) mean there is nothing after it. For "ab cd", offset 0 gives {0, 3}, then At(3) gives
    // {3, 5}.
    if (here.End >= Length() || here.End <= offset) return {Length(), Length()};
    return At(here.End, unit);
}

// 0 is a character, 1 and 2 (word start and word end) both give the same word-with-trailing-spaces
// span, and every higher value is the whole line.
AtspiText::Unit AtspiText::OfBoundary(unsigned boundary) {
    if (boundary == 0) return Unit::Character;
    if (boundary <= 2) return Unit::Word;
    return Unit::Line;
}

// Only 0 and 1 are told apart; sentence, line, paragraph and any unknown value all become the
// whole text.
AtspiText::Unit AtspiText::OfGranularity(unsigned granularity) {
    if (granularity == 0) return Unit::Character;
    if (granularity == 1) return Unit::Word;
    return Unit::Line;
}

// --- org.a11y.atspi.Text, of the nodes with a text of their own ---

namespace {

// A day cell has no text of its own for the clients: they read a cell's text before its name,
// and its name is the full date where its text is the day's number only.
bool HasText(const AccessibleNode& node) {
    switch (node.Role()) {
        case AccessibleRole::Label:
        case AccessibleRole::SpinButton:
        case AccessibleRole::ColumnHeader:
        case AccessibleRole::ListItem:
        case AccessibleRole::ComboBox:
            return true;
        default:
            return false;
    }
}

// FindObject passes null for the application's root object, so the application never has Text.
bool Has(const AccessibleNode* node) { return node != nullptr && HasText(*node); }

// The string of the reply's text: a slice of the node's text with its span.
int AppendSpan(sd_bus_message* reply, const AtspiText& text, AtspiTextSpan span) {
    // The span's Start and End are sent as they are, not clamped the way the slice is.
    return Sd().sd_bus_message_append(reply, "sii", text.Slice(span.Start, span.End).c_str(),
                                      span.Start, span.End);
}

int GetText(AtspiCall& call) {
    const AtspiText text(call.Node->Text());
    int offset = 0;
    int end = 0;
    // The read's result is not checked. If it fails, both values stay 0 and the reply is an empty
    // string; an end of -1 reads to the end of the text.
    Sd().sd_bus_message_read(call.Message, "ii", &offset, &end);
    return Sd().sd_bus_message_append(call.Reply, "s", text.Slice(offset, end).c_str());
}

// The unit around the call's offset, of the kind that the call names, as the unit of a boundary
// type or of a granularity, with its place: the unit at the offset, before it or after it.
int AppendUnit(AtspiCall& call, AtspiText::Unit (*unitOf)(unsigned),
               AtspiTextSpan (AtspiText::*place)(int, AtspiText::Unit) const) {
    // For GetTextAtOffset with kind 1, OfBoundary(1) is Word and the place is At, so the reply is
    // the word around the offset with its span.
    const AtspiText text(call.Node->Text());
    int offset = 0;
    std::uint32_t kind = 0;
    Sd().sd_bus_message_read(call.Message, "iu", &offset, &kind);
    return AppendSpan(call.Reply, text, (text.*place)(offset, unitOf(kind)));
}

int GetTextAtOffset(AtspiCall& call) {
    return AppendUnit(call, &AtspiText::OfBoundary, &AtspiText::At);
}

int GetTextBeforeOffset(AtspiCall& call) {
    return AppendUnit(call, &AtspiText::OfBoundary, &AtspiText::Before);
}

int GetTextAfterOffset(AtspiCall& call) {
    return AppendUnit(call, &AtspiText::OfBoundary, &AtspiText::After);
}

int GetStringAtOffset(AtspiCall& call) {
    return AppendUnit(call, &AtspiText::OfGranularity, &AtspiText::At);
}

int GetCharacterAtOffset(AtspiCall& call) {
    const AtspiText text(call.Node->Text());
    // CodePoint answers 0 outside the text, so an out-of-range offset gets 0 rather than an error.
    const int code = static_cast<int>(text.CodePoint(AtspiInterface::IntArgument(call)));
    return Sd().sd_bus_message_append(call.Reply, "i", code);
}

// The box of the characters from offset to end in a coordinate type (at most 2): the
// characters' own boxes where the owner gives them, else the node's.
int AppendExtents(AtspiCall& call, int offset, int end, std::uint32_t kind) {
    const AccessibleNode& n = *call.Node;
    // Kinds 0, 1 and 2 are screen, window and parent; anything else is refused before any bounds
    // are read.
    if (kind > 2) return -EINVAL;
    const std::vector<Rect>& boxes = n.CharacterBounds();
    Rect area;
    // A range with no boxes (none given, a start past them, or end <= offset) leaves area as the
    // default Rect, and the node's own box is used below.
    for (int i = std::max(offset, 0); i < end && i < static_cast<int>(boxes.size()); ++i) {
        area = area.Union(boxes[static_cast<std::size_t>(i)]);
    }
    const Rect own = call.Tree.BoundsIn(n, kind);
    if (area.IsEmpty()) {
        area = own;
    } else {
        // The boxes share Bounds()'s space, which BoundsIn treats as window coordinates. If
        // Bounds().Left is 10 and own.Left on screen is 310, every box moves 300 to the right.
        area = area.Offset(own.Left - n.Bounds().Left, own.Top - n.Bounds().Top);
    }
    return Sd().sd_bus_message_append(call.Reply, "iiii", area.Left, area.Top, area.Width(),
                                      area.Height());
}

int GetCharacterExtents(AtspiCall& call) {
    int offset = 0;
    std::uint32_t kind = 0;
    Sd().sd_bus_message_read(call.Message, "iu", &offset, &kind);
    return AppendExtents(call, offset, offset + 1, kind);
}

int GetRangeExtents(AtspiCall& call) {
    int offset = 0;
    int end = 0;
    std::uint32_t kind = 0;
    Sd().sd_bus_message_read(call.Message, "iiu", &offset, &end, &kind);
    return AppendExtents(call, offset, end, kind);
}

int GetOffsetAtPoint(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    int x = 0;
    int y = 0;
    std::uint32_t kind = 0;
    Sd().sd_bus_message_read(call.Message, "iiu", &x, &y, &kind);
    // The point is taken in the call's coordinate type, so each box is moved the same way as in
    // AppendExtents before the test.
    if (kind > 2) return -EINVAL;
    const Rect own = call.Tree.BoundsIn(n, kind);
    const std::vector<Rect>& boxes = n.CharacterBounds();
    int found = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Rect box = boxes[i].Offset(own.Left - n.Bounds().Left, own.Top - n.Bounds().Top);
        // The loop does not stop at a hit, so among overlapping boxes the last index wins; -1
        // means no box holds the point.
        if (box.Contains({x, y})) found = static_cast<int>(i);
    }
    return Sd().sd_bus_message_append(call.Reply, "i", found);
}

int GetNSelections(AtspiCall& call) {
    const auto& sel = call.Node->TextSelection();
    // A selection with End <= Start counts as none, so the answer is only ever 0 or 1.
    return Sd().sd_bus_message_append(call.Reply, "i", sel && sel->End > sel->Start ? 1 : 0);
}

int GetSelection(AtspiCall& call) {
    const int index = AtspiInterface::IntArgument(call);
    const auto& sel = call.Node->TextSelection();
    // Only index 0 exists. Any other index, or no non-empty selection, answers {0, 0}.
    if (index != 0 || !sel || sel->End <= sel->Start) {
        return Sd().sd_bus_message_append(call.Reply, "ii", 0, 0);
    }
    return Sd().sd_bus_message_append(call.Reply, "ii", sel->Start, sel->End);
}

// The text has no attributes: one run of none over the whole text.
int GetAttributeRun(AtspiCall& call) {
    // This serves both GetAttributes and GetAttributeRun, and the latter's boolean is never read.
    // For the text "12" the reply is an empty map, 0 and 2.
    return Sd().sd_bus_message_append(call.Reply, "a{ss}ii", 0, 0,
                                      AtspiText(call.Node->Text()).Length());
}

int GetDefaultAttributes(AtspiCall& call) {
    // Also serves GetDefaultAttributeSet.
    return Sd().sd_bus_message_append(call.Reply, "a{ss}", 0);
}

// Every attribute name answers the empty string.
int GetAttributeValue(AtspiCall& call) { return Sd().sd_bus_message_append(call.Reply, "s", ""); }

int CharacterCount(AtspiCall& call) {
    // The count is in code points, so a two-byte "é" counts as 1.
    return Sd().sd_bus_message_append(call.Reply, "i", AtspiText(call.Node->Text()).Length());
}

int CaretOffset(AtspiCall& call) {
    // A node with no caret answers -1.
    return Sd().sd_bus_message_append(call.Reply, "i", call.Node->CaretOffset().value_or(-1));
}

// The caret and the selection follow the user's keys only, and nothing of the window scrolls.
constexpr sd_bus_vtable kTable[] = {
    kAtspiTableStart,
    SD_BUS_METHOD("GetText", "ii", "s", AtspiMethod<GetText>, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", AtspiMethod<GetTextAtOffset>, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", AtspiMethod<GetTextBeforeOffset>, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", AtspiMethod<GetTextAfterOffset>, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", AtspiMethod<GetStringAtOffset>, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", AtspiMethod<GetCharacterAtOffset>, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", AtspiMethod<GetCharacterExtents>, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", AtspiMethod<GetRangeExtents>, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", AtspiMethod<GetOffsetAtPoint>, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", AtspiMethod<GetNSelections>, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", AtspiMethod<GetSelection>, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", AtspiMethod<GetAttributeRun>, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", AtspiMethod<GetAttributeRun>, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", AtspiMethod<GetDefaultAttributes>, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", AtspiMethod<GetDefaultAttributes>, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", AtspiMethod<GetAttributeValue>, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_METHOD("ScrollSubstringTo", "iiu", "b", AtspiMethod<AtspiInterface::No>, 0),
    SD_BUS_PROPERTY("CharacterCount", "i", AtspiGet<CharacterCount>, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", AtspiGet<CaretOffset>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace

const AtspiInterface kAtspiText = {.Name = "org.a11y.atspi.Text", .Has = Has, .Table = kTable};

}  // namespace spanly

/*
 * Decodes a node's UTF-8 text into code points, so that the clients' offsets count characters
 * rather than bytes, and answers org.a11y.atspi.Text from it. At gives a character, word or
 * whole-text span around an offset, and Before and After step from that span to the neighbouring
 * one. Call decodes the node's text afresh on each call, reads the arguments, and appends a slice
 * with its span. Extents and hit tests shift the node's per-character boxes into the requested
 * coordinates. Caret and selection changes are answered false, and attribute calls answer an empty
 * set.
 */
#include "platform/x11/atspi/AtspiText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/Utf8.h"
#include "platform/x11/atspi/AtspiInterface.h"
#include "platform/x11/atspi/AtspiTree.h"
#include "platform/x11/atspi/SdBusLibrary.h"

namespace spanly {

// Each decoded unit becomes one entry, so a client's offset i is index i here; "né" (three bytes)
// gives two code points.
AtspiText::AtspiText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Unit unit = DecodeUtf8(text, i);
        codePoints_.push_back(unit.CodePoint);
        i += unit.Length;
    }
}

std::string AtspiText::Slice(int start, int end) const {
    // An end below zero or past the text means the text's end, so Slice(2, -1) on five characters
    // covers offsets 2 to 5; a start past the end is clamped to it and gives an empty string.
    if (end < 0 || end > Length()) end = Length();
    start = std::clamp(start, 0, end);
    std::string out;
    for (int i = start; i < end; ++i) {
        const char32_t c = codePoints_[static_cast<std::size_t>(i)];
        // Surrogates and values above U+10FFFF have no UTF-8 form and are left out of the string,
        // though the offsets still count them.
        if (c < 0x110000 && (c < 0xD800 || c > 0xDFFF)) AppendUtf8(out, c);
    }
    return out;
}

// The offset must lie in [0, Length()), since it indexes without a check; a no-break space (0xA0)
// counts as space.
bool AtspiText::IsSpace(int offset) const {
    const char32_t c = codePoints_[static_cast<std::size_t>(offset)];
    return c == U' ' || c == U'\t' || c == U'\n' || c == 0xA0;
}

AtspiTextSpan AtspiText::At(int offset, Unit unit) const {
    // An offset outside the text gives an empty span at that offset, which After detects by End <=
    // offset.
    if (offset < 0 || offset >= Length()) return {offset, offset};
    switch (unit) {
        case Unit::Character:
            return {offset, offset + 1};
        // On "ab  cd", offset 3 (a space) backs up to 1 and then to 0, and the end runs over "ab"
        // and both spaces, giving {0, 4}. Offset 4 gives {4, 6}, so spaces belong to the word
        // before them.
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
        // Lines are not split: the Line unit answers the whole text as one span.
        case Unit::Line:
            break;
    }
    return {0, Length()};
}

AtspiTextSpan AtspiText::Before(int offset, Unit unit) const {
    // The offset is clamped to the last character, so an offset at the end of the text finds the
    // last unit. On "ab  cd", Before(5, Word) finds {4, 6} and then At(3), which is {0, 4}. An
    // empty text gives At(-1), which is {-1, -1}, and so {0, 0}.
    const AtspiTextSpan here = At(std::min(offset, Length() - 1), unit);
    if (here.Start <= 0) return {0, 0};
    return At(here.Start - 1, unit);
}

AtspiTextSpan AtspiText::After(int offset, Unit unit) const {
    const AtspiTextSpan here = At(offset, unit);
    // After(0, Word) on "ab  cd" finds {0, 4} and then At(4), which is {4, 6}. A span that reaches
    // the end, or an empty one, gives the empty span at the end.
    if (here.End >= Length() || here.End <= offset) return {Length(), Length()};
    return At(here.End, unit);
}

// Boundary 0 is a character, 1 and 2 are both answered with the word-with-following-spaces span,
// and any other kind is the whole text.
AtspiText::Unit AtspiText::OfBoundary(unsigned boundary) {
    if (boundary == 0) return Unit::Character;
    if (boundary <= 2) return Unit::Word;
    return Unit::Line;
}

// Granularity 0 is a character, 1 is a word, and every other value is the whole text.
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
            return true;
        default:
            return false;
    }
}

// A null node has no Text interface.
bool Has(const AccessibleNode* node) { return node != nullptr && HasText(*node); }

// The string of the reply's text: a slice of the node's text with its span.
int AppendSpan(sd_bus_message* reply, const AtspiText& text, AtspiTextSpan span) {
    // The reply is (s, i, i): the slice, then its start and end in code points.
    return Sd().sd_bus_message_append(reply, "sii", text.Slice(span.Start, span.End).c_str(),
                                      span.Start, span.End);
}

int Call(AtspiCall& call) {
    const AccessibleNode& n = *call.Node;
    // The text is decoded anew on each call, so offsets always follow the node's current text.
    const AtspiText text(n.Text());
    sd_bus_message* reply = call.Reply;
    const char* m = call.Member;
    int offset = 0;
    int end = 0;
    std::uint32_t kind = 0;
    if (Is(m, "GetText")) {
        const int r = Sd().sd_bus_message_read(call.Message, "ii", &offset, &end);
        return r < 0 ? r : Sd().sd_bus_message_append(reply, "s", text.Slice(offset, end).c_str());
    }
    if (Is(m, "GetTextAtOffset") || Is(m, "GetTextBeforeOffset") || Is(m, "GetTextAfterOffset") ||
        Is(m, "GetStringAtOffset")) {
        // All four read (offset, kind). GetStringAtOffset takes kind as a granularity, and the
        // others take it as a boundary type.
        const int r = Sd().sd_bus_message_read(call.Message, "iu", &offset, &kind);
        if (r < 0) return r;
        if (Is(m, "GetStringAtOffset")) {
            return AppendSpan(reply, text, text.At(offset, AtspiText::OfGranularity(kind)));
        }
        const AtspiText::Unit unit = AtspiText::OfBoundary(kind);
        const AtspiTextSpan span = Is(m, "GetTextAtOffset")       ? text.At(offset, unit)
                                   : Is(m, "GetTextBeforeOffset") ? text.Before(offset, unit)
                                                                  : text.After(offset, unit);
        return AppendSpan(reply, text, span);
    }
    if (Is(m, "GetCharacterAtOffset")) {
        const int r = Sd().sd_bus_message_read(call.Message, "i", &offset);
        if (r < 0) return r;
        const int code = static_cast<int>(text.CodePoint(offset));
        return Sd().sd_bus_message_append(reply, "i", code);
    }
    if (Is(m, "GetCharacterExtents") || Is(m, "GetRangeExtents")) {
        // GetRangeExtents carries (start, end, coordinate type) and GetCharacterExtents carries
        // (offset, coordinate type), so the end is read only for the first. A type above 2 is
        // rejected with -EINVAL.
        int r = Sd().sd_bus_message_read(call.Message, "i", &offset);
        if (r >= 0 && Is(m, "GetRangeExtents"))
            r = Sd().sd_bus_message_read(call.Message, "i", &end);
        if (r >= 0) r = Sd().sd_bus_message_read(call.Message, "u", &kind);
        if (r < 0) return r;
        if (kind > 2) return -EINVAL;
        if (Is(m, "GetCharacterExtents")) end = offset + 1;
        // The characters' own boxes where the owner gives them, else the node's.
        const std::vector<Rect>& boxes = n.CharacterBounds();
        Rect area;
        // Negative starts are raised to 0, and indexes past the last box given are skipped.
        for (int i = std::max(offset, 0); i < end && i < static_cast<int>(boxes.size()); ++i) {
            area = area.Union(boxes[static_cast<std::size_t>(i)]);
        }
        const Rect own = call.Tree.BoundsIn(n, kind);
        if (area.IsEmpty()) {
            area = own;
        } else {
            // The boxes share the window coordinates of n.Bounds(), so they are shifted by the
            // node's offset in the requested coordinates. For a node at window (10, 20) and screen
            // (110, 220), a box at (12, 20) becomes (112, 220).
            area = area.Offset(own.Left - n.Bounds().Left, own.Top - n.Bounds().Top);
        }
        return Sd().sd_bus_message_append(reply, "iiii", area.Left, area.Top, area.Width(),
                                          area.Height());
    }
    if (Is(m, "GetOffsetAtPoint")) {
        int x = 0;
        int y = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "iiu", &x, &y, &kind);
        if (r < 0) return r;
        if (kind > 2) return -EINVAL;
        const Rect own = call.Tree.BoundsIn(n, kind);
        const std::vector<Rect>& boxes = n.CharacterBounds();
        int found = -1;
        // Every box is tested, so where boxes overlap the last one holding the point wins; none
        // gives -1.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Rect box = boxes[i].Offset(own.Left - n.Bounds().Left, own.Top - n.Bounds().Top);
            if (box.Contains({x, y})) found = static_cast<int>(i);
        }
        return Sd().sd_bus_message_append(reply, "i", found);
    }
    if (Is(m, "GetNSelections")) {
        const auto& sel = n.TextSelection();
        // At most one selection exists, and it counts only when it is non-empty.
        return Sd().sd_bus_message_append(reply, "i", sel && sel->End > sel->Start ? 1 : 0);
    }
    if (Is(m, "GetSelection")) {
        int index = 0;
        const int r = Sd().sd_bus_message_read(call.Message, "i", &index);
        if (r < 0) return r;
        const auto& sel = n.TextSelection();
        // Index 0 is the only selection; any other index, or no non-empty selection, gives (0, 0).
        if (index != 0 || !sel || sel->End <= sel->Start) {
            return Sd().sd_bus_message_append(reply, "ii", 0, 0);
        }
        return Sd().sd_bus_message_append(reply, "ii", sel->Start, sel->End);
    }
    if (Is(m, "GetAttributes") || Is(m, "GetAttributeRun")) {
        // The offset and the include-defaults flag are read only to consume the arguments. The
        // answer is an empty attribute set that runs over the whole text.
        int r = Sd().sd_bus_message_read(call.Message, "i", &offset);
        if (r < 0) return r;
        if (Is(m, "GetAttributeRun")) {
            int includeDefaults = 0;
            if ((r = Sd().sd_bus_message_read(call.Message, "b", &includeDefaults)) < 0) return r;
        }
        return Sd().sd_bus_message_append(reply, "a{ss}ii", 0, 0, text.Length());
    }
    if (Is(m, "GetDefaultAttributes") || Is(m, "GetDefaultAttributeSet")) {
        return Sd().sd_bus_message_append(reply, "a{ss}", 0);
    }
    if (Is(m, "GetAttributeValue")) {
        const char* name = nullptr;
        const int r = Sd().sd_bus_message_read(call.Message, "is", &offset, &name);
        return r < 0 ? r : Sd().sd_bus_message_append(reply, "s", "");
    }
    if (Is(m, "SetCaretOffset") || Is(m, "AddSelection") || Is(m, "RemoveSelection") ||
        Is(m, "SetSelection") || Is(m, "ScrollSubstringTo")) {
        // The caret and the selection follow the user's keys only.
        return Sd().sd_bus_message_append(reply, "b", false);
    }
    // HandleCall answers -ENOENT as an unknown method.
    return -ENOENT;
}

constexpr const char* kProperties[] = {"CharacterCount", "CaretOffset"};

int Get(AtspiCall& call, const char* name) {
    const AccessibleNode* node = call.Node;
    sd_bus_message* reply = call.Reply;
    if (Is(name, "CharacterCount")) {
        // Counted in code points, like every offset here.
        return Sd().sd_bus_message_append(reply, "v", "i", AtspiText(node->Text()).Length());
    }
    if (Is(name, "CaretOffset")) {
        // -1 when the node has no caret.
        return Sd().sd_bus_message_append(reply, "v", "i", node->CaretOffset().value_or(-1));
    }
    return -ENOENT;
}

}  // namespace

const AtspiInterface kAtspiText = {
    .Name = "org.a11y.atspi.Text", .Has = Has, .Call = Call, .Properties = kProperties, .Get = Get};

}  // namespace spanly

/*
 * Holds one line of UTF-8 text as byte offsets: a caret, an anchor (the selection lies between the
 * two) and a horizontal scroll. Edits go through ReplaceSelection, which scrolls, repaints and
 * calls Changed, and that in turn describes the text and raises OnChange. Caret movements go
 * through MoveCaret, which describes only the caret. Painting and hit testing measure prefixes of
 * the text in the font, starting from TextOrigin, which subtracts the scroll. The accessible node
 * receives the character boxes, the text, and the caret and selection counted in characters.
 */
#include "toolkit/controls/TCustomEdit.h"

#include "core/Utf8.h"
#include "platform/CanvasSave.h"
#include "toolkit/Services.h"
#include "toolkit/TextColors.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace spanly {
namespace {

// The frame is the two-pixel sunken edge; the text keeps one more pixel off the area's sides,
// so that the caret before the first character stays clear of the frame.
constexpr int kFrame = 2;
constexpr int kTextMargin = 1;

// Lets text be measured outside Paint, for hit testing and scrolling.
Canvas& MeasuringCanvas() { return Drawing().MeasuringCanvas(); }

}  // namespace

TCustomEdit::TCustomEdit(TComponent* owner, AccessibleRole role) : TControl(owner, role) {
    SetColor(clWindow);
    Accessible().SetState(AccessibleState::SingleLine, true);
    DescribeEditing();
}

void TCustomEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    DescribeEditing();
}

void TCustomEdit::DescribeEditing() {
    Accessible().SetState(AccessibleState::Editable, !readOnly_);
    Accessible().SetState(AccessibleState::ReadOnly, readOnly_);
}

void TCustomEdit::DescribeText() {
    DescribeCharacters();
    Accessible().SetText(text_);
    DescribeCaret();
}

void TCustomEdit::DescribeCharacters() {
    Accessible().SetCharacterBounds(CharacterBoxes(text_, TextOrigin()));
}

void TCustomEdit::DescribeCaret() {
    // Without the focus, both the caret and the selection are withdrawn from the node.
    if (!Focused()) return Accessible().SetCaret(std::nullopt, std::nullopt);
    const std::string_view text(text_);
    // Byte offsets become character counts. Example: in "é1", where é takes two bytes, a caret at
    // byte 2 is character 1.
    const int start = Utf8Length(text.substr(0, SelStart()));
    const int end = start + Utf8Length(text.substr(SelStart(), SelLength()));
    Accessible().SetCaret(Utf8Length(text.substr(0, caret_)), AccessibleTextRange{start, end});
}

void TCustomEdit::SetText(std::string text) {
    // The same text changes nothing and raises no OnChange. A new text puts the caret, anchor and
    // scroll back at the start.
    if (text == text_) return;
    text_ = std::move(text);
    anchor_ = caret_ = 0;
    scroll_ = 0;
    Invalidate();
    Changed();
}

std::size_t TCustomEdit::SelStart() const { return std::min(anchor_, caret_); }

std::size_t TCustomEdit::SelLength() const {
    // The anchor may lie after the caret. Example: anchor 5 and caret 2 give a start of 2 and a
    // length of 3.
    return std::max(anchor_, caret_) - std::min(anchor_, caret_);
}

std::string TCustomEdit::SelText() const { return text_.substr(SelStart(), SelLength()); }

void TCustomEdit::SelectAll() {
    anchor_ = 0;
    // Putting the caret at the end scrolls the end of the text into view.
    caret_ = text_.size();
    ScrollToCaret();
    Invalidate();
    DescribeCaret();
}

void TCustomEdit::CopyToClipboard() {
    if (SelLength() > 0) Desktop().SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard() {
    if (readOnly_ || SelLength() == 0) return;
    CopyToClipboard();
    ReplaceSelection({});
}

void TCustomEdit::PasteFromClipboard() {
    if (readOnly_) return;
    std::string pasted = Desktop().ClipboardText();
    // One line holds only the clipboard's first line.
    pasted.resize(std::min(pasted.size(), pasted.find_first_of("\r\n")));
    if (!pasted.empty()) ReplaceSelection(pasted);
}

void TCustomEdit::ReplaceSelection(std::string_view replacement) {
    const std::size_t start = SelStart();
    const std::size_t length = SelLength();
    if (length == 0 && replacement.empty()) return;
    text_.replace(start, length, replacement);
    // The selection collapses to just after the inserted text.
    anchor_ = caret_ = start + replacement.size();
    ScrollToCaret();
    Invalidate();
    Changed();
}

void TCustomEdit::MoveCaret(std::size_t to, bool extend) {
    // Returns early when the caret is already there and there is no selection to collapse. With
    // `extend`, the anchor stays put and the selection grows.
    if (to == caret_ && (extend || anchor_ == caret_)) return;
    caret_ = to;
    if (!extend) anchor_ = to;
    ScrollToCaret();
    Invalidate();
    DescribeCaret();
}

void TCustomEdit::Changed() {
    DescribeText();
    if (OnChange) OnChange(this);
}

Rect TCustomEdit::TextArea() const { return ClientRect().Inflate(-kFrame, -kFrame); }

Point TCustomEdit::TextOrigin() const {
    const Rect area = TextArea();
    return {area.Left + kTextMargin - scroll_, area.Top + kTextMargin};
}

int TCustomEdit::OffsetX(std::size_t offset) const {
    return TextOrigin().X + MeasuringCanvas()
                                .TextExtent(std::string_view(text_).substr(0, offset), Font().Face)
                                .Width;
}

std::size_t TCustomEdit::OffsetAt(int x) const {
    // The character boundary nearest to x.
    std::size_t best = 0;
    // Walks character boundaries while the distance to x shrinks, and stops at the first one that
    // lies farther away. The loop also ends once the next boundary no longer advances past the
    // last one taken.
    int bestDistance = std::abs(OffsetX(0) - x);
    for (std::size_t at = NextUtf8Boundary(text_, 0); at != best;
         at = NextUtf8Boundary(text_, at)) {
        const int distance = std::abs(OffsetX(at) - x);
        if (distance >= bestDistance) break;
        best = at;
        bestDistance = distance;
    }
    return best;
}

void TCustomEdit::ScrollToCaret() {
    if (!HasPlatform()) return;
    const spanly::Font& face = Font().Face;
    // One pixel is kept back for the caret line.
    const int room = std::max(0, TextArea().Width() - 2 * kTextMargin - 1);
    const int caretX =
        MeasuringCanvas().TextExtent(std::string_view(text_).substr(0, caret_), face).Width;
    const int textWidth = MeasuringCanvas().TextExtent(text_, face).Width;
    // The scroll is first limited so that no space is left past the text's end, then moved just
    // enough to show the caret. Example: room 100, text 150 wide and scroll 80 give 50; a caret at
    // 20 then sets it to 20.
    int scroll = std::min(scroll_, std::max(0, textWidth - room));
    if (caretX - scroll > room) scroll = caretX - room;
    if (caretX < scroll) scroll = caretX;
    if (scroll == scroll_) return;
    scroll_ = scroll;
    Invalidate();
    // Only a change of scroll moves the character boxes, so they are described again only then.
    DescribeCharacters();
}

bool TCustomEdit::TakeMouseEntry() { return std::exchange(mouseEntry_, false); }

void TCustomEdit::Paint(Canvas& canvas) {
    const Rect client = ClientRect();
    const TextColors colors = TextColors{Color(), Font().Color}.Readable();
    canvas.FillRect(client, colors.Ground.Resolve());
    canvas.DrawEdge(client, Edge::Sunken);
    const spanly::Font& face = Font().Face;
    const spanly::Color ink = colors.Ink.Resolve();
    const Point origin = TextOrigin();
    const CanvasSave saved(canvas);
    canvas.ClipTo(TextArea());
    canvas.DrawTextRun(origin, text_, face, ink);
    if (!Focused()) return;
    const int lineHeight = canvas.Metrics(face).Height;
    if (SelLength() > 0) {
        const Rect selection{OffsetX(SelStart()), origin.Y, OffsetX(SelStart() + SelLength()),
                             origin.Y + lineHeight};
        const CanvasSave selected(canvas);
        canvas.ClipTo(selection);
        canvas.FillRect(selection, clHighlight.Resolve());
        // The selected span is drawn a second time in highlight colours, clipped to its own
        // rectangle, over the normal text.
        canvas.DrawTextRun(origin, text_, face, clHighlightText.Resolve());
    }
    const int caretX = OffsetX(caret_);
    canvas.Line({caretX, origin.Y}, {caretX, origin.Y + lineHeight}, ink);
}

void TCustomEdit::MouseDown(MouseButton button, unsigned modifiers, Point at, int) {
    const bool entry = TakeMouseEntry();
    if (button != MouseButton::Left) {
        // A press with another button that brought the focus selects everything when AutoSelect is
        // on.
        if (entry && autoSelect_) SelectAll();
        return;
    }
    MoveCaret(OffsetAt(at.X), (modifiers & kShift) != 0);
    // Starts a drag selection, which MouseMove extends until the left button is released.
    selecting_ = true;
}

void TCustomEdit::MouseMove(unsigned, Point at) {
    if (selecting_) MoveCaret(OffsetAt(at.X), true);
}

void TCustomEdit::MouseUp(MouseButton button, unsigned, Point) {
    if (button == MouseButton::Left) selecting_ = false;
}

void TCustomEdit::KeyDown(Key key, unsigned modifiers) {
    const bool shift = (modifiers & kShift) != 0;
    const bool collapse = !shift && SelLength() > 0;
    switch (key) {
        case Key::Left:
            // With a selection and no Shift, Left and Right collapse it to its start or end
            // instead of moving the caret.
            return MoveCaret(collapse ? SelStart() : PreviousUtf8Boundary(text_, caret_), shift);
        case Key::Right:
            return MoveCaret(collapse ? SelStart() + SelLength() : NextUtf8Boundary(text_, caret_),
                             shift);
        case Key::Home:
            return MoveCaret(0, shift);
        case Key::End:
            return MoveCaret(text_.size(), shift);
        case Key::Insert:
            if (shift) return PasteFromClipboard();
            if ((modifiers & kCtrl) != 0) return CopyToClipboard();
            return;
        case Key::Delete:
            if (shift) return CutToClipboard();
            if (readOnly_) return;
            // Without a selection Delete takes the character after the caret.
            if (SelLength() == 0) caret_ = NextUtf8Boundary(text_, caret_);
            return ReplaceSelection({});
        default:
            return;
    }
}

void TCustomEdit::KeyPress(char32_t ch) {
    switch (ch) {
        case 3:  // Ctrl+C
            return CopyToClipboard();
        case 22:  // Ctrl+V
            return PasteFromClipboard();
        case 24:  // Ctrl+X
            return CutToClipboard();
        case 8:  // Backspace takes the character before the caret without a selection
            if (readOnly_) return;
            // Moving the anchor back one character makes a selection, so the caret lands where the
            // removed character began.
            if (SelLength() == 0) anchor_ = PreviousUtf8Boundary(text_, caret_);
            return ReplaceSelection({});
        default:
            // Other control characters and DEL are not inserted.
            if (ch < 32 || ch == 127 || readOnly_) return;
            return ReplaceSelection(EncodeUtf8(ch));
    }
}

void TCustomEdit::DoEnter(FocusReason reason) {
    // An entry by a press waits for the press: a click into the text only places the caret.
    mouseEntry_ = reason == FocusReason::Mouse;
    if (!mouseEntry_ && autoSelect_) SelectAll();
    DescribeCaret();
    TControl::DoEnter(reason);
}

void TCustomEdit::DoExit() {
    mouseEntry_ = false;
    selecting_ = false;
    DescribeCaret();
    TControl::DoExit();
}

void TCustomEdit::CancelMode() { selecting_ = false; }

void TCustomEdit::FontChanged() {
    TControl::FontChanged();
    // The text's width changes with the font, so the scroll is worked out again.
    ScrollToCaret();
}

void TCustomEdit::Resized() {
    ScrollToCaret();
    // The character boxes are described even when the scroll stays the same, since ScrollToCaret
    // describes them only when it changes the scroll.
    DescribeCharacters();
}

}  // namespace spanly

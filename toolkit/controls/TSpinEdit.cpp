/*
 * Implements the spin field: the text holds the number and is parsed on each read, while every
 * numeric write goes through WriteValue, which clamps, stops at 32 bits and writes plain digits.
 * The step buttons, the Up and Down keys and an assistive client's presses all step through Step.
 * Mouse input over the button part, or during a tracked step press, goes to the buttons instead of
 * the edit. A resize lays out the buttons after raising the height to the font's least.
 */
#include "toolkit/controls/TSpinEdit.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/Services.h"
#include "toolkit/controls/TSpinButton.h"
#include "toolkit/controls/TTimerSpeedButton.h"

namespace spanly {
namespace {

constexpr int kFrame = 2;  // the sunken edge around the field
constexpr int kButtonWidth = 15;
// The text stops this many pixels before the step buttons.
constexpr int kTextGap = 2;

// A whole decimal number: leading blanks, an optional sign, one digit or more and nothing
// after them; none for any other text and for a number beyond 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    if (at == text.size()) return std::nullopt;
    // Two to the 31st, the magnitude of the least 32-bit number, so "-2147483648" parses while
    // "2147483648" is refused after the loop.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (text[at] - '0');
        // Stopping once the magnitude passes the limit keeps it far from 64-bit overflow, however
        // many digits follow.
        if (magnitude > kLimit) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A step button's press is described by the button's name.
void NameStepButton(AccessibleNode& node, std::string name, const char* keys) {
    // The name is copied into the action before it is moved into the node, so these two calls must
    // stay in this order.
    node.SetActions({{"press", name, keys}});
    node.SetName(std::move(name));
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner)
    : TCustomEdit(owner, AccessibleRole::SpinButton), button_(new TSpinButton(*this)) {
    button_->OnUpClick = [this](TComponent*) { Step(+1); };
    button_->OnDownClick = [this](TComponent*) { Step(-1); };
    // Builds each step button's request handler; only the press action, index 0 as NameStepButton
    // sets it, steps the field.
    const auto pressOnRequest = [this](int direction) {
        return [this, direction](const AccessibleRequest& request) {
            if (request.Kind == AccessibleRequestKind::DoAction && request.Index == 0) {
                StepOnRequest(direction);
            }
        };
    };
    for (const auto& [button, direction] :
         {std::pair{&button_->UpButton(), +1}, std::pair{&button_->DownButton(), -1}}) {
        AccessibleNode& node = button->Accessible();
        node.OnRequest = pressOnRequest(direction);
        Accessible().AppendChild(node);
    }
    SetUpButtonName("Increase");
    SetDownButtonName("Decrease");
    DescribeEditing();
    // The text is the number's only storage, so the field starts at 0; with both bounds 0 no clamp
    // applies.
    SetText("0");
}

void TSpinEdit::SetUpButtonName(std::string name) {
    NameStepButton(button_->UpButton().Accessible(), std::move(name), "Up");
}

void TSpinEdit::SetDownButtonName(std::string name) {
    NameStepButton(button_->DownButton().Accessible(), std::move(name), "Down");
}

// A new bound leaves the text as it is and refreshes only the accessible value; a number outside
// the bounds is rewritten on the next step, set or exit.
void TSpinEdit::SetMinValue(std::int32_t value) {
    minValue_ = value;
    DescribeText();
}

void TSpinEdit::SetMaxValue(std::int32_t value) {
    maxValue_ = value;
    DescribeText();
}

void TSpinEdit::SetIncrement(std::int32_t increment) {
    increment_ = increment;
    DescribeText();
}

void TSpinEdit::SetEditorEnabled(bool enabled) {
    editorEnabled_ = enabled;
    DescribeEditing();
}

void TSpinEdit::DescribeText() {
    TCustomEdit::DescribeText();
    AccessibleNode& node = Accessible();
    // The number comes from Value, so text that is no number reports MinValue beside the raw text.
    node.SetValue(AccessibleValue{static_cast<double>(Value()), static_cast<double>(minValue_),
                                  static_cast<double>(maxValue_), static_cast<double>(increment_)},
                  Text());
}

void TSpinEdit::DescribeEditing() {
    // A field with the editor off but not read-only is neither editable nor read-only, and it
    // still steps.
    Accessible().SetState(AccessibleState::Editable, editorEnabled_ && !ReadOnly());
    Accessible().SetState(AccessibleState::ReadOnly, ReadOnly());
}

void TSpinEdit::UpdateAccessibleStates() {
    TCustomEdit::UpdateAccessibleStates();
    const AccessibleNode& field = Accessible();
    for (TTimerSpeedButton* button : {&button_->UpButton(), &button_->DownButton()}) {
        DescribePartStates(button->Accessible(), field);
    }
}

void TSpinEdit::CarryOutRequest(const AccessibleRequest& request) {
    switch (request.Kind) {
        case AccessibleRequestKind::SetValue:
            // A value the field cannot hold, as garbage from a client, changes nothing.
            if (!Accessible().Value() || !Accessible().Value()->Takes(request.Value)) return;
            if (ReadOnly()) return Desktop().Beep();
            return WriteValue(static_cast<std::int32_t>(request.Value));
        case AccessibleRequestKind::SetText:
            if (!editorEnabled_ || ReadOnly()) return Desktop().Beep();
            return SetText(request.Text);
        default:
            return TCustomEdit::CarryOutRequest(request);
    }
}

void TSpinEdit::StepOnRequest(int direction) {
    // A field that cannot take the focus ignores the press without a beep; a read-only one takes
    // the focus and then beeps.
    if (!CanFocus()) return;
    if (!Focused()) SetFocus(FocusReason::Keyboard);
    Step(direction);
}

std::int32_t TSpinEdit::Value() const { return ParseInteger(Text()).value_or(minValue_); }

void TSpinEdit::SetValue(std::int32_t value) { WriteValue(value); }

std::int64_t TSpinEdit::Clamp(std::int64_t value) const {
    // Equal bounds, as with the defaults 0 and 0, mean no bounds, so the value passes unchanged.
    if (minValue_ == maxValue_) return value;
    if (value < minValue_) return minValue_;
    if (value > maxValue_) return maxValue_;
    return value;
}

void TSpinEdit::WriteValue(std::int64_t value) {
    // After the bounds, a sum past 32 bits stops at the limit: 2147483647 plus 1 with no bounds
    // writes 2147483647 again, the same text.
    const std::int64_t number =
        std::clamp<std::int64_t>(Clamp(value), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    SetText(std::to_string(number));
}

void TSpinEdit::Step(int direction) {
    if (ReadOnly()) return Desktop().Beep();
    // The sum is taken in 64 bits so no step overflows; with bounds 0..100, text 95 and Increment
    // 10, this writes 100.
    WriteValue(std::int64_t{Value()} + direction * std::int64_t{increment_});
}

Rect TSpinEdit::ButtonRect() const {
    // Placed inside the frame: Width - 20 from the frame's inner left side, 5 pixels lower than
    // the field, so one pixel of the window colour stays between the buttons and the frame at
    // the right and at the bottom (37, 15 x 17 inside a 57 x 22 field).
    return Rect::FromBounds(kFrame + Width() - kButtonWidth - 5, kFrame, kButtonWidth,
                            Height() - 5);
}

Rect TSpinEdit::TextArea() const {
    // Left, top, right, bottom: in a 57 x 22 field the text runs from x 2 to 37, two pixels short
    // of the buttons at 39, and from y 2 to 20.
    return {kFrame, kFrame, ButtonRect().Left - kTextGap, Height() - kFrame};
}

int TSpinEdit::MinHeight() const {
    Graphics& graphics = Drawing();
    // With a 13-pixel font, a 16-pixel system font and 1-pixel borders: 13 + 3 + 4 + 2 = 22.
    const int fontHeight = graphics.MeasuringCanvas().Metrics(Font().Face).Height;
    return fontHeight + std::min(fontHeight, graphics.SystemFontHeight()) / 4 +
           4 * graphics.BorderHeight() + 2;
}

bool TSpinEdit::EnforceMinHeight() {
    if (!HasPlatform()) return false;
    const int minHeight = MinHeight();
    if (Height() >= minHeight) return false;
    SetHeight(minHeight);
    return true;
}

void TSpinEdit::Resized() {
    // A raised height comes back here and lays out the buttons then.
    if (EnforceMinHeight()) return;
    button_->SetBounds(ButtonRect());
    TCustomEdit::Resized();
}

void TSpinEdit::FontChanged() {
    TCustomEdit::FontChanged();
    EnforceMinHeight();
}

void TSpinEdit::CutToClipboard() {
    if (editorEnabled_) TCustomEdit::CutToClipboard();
}

void TSpinEdit::PasteFromClipboard() {
    if (editorEnabled_) TCustomEdit::PasteFromClipboard();
}

void TSpinEdit::Paint(Canvas& canvas) {
    TCustomEdit::Paint(canvas);
    button_->Paint(canvas);
}

void TSpinEdit::MouseDown(MouseButton button, unsigned modifiers, Point at, int clicks) {
    if (!ButtonRect().Contains(at)) return TCustomEdit::MouseDown(button, modifiers, at, clicks);
    // Entering by a step press selects all, as entering from the keyboard does.
    if (TakeMouseEntry() && AutoSelect()) SelectAll();
    button_->MouseDown(button, at);
}

void TSpinEdit::MouseMove(unsigned modifiers, Point at) {
    // While a step button tracks a press, moves and the release go to the buttons alone, even when
    // the pointer is off the button part.
    if (!button_->Tracking()) return TCustomEdit::MouseMove(modifiers, at);
    button_->MouseMove(at);
}

void TSpinEdit::MouseUp(MouseButton button, unsigned modifiers, Point at) {
    if (!button_->Tracking()) return TCustomEdit::MouseUp(button, modifiers, at);
    button_->MouseUp(button, at);
}

void TSpinEdit::KeyDown(Key key, unsigned modifiers) {
    // Up and Down step whatever the modifiers are; every other key goes to the edit.
    switch (key) {
        case Key::Up:
            return Step(+1);
        case Key::Down:
            return Step(-1);
        default:
            return TCustomEdit::KeyDown(key, modifiers);
    }
}

void TSpinEdit::KeyPress(char32_t ch) {
    // Without the editor only the control characters below the space get through (Ctrl+C
    // copies), except Backspace and Enter.
    if (!editorEnabled_ && (ch >= 32 || ch == 8 || ch == 13)) return Desktop().Beep();
    TCustomEdit::KeyPress(ch);
}

void TSpinEdit::DoExit() {
    TCustomEdit::DoExit();
    // Only an out-of-bounds number is rewritten: with bounds 1..10, "50" becomes "10", but "abc"
    // reads as 1 and stays as typed.
    const std::int64_t value = Value();
    if (Clamp(value) != value) WriteValue(value);
}

void TSpinEdit::CancelMode() {
    // The buttons end their press and stop their repeat timers before the edit cancels its own
    // mode.
    button_->CancelMode();
    TCustomEdit::CancelMode();
}

}  // namespace spanly

/*
 * Implements the label. DisplayText turns the caption into the string that is drawn and the index
 * of its accelerator character. Changes that can alter that string or its size (caption,
 * accelerator mode, font, loading) resize through AdjustBounds and redescribe the accessible text.
 * Paint draws the string at the origin and underlines the accelerator character by measuring the
 * text up to it and through it.
 */
#include "toolkit/controls/TLabel.h"

#include "core/Utf8.h"
#include "toolkit/Services.h"
#include "toolkit/TextColors.h"

namespace spanly {

TLabel::TLabel(TComponent* owner) : TControl(owner, AccessibleRole::Label) {
    SetTabStop(false);
    Accessible().SetState(AccessibleState::ReadOnly, true);
}

void TLabel::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Invalidate();
    AdjustBounds();
    DescribeText();
}

void TLabel::DescribeText() {
    std::size_t underlined;
    std::string text = DisplayText(&underlined);
    AccessibleNode& node = Accessible();
    node.SetCharacterBounds(CharacterBoxes(text, {0, 0}));
    node.SetName(text);
    node.SetText(std::move(text));
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == autoSize_) return;
    autoSize_ = autoSize;
    AdjustBounds();
}

void TLabel::SetShowAccelChar(bool show) {
    if (show == showAccelChar_) return;
    showAccelChar_ = show;
    Invalidate();
    AdjustBounds();
    DescribeText();
}

void TLabel::Loaded() {
    AdjustBounds();
    DescribeText();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
    DescribeText();
}

std::string TLabel::DisplayText(std::size_t* underlined) const {
    *underlined = std::string::npos;
    // With accelerators off, the caption is drawn as it is, each '&' included.
    if (!showAccelChar_) return caption_;
    std::string text;
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        // An '&' is dropped and the character after it kept, and only the first such character is
        // marked; a trailing '&' stays as text. "Sa&ve && Exit" gives "Save & Exit" with index 2.
        if (caption_[i] == '&' && i + 1 < caption_.size()) {
            ++i;
            if (caption_[i] != '&' && *underlined == std::string::npos) *underlined = text.size();
        }
        text += caption_[i];
    }
    return text;
}

void TLabel::AdjustBounds() {
    // Nothing is measured without AutoSize or before the platform exists; Loaded calls this again.
    if (!autoSize_ || !HasPlatform()) return;
    std::size_t underlined;
    std::string text = DisplayText(&underlined);
    if (text.empty()) text.push_back(' ');  // an empty caption is as high as a space
    const Size extent = Drawing().MeasuringCanvas().TextExtent(text, Font().Face);
    // Only the width and the height follow the text; the position stays.
    SetBounds(Left(), Top(), extent.Width, extent.Height);
}

void TLabel::Paint(Canvas& canvas) {
    const TextColors colors = TextColors{Color(), Font().Color}.Readable();
    canvas.FillRect(ClientRect(), colors.Ground.Resolve());
    std::size_t underlined;
    const std::string text = DisplayText(&underlined);
    const spanly::Color ink = colors.Ink.Resolve();
    canvas.DrawTextRun({0, 0}, text, Font().Face, ink);
    if (underlined != std::string::npos) {
        // The underline runs from the end of the text before the marked character to the end of
        // that character's UTF-8 sequence, so a multi-byte character is underlined whole.
        const std::size_t end = NextUtf8Boundary(text, underlined);
        const int from = canvas.TextExtent(text.substr(0, underlined), Font().Face).Width;
        const int to = canvas.TextExtent(text.substr(0, end), Font().Face).Width;
        // The line lies one pixel below the font's ascent from the top.
        const int y = canvas.Metrics(Font().Face).Ascent + 1;
        canvas.Line({from, y}, {to, y}, ink);
    }
}

}  // namespace spanly

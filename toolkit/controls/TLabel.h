// Text drawn straight on the form: it fills its rectangle with its colour and draws its caption
// at the top left. With AutoSize it takes the size of its text as one line. It never takes the
// focus.
#pragma once

#include <string>

#include "toolkit/TControl.h"

namespace spanly {

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // "&" underlines the next character and "&&" draws one "&".
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);

    void Loaded() override;
    void Paint(Canvas& canvas) override;
    void FontChanged() override;

  protected:
    bool AcceptsFocus() const override { return false; }

  private:
    // The caption as drawn, and where the underlined character is in it (npos for none).
    std::string DisplayText(std::size_t* underlined) const;
    void AdjustBounds();
    // The caption as drawn is the label's name and text.
    void DescribeText();

    std::string caption_;
    bool autoSize_ = true;
    bool showAccelChar_ = true;
};

}  // namespace spanly

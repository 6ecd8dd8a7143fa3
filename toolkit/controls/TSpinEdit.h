// A one-line field that holds a whole number, with up and down step buttons inside its right
// end. The text is the only storage of the number: Value reads it, writing Value clamps the
// number to MinValue..MaxValue and writes its digits. The buttons and the Up and Down keys step
// by Increment; leaving the field writes back a number that lies outside the bounds. The field
// must be owned, directly or not, by its form, whose window carries the buttons' repeat timers.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/controls/TCustomEdit.h"

namespace spanly {

class TSpinButton;

class TSpinEdit : public TCustomEdit {
  public:
    explicit TSpinEdit(TComponent* owner);

    // The text as a whole decimal number (leading blanks, an optional sign, digits, nothing
    // after); MinValue when the text is no such number or lies beyond 32 bits. Not clamped.
    std::int32_t Value() const;
    // Clamps to MinValue..MaxValue (unless they are equal) and writes the number as plain
    // digits; the same text again changes nothing and raises nothing.
    void SetValue(std::int32_t value);
    std::int32_t MinValue() const { return minValue_; }
    void SetMinValue(std::int32_t value);
    std::int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(std::int32_t value);
    std::int32_t Increment() const { return increment_; }
    void SetIncrement(std::int32_t increment);
    // Without the editor characters cannot be typed, pasted or cut; the Delete key still works.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool enabled);

    TSpinButton& Button() const { return *button_; }
    // What an assistive client calls each step button and its press; "Increase" and "Decrease"
    // unless set.
    void SetUpButtonName(std::string name);
    void SetDownButtonName(std::string name);
    // The step-button part, in the field's coordinates.
    Rect ButtonRect() const;
    // The least height the field takes for its font.
    int MinHeight() const;

    void CutToClipboard() override;
    void PasteFromClipboard() override;

    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton button, unsigned modifiers, Point at, int clicks) override;
    void MouseMove(unsigned modifiers, Point at) override;
    void MouseUp(MouseButton button, unsigned modifiers, Point at) override;
    void KeyDown(Key key, unsigned modifiers) override;
    void KeyPress(char32_t ch) override;
    void DoExit() override;
    void CancelMode() override;
    void FontChanged() override;
    void UpdateAccessibleStates() override;

  protected:
    Rect TextArea() const override;
    void Resized() override;
    // The number with its bounds and step is the node's value.
    void DescribeText() override;
    void DescribeEditing() override;
    // A client sets the number as the user's step would write it, or the text as typing would.
    void CarryOutRequest(const AccessibleRequest& request) override;

  private:
    // Writes the number after the clamp; beyond 32 bits it stops at the nearer limit.
    void WriteValue(std::int64_t value);
    std::int64_t Clamp(std::int64_t value) const;
    // One step of `direction` (+1 or -1) times Increment; only a beep when read-only.
    void Step(int direction);
    // A client presses a step button: the field takes the focus as a press gives it, then steps.
    void StepOnRequest(int direction);
    // Raises the height to MinHeight when it is lower; true when it did.
    bool EnforceMinHeight();

    TSpinButton* button_;
    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 0;
    std::int32_t increment_ = 1;
    bool editorEnabled_ = true;
};

}  // namespace spanly

// A one-line text box: the text with a caret and a selection, edited by typing, the editing keys,
// the mouse and the clipboard, drawn in a sunken frame on the window colour. The caret and the
// selection show only while the box has the focus; the caret does not blink, so an idle box
// needs no timer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/TControl.h"

namespace spanly {

class TCustomEdit : public TControl {
  public:
    TCustomEdit(TComponent* owner, AccessibleRole role);

    const std::string& Text() const { return text_; }
    // The same text again does nothing; another replaces the text, leaves the caret at the start
    // with nothing selected and raises OnChange once.
    void SetText(std::string text);

    // A read-only box keeps its text against the user's editing; code may still set it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Whether entering the box other than by a click into its text selects all of it.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }

    // The selection, in bytes of the UTF-8 text; the caret is at one of its ends.
    std::size_t SelStart() const;
    std::size_t SelLength() const;
    std::string SelText() const;
    std::size_t CaretPos() const { return caret_; }
    void SelectAll();

    void CopyToClipboard();
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();

    // Raised once for each change of the text, by code or by the user.
    TNotifyEvent OnChange;

    void Paint(Canvas& canvas) override;
    void MouseDown(MouseButton button, unsigned modifiers, Point at, int clicks) override;
    void MouseMove(unsigned modifiers, Point at) override;
    void MouseUp(MouseButton button, unsigned modifiers, Point at) override;
    void KeyDown(Key key, unsigned modifiers) override;
    void KeyPress(char32_t ch) override;
    void DoEnter(FocusReason reason) override;
    void DoExit() override;
    void CancelMode() override;
    void FontChanged() override;

  protected:
    // The part of the control the text is drawn and edited in.
    virtual Rect TextArea() const;
    void Resized() override;
    // True once when the focus came with the mouse press now being handled, which decides
    // whether the press places the caret or the entry selects all.
    bool TakeMouseEntry();
    // The text, and where it is drawn, as the node's; called after every change of the text,
    // before OnChange.
    virtual void DescribeText();
    // Whether the user may type into the box, as the node's states.
    virtual void DescribeEditing();

  private:
    // The user's edit: the selection becomes `replacement`, the caret follows it.
    void ReplaceSelection(std::string_view replacement);
    void MoveCaret(std::size_t to, bool extend);
    // Where the text's first character starts, in the control's coordinates.
    Point TextOrigin() const;
    int OffsetX(std::size_t offset) const;
    std::size_t OffsetAt(int x) const;
    // Scrolls the text sideways so that the caret stays inside the text area.
    void ScrollToCaret();
    void Changed();
    // The caret and the selection, as code points, while the box has the focus.
    void DescribeCaret();
    // Where the characters are drawn, after the text or its scroll changed.
    void DescribeCharacters();

    std::string text_;
    std::size_t anchor_ = 0;  // the fixed end of the selection
    std::size_t caret_ = 0;   // the moving end, where the caret is
    int scroll_ = 0;          // pixels of text hidden at the left
    bool readOnly_ = false;
    bool autoSelect_ = true;
    bool mouseEntry_ = false;
    bool selecting_ = false;  // the left button is down in the text
};

}  // namespace spanly

#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/widgets/Selectable.h"

namespace WendraGame {

class CanvasLabel;
struct Keystroke;

/// What may be typed. Password and Pin show dots and cannot be copied; Integer and Pin take digits; Email no spaces.
WENDRA_ENUM(InputContent, int, Standard, Password, Integer, Pin, Email);

/// Editable text with a caret, a selection and the clipboard. Positions are in UTF-16 units.
class InputField : public Selectable, public ClickHandler, public DragHandler {
public:
    /// Shows the text, cut to its rectangle; tags are not interpreted there.
    Ref<CanvasLabel> label;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    InputContent contentType = InputContent::Standard;
    /// 0 is no limit.
    int characterLimit = 0;
    /// Return then breaks the line instead of submitting.
    bool multiLine = false;
    bool readOnly = false;

    /// Raised at once by a change, also one made from code.
    Event<std::string> onValueChanged;
    /// Return was pressed; comes before `onEndEdit`.
    Event<std::string> onSubmit;
    /// The field gave up the keyboard, for whatever reason.
    Event<std::string> onEndEdit;

    static void Describe(Description<InputField>& d);

    std::string GetText() const;
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    /// Takes the keyboard, with the caret at the end; an inactive field does so when it is enabled.
    void Activate();
    void Deactivate();
    bool IsFocused() const { return focused; }

    int CaretPosition() const { return caret; }
    void SetCaretPosition(int position) { MoveCaret(position, false); }
    void MoveTextEnd() { MoveCaret(Length(), false); }
    void SelectAll();
    std::string SelectedText() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override { Deactivate(); }
    bool OnKeys() override;
    void OnSubmit() override { Activate(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    int Length() const { return static_cast<int>(units.size()); }
    bool IsSecret() const { return contentType == InputContent::Password || contentType == InputContent::Pin; }
    bool Accepts(char16_t unit) const;
    void Store(std::u16string value, bool notify);
    void ReplaceSelection(std::string_view typed);
    void Erase(int direction, bool word);
    void MoveCaret(int position, bool extend);
    int Neighbour(int direction, bool word) const;
    void Submit();
    void ApplyShortcut(const Keystroke& stroke);
    void ApplyKey(const Keystroke& stroke);
    void MoveSideways(int direction, const Keystroke& stroke);
    void MoveVertically(int direction, bool extend);

    void ShowText();
    void ShowCaret();
    Rect CaretBox() const;
    int PositionAt(Vec2 textPoint) const;
    int PositionUnder(const PointerEvent& event) const;

    std::u16string units;
    int caret = 0;
    /// The other end of the selection.
    int anchor = 0;
    bool focused = false;
    bool activateWhenEnabled = false;
    double caretMovedAt = 0;
};

}

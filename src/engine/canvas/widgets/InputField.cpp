/*
 * Edits text from key presses, pointer events and calls from code, and draws its caret and
 * selection through the label. Typing, erasing, cutting and pasting meet in ReplaceSelection,
 * which filters and limits the input and passes the whole new text to Store, where SetText arrives
 * too. The span between `caret` and `anchor` is the selection, empty when they are equal. Activate
 * takes the keyboard; Deactivate and Submit let it go. Each late update rewrites the label before
 * the marks, because the caret is measured on the label's layout.
 */
#include "engine/canvas/widgets/InputField.h"

#include "engine/base/Palette.h"
#include "engine/base/Text.h"
#include "engine/input/Input.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"

#include <unicode/utf16.h>

namespace WendraGame {
namespace {

constexpr char16_t SECRET_DOT = u'\u2022';
constexpr float CARET_WIDTH = 2;
constexpr double BLINK_SECONDS = 0.55;
constexpr Color SELECTION_COLOR = Palette::SEA.WithAlpha(0.3f);

/// At most that many units, without splitting a surrogate pair.
void Shorten(std::u16string& units, size_t length) {
    // If the first unit cut off is a trailing surrogate, its lead goes too: "ab" and an emoji make
    // 4 units, and a limit of 3 leaves 2.
    if (units.size() > length) units.resize(length > 0 && U16_IS_TRAIL(units[length]) ? length - 1 : length);
}

}

WENDRA_COMPONENT(InputField);

void InputField::Describe(Description<InputField>& d) {
    d.Base<Selectable>();
    d.Field("label", &InputField::label);
    d.Field("placeholder", &InputField::placeholder);
    d.Field("contentType", &InputField::contentType);
    d.Field("characterLimit", &InputField::characterLimit);
    d.Field("multiLine", &InputField::multiLine);
    d.Field("readOnly", &InputField::readOnly);
    // Writing the property fills `units` alone, without limit or event; ShowText brings it to the
    // label in OnEnable or the next late update.
    d.Property("text", &InputField::GetText,
               [](InputField& field, const std::string& text) { field.units = Text::ToUtf16(text); });
    d.Field("onValueChanged", &InputField::onValueChanged);
    d.Field("onSubmit", &InputField::onSubmit);
    d.Field("onEndEdit", &InputField::onEndEdit);
    d.Operation("SetText", &InputField::SetText);
    d.Operation("Activate", &InputField::Activate);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
    // The request is used up here, so a later enabling does not take the keyboard again.
    if (std::exchange(activateWhenEnabled, false)) Activate();
}

void InputField::OnDisable() {
    // The edit ends before the base class drops the selection; a Deactivate that follows finds
    // `focused` false and raises nothing more.
    Deactivate();
    Selectable::OnDisable();
}

void InputField::OnLateUpdate() {
    Selectable::OnLateUpdate();
    if (focused && !IsInteractable()) Deactivate();
    ShowText();
    ShowCaret();
}

std::string InputField::GetText() const {
    return Text::FromUtf16(units);
}

void InputField::SetText(const std::string& value) {
    Store(Text::ToUtf16(value), true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    Store(Text::ToUtf16(value), false);
}

// The label is brought up to date and the positions are cut to the new length before the event, so
// a listener sees the finished state and may set the text again. Equal text raises nothing.
void InputField::Store(std::u16string value, bool notify) {
    if (characterLimit > 0) Shorten(value, characterLimit);
    const bool changed = value != units;
    units = std::move(value);
    caret = std::min(caret, Length());
    anchor = std::min(anchor, Length());
    ShowText();
    if (changed && notify) onValueChanged.Raise(GetText());
}

void InputField::Activate() {
    if (!IsActiveAndEnabled()) activateWhenEnabled = true;
    if (focused || !IsUsable()) return;
    // Set before Select, so that the Activate in OnSelect returns at once instead of starting
    // over.
    focused = true;
    MoveTextEnd();
    Select();
}

void InputField::Deactivate() {
    activateWhenEnabled = false;
    if (!std::exchange(focused, false)) return;
    anchor = caret;
    onEndEdit.Raise(GetText());
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    Activate();
}

void InputField::SelectAll() {
    anchor = 0;
    caret = Length();
}

std::string InputField::SelectedText() const {
    return Text::FromUtf16(units.substr(std::min(caret, anchor), std::abs(caret - anchor)));
}

void InputField::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    Activate();
    // Comes after Activate, which puts the caret at the end. With Shift the anchor stays, so a
    // first click selects from the pointer to the end of the text.
    if (focused) MoveCaret(PositionUnder(event), Input::ShiftHeld());
}

void InputField::OnPointerClick(PointerEvent& event) {
    Activate();
    if (focused && event.clickCount > 1 && !event.dragging) SelectAll();
}

void InputField::OnDrag(PointerEvent& event) {
    if (focused) MoveCaret(PositionUnder(event), true);
}

bool InputField::OnKeys() {
    if (!focused) return false;
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // A key before this one, or a listener it set off, may have ended the edit; the remaining
        // keystrokes are then dropped.
        if (!focused) break;
        if (stroke.text.empty())
            ApplyKey(stroke);
        else
            ReplaceSelection(stroke.text);
    }
    return true;
}

void InputField::ApplyKey(const Keystroke& stroke) {
    switch (stroke.key) {
    case KeyCode::Backspace: return Erase(-1, stroke.control);
    case KeyCode::Delete: return Erase(1, stroke.control);
    case KeyCode::LeftArrow: return MoveSideways(-1, stroke);
    case KeyCode::RightArrow: return MoveSideways(1, stroke);
    case KeyCode::UpArrow: return MoveVertically(1, stroke.shift);
    case KeyCode::DownArrow: return MoveVertically(-1, stroke.shift);
    case KeyCode::Home: return MoveCaret(0, stroke.shift);
    case KeyCode::End: return MoveCaret(Length(), stroke.shift);
    case KeyCode::Escape: return Deactivate();
    case KeyCode::Return:
    case KeyCode::KeypadEnter: return multiLine ? ReplaceSelection("\n") : Submit();
    default:
        if (stroke.control) ApplyShortcut(stroke);
    }
}

void InputField::ApplyShortcut(const Keystroke& stroke) {
    const bool copies = stroke.key == KeyCode::C || stroke.key == KeyCode::X;
    if (stroke.key == KeyCode::A) SelectAll();
    if (stroke.key == KeyCode::V) ReplaceSelection(Input::ClipboardText());
    // An empty selection leaves the clipboard as it was. In a read-only field X only copies, since
    // ReplaceSelection refuses the removal.
    if (!copies || IsSecret() || caret == anchor) return;
    Input::SetClipboardText(SelectedText());
    if (stroke.key == KeyCode::X) ReplaceSelection("");
}

/// The field lets go before the events, so that a listener may hand it the keyboard again.
void InputField::Submit() {
    // Taken once, so both events carry the submitted text even if an `onSubmit` listener clears
    // the field.
    const std::string text = GetText();
    focused = false;
    anchor = caret;
    onSubmit.Raise(text);
    onEndEdit.Raise(text);
}

bool InputField::Accepts(char16_t unit) const {
    // Control characters go first, so a pasted tab or carriage return is dropped for every content
    // type, and a line break passes in any multi-line field.
    if (unit < u' ' || unit == 0x7F) return unit == u'\n' && multiLine;
    if (contentType == InputContent::Integer || contentType == InputContent::Pin) return unit >= u'0' && unit <= u'9';
    return contentType != InputContent::Email || unit != u' ';
}

void InputField::ReplaceSelection(std::string_view typed) {
    if (readOnly) return;
    std::u16string inserted = Text::ToUtf16(typed);
    std::erase_if(inserted, [this](char16_t unit) { return !Accepts(unit); });
    const int start = std::min(caret, anchor);
    const int removed = std::abs(caret - anchor);
    // The selection's units count as free: with a limit of 5, 5 units present and 2 selected, 2
    // may come in. The floor of 0 keeps a negative number from becoming a huge size_t.
    if (characterLimit > 0) Shorten(inserted, std::max(characterLimit - Length() + removed, 0));
    // Input of which nothing is left must not delete the selection; an empty `typed` is a real
    // deletion and goes on.
    if (inserted.empty() && !typed.empty()) return;
    caret = anchor = start + static_cast<int>(inserted.size());
    caretMovedAt = Time::realTime;
    // Works on a copy, because Store compares the new text with the old `units` to decide on the
    // event.
    Store(std::u16string(units).replace(start, removed, inserted), true);
}

void InputField::Erase(int direction, bool word) {
    if (readOnly) return;
    // Without a selection, the character or word beside the caret is selected first. At either end
    // of the text that span is empty and nothing changes.
    if (caret == anchor) anchor = Neighbour(direction, word);
    ReplaceSelection("");
}

void InputField::MoveCaret(int position, bool extend) {
    caret = Math::Clamp(position, 0, Length());
    // Never between the halves of a surrogate pair. At the very end this reads the string's
    // terminating zero, which is allowed.
    if (caret > 0 && U16_IS_TRAIL(units[caret])) --caret;
    if (!extend) anchor = caret;
    caretMovedAt = Time::realTime;
}

/// The position one character or one word from the caret.
int InputField::Neighbour(int direction, bool word) const {
    int position = caret;
    // A word step stops just after a space: in "ab cd" it goes from 5 back to 3, and from 0 on to
    // 3. Secret text is crossed whole, so that the caret does not betray where its spaces are.
    do {
        position += direction;
    } while (position > 0 && position < Length() &&
             (U16_IS_TRAIL(units[position]) || (word && (IsSecret() || units[position - 1] != u' '))));
    return Math::Clamp(position, 0, Length());
}

void InputField::MoveSideways(int direction, const Keystroke& stroke) {
    // Without Shift, a selection collapses to its edge on that side: with 2 to 5 selected, Left
    // goes to 2, not to a neighbour of the caret.
    if (caret != anchor && !stroke.shift)
        MoveCaret(direction < 0 ? std::min(caret, anchor) : std::max(caret, anchor), false);
    else
        MoveCaret(Neighbour(direction, stroke.control), stroke.shift);
}

void InputField::MoveVertically(int direction, bool extend) {
    // With one line there is nowhere to go, so the key moves on to another widget.
    if (!multiLine) return OnMove({0, direction});
    const Rect box = CaretBox();
    MoveCaret(PositionAt(box.Center() + Vec2(0, direction * box.height)), extend);
}

void InputField::ShowText() {
    if (placeholder) placeholder->SetEnabled(units.empty());
    if (!label) return;
    // Text must appear unit for unit as typed, and secret text gets one dot per unit, so that
    // caret positions are also indices into the layout.
    label->richText = label->parseControlCharacters = false;
    label->wordWrapping = multiLine;
    // The closing space gives the caret a character to stand before, also in an empty field or on an empty line.
    label->text = Text::FromUtf16(IsSecret() ? std::u16string(units.size(), SECRET_DOT) : units) + ' ';
    // Created only once, since a new one would lose the scroll offset.
    if (!label->editing) label->editing.emplace();
}

void InputField::ShowCaret() {
    if (!label) return;
    CanvasLabel::Editing& editing = *label->editing;
    editing.marks.clear();
    if (!focused) {
        editing.scroll = {};
        return;
    }
    const TextLayout& layout = label->GetLayout();
    for (int i = std::min(caret, anchor); i < std::max(caret, anchor); ++i)
        editing.marks.push_back({layout.CellOf(i), SELECTION_COLOR});
    const Rect box = CaretBox();
    // Counting from the last move keeps the caret visible while it travels: it shows for 0.55 s,
    // then hides for as long.
    if (std::fmod(Time::realTime - caretMovedAt, 2 * BLINK_SECONDS) < BLINK_SECONDS)
        editing.marks.push_back({box, label->color});

    // Scroll no further than the text reaches, and just far enough to show the caret.
    const Rect view = label->rectTransform->LocalRect();
    const Rect text = layout.Extents();
    editing.scroll =
        glm::clamp(editing.scroll, glm::min(view.Max() - text.Max(), 0.0f), glm::max(view.Min() - text.Min(), 0.0f));
    // The caret has the last word. In a view from 0 to 100, with the caret from 120 to 122, an
    // offset of 0 becomes -22.
    editing.scroll = glm::min(glm::max(editing.scroll, view.Min() - box.Min()), view.Max() - box.Max());
    if (!multiLine) editing.scroll.y = 0;
}

Rect InputField::CaretBox() const {
    const Rect cell = label->GetLayout().CellOf(caret);
    return {cell.x, cell.y, CARET_WIDTH, cell.height};
}

int InputField::PositionAt(Vec2 textPoint) const {
    const TextLayout& layout = label->GetLayout();
    const TextLine& line = layout.lines.at(layout.NearestLine(textPoint));
    int position = line.firstCharacterIndex;
    // A point past a cell's middle counts as after it: with cells 10 wide from 0, x = 17 gives the
    // line's third position.
    while (position < line.lastCharacterIndex && layout.CellOf(position).Center().x < textPoint.x)
        ++position;
    return position;
}

int InputField::PositionUnder(const PointerEvent& event) const {
    if (!label) return Length();
    // The layout knows nothing of scrolling, so the offset is taken out first.
    return PositionAt(label->rectTransform->ScreenToLocal(event.position) - label->editing->scroll);
}

}

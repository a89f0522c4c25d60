/*
 * Implements dialogs that answer through a listener instead of a return value. A button records
 * the result and closes the menu; CallListeners then reports it once the dialog is hidden, so
 * closing in another way reports too, as a refusal or as no text. Dialogs are reused, so results
 * and listeners are cleared between uses.
 */
#include "ui/menus/Dialogs.h"

#include "core/run/Game.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(MessageDialogUI);
WENDRA_COMPONENT(ConfirmDialog);
WENDRA_COMPONENT(TextFieldDialog);

// Each listener is taken out before it is called, since it may open the same dialog again with another.

void BaseDialogUI::Describe(Description<BaseDialogUI>& d) {
    d.Base<BaseMenu>();
    d.Field("title", &BaseDialogUI::title);
}

void MessageDialogUI::Describe(Description<MessageDialogUI>& d) {
    d.Base<BaseDialogUI>();
    d.Field("message", &MessageDialogUI::message);
    d.Operation("CloseDialog", &MessageDialogUI::CloseDialog);
}

void MessageDialogUI::CallListeners() {
    if (const DefaultDelegate listener = std::exchange(closeEvent, {})) listener();
}

void ConfirmDialog::Describe(Description<ConfirmDialog>& d) {
    d.Base<BaseDialogUI>();
    d.Field("question", &ConfirmDialog::question);
    d.Operation("Accept", &ConfirmDialog::Accept);
    d.Operation("Cancel", &ConfirmDialog::Cancel);
}

void ConfirmDialog::Accept() {
    // Set before closing, because CallListeners reads it as part of the close.
    result = true;
    CloseMenu();
}

void ConfirmDialog::CallListeners() {
    if (const BoolDelegate listener = std::exchange(resultListener, {})) listener(result);
}

void TextFieldDialog::Describe(Description<TextFieldDialog>& d) {
    d.Base<BaseDialogUI>();
    d.Field("inputField", &TextFieldDialog::inputField);
    d.Field("placeholder", &TextFieldDialog::placeholder);
    d.Field("okButton", &TextFieldDialog::okButton);
    d.Operation("ApplyText", &TextFieldDialog::ApplyText);
    d.Operation("CancelDialog", &TextFieldDialog::CancelDialog);
    d.Operation("ValueChangeListener", &TextFieldDialog::ValueChangeListener);
}

// The field's content type is the one record of this state, so there is no flag to keep in step.
bool TextFieldDialog::IsPassword() const {
    return inputField->contentType == InputContent::Password;
}

void TextFieldDialog::SetIsPassword(bool value) {
    inputField->contentType = value ? InputContent::Password : InputContent::Standard;
}

void TextFieldDialog::ApplyText() {
    // Empty text leaves the dialog open, which matches the disabled button.
    if (inputField->GetText().empty()) return;
    resultText = inputField->GetText();
    CloseMenu();
}

void TextFieldDialog::ValueChangeListener() {
    okButton->interactable = !inputField->GetText().empty();
}

void TextFieldDialog::OnShowMenu() {
    // Setting the text is followed by an explicit check, so the button starts disabled whether or
    // not the field reports the change.
    inputField->SetText("");
    ValueChangeListener();
    if (!Game::IsMobile) inputField->Activate();
}

void TextFieldDialog::CallListeners() {
    // A password must not wait in the cached dialog for its next use.
    inputField->SetText("");
    // The next user of the dialog may want plain text and would not reset this.
    SetIsPassword(false);
    // Taken out as well, so that a later cancel reports nullopt and not this text.
    const std::optional<std::string> text = std::exchange(resultText, std::nullopt);
    if (const auto listener = std::exchange(resultEvent, {})) listener(text);
}

}

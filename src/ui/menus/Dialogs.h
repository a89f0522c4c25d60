/*
 * Declares the dialogs that MenuManager opens for a message, a yes or no, or a line of text. The
 * opener sets the labels and a listener, which serves for one closing and must be set again for
 * the next.
 */
#pragma once

#include "ui/menus/BaseMenu.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

class Button;
class InputField;
class Label;

class BaseDialogUI : public BaseMenu {
public:
    static void Describe(Description<BaseDialogUI>& d);

    Ref<Label> title;
};

/// The message box and the error box.
class MessageDialogUI : public BaseDialogUI {
public:
    static void Describe(Description<MessageDialogUI>& d);

    void CloseDialog() { CloseMenu(); }
    void CallListeners() override;

    Ref<Label> message;
    DefaultDelegate closeEvent;
};

class ConfirmDialog : public BaseDialogUI {
public:
    static void Describe(Description<ConfirmDialog>& d);

    void Accept();
    void Cancel() { CloseMenu(); }
    // Resets the answer of an earlier use, so closing without Accept reports false.
    void OnShowMenu() override { result = false; }
    void CallListeners() override;

    Ref<Label> question;
    BoolDelegate resultListener;

private:
    bool result = false;
};

/// Asks for one line of text. For a password, call SetIsPassword once it is open.
class TextFieldDialog : public BaseDialogUI {
public:
    static void Describe(Description<TextFieldDialog>& d);

    bool IsPassword() const;
    void SetIsPassword(bool value);
    void ApplyText();
    void CancelDialog() { CloseMenu(); }
    // Allows the OK button while there is text; to be called after each change of the field.
    void ValueChangeListener();
    void OnShowMenu() override;
    void CallListeners() override;

    Ref<InputField> inputField;
    Ref<Label> placeholder;
    MenuManager::TextFieldDialogResult resultEvent;

private:
    Ref<Button> okButton;
    // Empty until ApplyText stores a text, which is how listeners tell a cancel.
    std::optional<std::string> resultText;
};

}

#pragma once

#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class Button;
class InputField;
class RawImage;
class Toggle;

/// Lets an adult send a message, with a picture of the screen and the latest of the log.
class FeedbackScreen : public BaseMenu {
public:
    static void Describe(Description<FeedbackScreen>& d);

    void OnShowMenu() override;
    void CallListeners() override { filledIn = false; }
    void SetUserWantsToSendScreenshot(bool value);
    void ValidateInput();
    void SendFeedback();
    void CloseForm() { BackToPreviousMenu(); }

private:
    void OnDisable() override;
    void FitPreview();
    Routine SendingRoutine();
    void SetFormUsable(bool usable);
    void SetSending(bool value);

    Ref<Button> submitButton;
    Ref<Button> backButton;
    Ref<InputField> feedbackInput;
    Ref<InputField> emailInput;
    Ref<SceneObject> waitAnimation;
    Ref<SceneObject> screenshotFrame;
    Ref<RawImage> screenshot;
    Ref<Toggle> screenshotToggle;
    /// Set until the form is closed, so that what was typed outlasts an error box.
    bool filledIn = false;
    bool sending = false;
};

}

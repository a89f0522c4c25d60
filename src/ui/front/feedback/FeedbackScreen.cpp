/*
 * Prepares, locks and submits the feedback form. OnShowMenu fills it in, and SendFeedback starts a
 * routine that gathers the text, the picture choice, the log and the level name, waits for the web
 * request and then shows a success or an error box. Two states steer the controls: whether the
 * fields are usable, and whether a request is running, which also blocks the input of the menu
 * manager. OnDisable restores both if the form goes away while a request is running.
 */
#include "ui/front/feedback/FeedbackScreen.h"

#include "content/GameLevel.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "ingame/GameHandler.h"
#include "net/FeedbackSender.h"
#include "player/Adults.h"
#include "player/User.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(FeedbackScreen);

void FeedbackScreen::Describe(Description<FeedbackScreen>& d) {
    d.Base<BaseMenu>();
    d.Field("submitButton", &FeedbackScreen::submitButton);
    d.Field("backButton", &FeedbackScreen::backButton);
    d.Field("feedbackInput", &FeedbackScreen::feedbackInput);
    d.Field("emailInput", &FeedbackScreen::emailInput);
    d.Field("waitAnimation", &FeedbackScreen::waitAnimation);
    d.Field("screenshotFrame", &FeedbackScreen::screenshotFrame);
    d.Field("screenshot", &FeedbackScreen::screenshot);
    d.Field("screenshotToggle", &FeedbackScreen::screenshotToggle);
    d.Operation("SetUserWantsToSendScreenshot", &FeedbackScreen::SetUserWantsToSendScreenshot);
    d.Operation("ValidateInput", &FeedbackScreen::ValidateInput);
    d.Operation("SendFeedback", &FeedbackScreen::SendFeedback);
    d.Operation("CloseForm", &FeedbackScreen::CloseForm);
}

void FeedbackScreen::OnShowMenu() {
    waitAnimation->SetActive(false);
    // Shown again before CallListeners has reset the flag, the form keeps its text, picture and
    // toggle as they were.
    if (std::exchange(filledIn, true)) return;

    const auto& user = Adults::Instance().CurrentUser();
    // A signed-in account supplies its user name as the address and hides the field; a local user
    // or none gets an empty field to type in.
    const bool signedIn = user && !user->isLocal();
    emailInput->SetText(signedIn ? user->UserName() : "");
    emailInput->sceneObject->SetActive(!signedIn);
    feedbackInput->SetText("");

    screenshot->texture = ScreenShotTaker::LoadScreenshot();
    const bool haveScreenshot = screenshot->texture != nullptr;
    if (haveScreenshot) FitPreview();
    screenshotFrame->SetActive(haveScreenshot);
    screenshotToggle->sceneObject->SetActive(haveScreenshot);
    screenshotToggle->SetIsOn(haveScreenshot);
    SetFormUsable(true);
}

// The smaller of the two ratios keeps the proportions and fits both sides: 1920 x 1080 gives
// min(0.161, 0.167), so about 310 x 174. Smaller pictures are enlarged the same way. The texture
// must be loaded.
void FeedbackScreen::FitPreview() {
    constexpr Vec2 ROOM(310, 180);
    const Vec2 size(screenshot->texture->Width(), screenshot->texture->Height());
    screenshot->rectTransform->SetSize(size * std::min(ROOM.x / size.x, ROOM.y / size.y));
}

void FeedbackScreen::OnDisable() {
    // The routine ends with the form, and must not leave Escape switched off.
    if (!sending || Game::Exited()) return;
    SetSending(false);
    SetFormUsable(true);
}

// Only tints the preview; SendingRoutine reads the toggle itself.
void FeedbackScreen::SetUserWantsToSendScreenshot(bool value) {
    screenshot->color = value ? Color::WHITE : Color::GRAY.WithAlpha(0.5f);
}

void FeedbackScreen::ValidateInput() {
    submitButton->interactable = feedbackInput->interactable && !Text::IsBlank(feedbackInput->GetText());
}

// The fields change first because ValidateInput reads the state of feedbackInput, which keeps the
// submit button off while the form is locked.
void FeedbackScreen::SetFormUsable(bool usable) {
    feedbackInput->interactable = emailInput->interactable = screenshotToggle->interactable = usable;
    ValidateInput();
}

void FeedbackScreen::SetSending(bool value) {
    sending = value;
    backButton->interactable = MenuManager::Instance()->ProcessInput = !value;
    waitAnimation->SetActive(value);
}

void FeedbackScreen::SendFeedback() {
    if (!feedbackInput->GetText().empty()) StartRoutine(SendingRoutine());
}

Routine FeedbackScreen::SendingRoutine() {
    SetFormUsable(false);
    SetSending(true);
    const auto level = GameHandler::Exists() ? GameHandler::Instance().CurrentLevel : nullptr;
    const std::string levelName = level ? level->FullName() : "";
    const WebRequest request =
        FeedbackSender::SendFeedback(feedbackInput->GetText(), emailInput->GetText(), screenshotToggle->IsOn(),
                                     Game::Instance()->GetErrorLog(500), levelName);
    co_await request;
    // Menu input comes back before a box opens, since the user has to answer it.
    SetSending(false);

    MenuManager& menus = *MenuManager::Instance();
    if (request.Succeeded()) {
        Log::Info("Feedback sent!");
        menus.ShowMessageDialog(Language::Get("feedBackScreen_submitSuccessTitle"),
                                Language::Get("feedBackScreen_submitSuccessText"),
                                Bind(this, &FeedbackScreen::CloseMenu));
    } else {
        Log::Info("Failed to send feedback: {}", request.Error());
        // Only a failure unlocks the fields, with their text intact for another try. After a
        // success they stay locked until OnShowMenu fills the form in anew.
        SetFormUsable(true);
        menus.ShowErrorDialog(Language::Get("feedBackScreen_submitFailedTitle"),
                              Language::Get("feedBackScreen_submitFailedText") + "(error: " + request.Error() + ")");
    }
}

}

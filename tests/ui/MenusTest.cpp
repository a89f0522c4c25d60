/*
 * Checks what menus and dialogs do with keys, clicks, callbacks and saved values, also when a
 * scene cannot be loaded or a message cannot be sent. A test typically opens a menu, acts on it,
 * and then reads the top menu, the pause state or a variable that a callback fills.
 * SendingFeedback stands on a server fixture instead, so that the form that arrives can be read.
 */
#include "UIFixture.h"
#include "core/files/LocalSettingsManager.h"
#include "engine/base/Exceptions.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/platform/Screen.h"
#include "shell/FullScreenLoadAnim.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/servers/ServerFixture.h"
#include "ui/input/GUIHandler.h"
#include "ui/menus/Dialogs.h"
#include "ui/menus/ParentalGate.h"
#include "ui/menus/ProgressDialogUI.h"
#include "ui/menus/ResolutionMenu.h"

namespace WendraGame {
namespace {

class Menus : public UIFixture {
protected:
    Ref<InputField> Field(std::string_view name) const { return harness.Find(name)->GetComponent<InputField>(); }
    // Tells whether the button would respond, not just whether it exists: PauseButton is still
    // found under an open menu, but cannot be pressed.
    bool CanPress(std::string_view name) const { return harness.Find(name)->GetComponent<Button>()->IsInteractable(); }

    /// What the gate reports for that answer to 89-91-93-.
    std::optional<bool> AnswerGate(std::string_view answer) {
        GameSettings::uiSettings.askForParentalGate = true;
        // Stays empty if the gate never calls back, which is not the same as a refusal.
        std::optional<bool> result;
        ParentalGate::ShowParentalGate([&](bool passed) { result = passed; });
        harness.Find("ParentalGate")->GetComponent<ParentalGate>()->Ask(89);
        EXPECT_EQ(TextOf("Question"), "89-91-93-");
        harness.Run(0.3);
        harness.Type(answer);
        harness.Press(KeyCode::Return);
        return result;
    }

    void ApplyLargestMode() {
        menus().SwitchMenu(MenuManager::RESOLUTION_MENU);
        Click("Content/ListRow");
        Click("ApplyButton");
        // The new width is read only after a frame. A failed check ends this helper, not the test
        // that called it.
        harness.Step();
        ASSERT_EQ(Screen::Width(), 1920);
    }

    void WriteFeedback() {
        menus().SwitchMenu(MenuManager::FEEDBACK_FORM);
        Click("Message");
        // Blanks alone must not enable sending, yet they stay in the field, so the message ends up
        // as two spaces and the sentence.
        harness.Type("  ");
        EXPECT_FALSE(CanPress("SendButton"));
        harness.Type("The frog is stuck");
        Click("Email");
        harness.Type("me@example.org");
    }
};

TEST_F(Menus, EscapeDeclinesAConfirmationOverThePauseMenuAndThenResumes) {
    Escape();
    ASSERT_EQ(TopMenu(), "Pause Menu");
    EXPECT_FALSE(CanPress("PauseButton"));
    std::optional<bool> answer;
    menus().ShowConfirmDialog("Leave?", "Really?", [&](bool yes) { answer = yes; });

    Escape();
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(Game::Paused());
    EXPECT_EQ(TopMenu(), "Pause Menu");

    Escape();
    EXPECT_FALSE(Game::Paused());
    EXPECT_EQ(TopMenu(), "");
    EXPECT_TRUE(CanPress("PauseButton"));
}

TEST_F(Menus, TheMenuKeyOpensThePauseMenuButNotOverADialog) {
    menus().ShowMessageDialog("Hello", "");
    harness.Press(KeyCode::Menu);
    EXPECT_EQ(TopMenu(), "MessageDialog");
    Escape();
    harness.Press(KeyCode::Menu);
    EXPECT_EQ(TopMenu(), "Pause Menu");
}

TEST_F(Menus, ACycleOrAnUnknownNameChangesNothing) {
    const Ref<SceneObject> settings = menus().SwitchMenu(MenuManager::SETTINGS_MENU);
    menus().SwitchMenu(MenuManager::SOUND_MENU);
    harness.ExpectError("It would create a cycle");
    harness.ExpectError("Unable to load menu prefab: GUI/MenuPrefabs/Nothing");
    EXPECT_EQ(menus().SwitchMenu(MenuManager::SETTINGS_MENU), settings);
    EXPECT_THROW(menus().SwitchMenu("Nothing"), IOException);

    EXPECT_FALSE(menus().CloseMenu(settings));
    EXPECT_EQ(TopMenu(), "SoundMenu");
    EXPECT_FALSE(menus().BackToPreviousMenu());
    EXPECT_FALSE(GUIHandler::DisabledUIObjects());
}

TEST_F(Menus, ANewSceneForgetsTheMenusAndTheProgressDialog) {
    menus().SwitchMenu(MenuManager::SETTINGS_MENU);
    menus().ShowMessageDialog("Hello", "");
    ProgressDialogUI::ShowProgressDialog("Wait");
    Start();
    EXPECT_FALSE(menus().InMenus());
    EXPECT_FALSE(GUIHandler::DisabledUIObjects());
    EXPECT_TRUE(CanPress("PauseButton"));
    // Going back from the first menu of the new scene must lead out of the menus, not to one left
    // from the old scene.
    menus().SwitchMenu(MenuManager::SETTINGS_MENU);
    Click("MenuBackButton");
    EXPECT_FALSE(menus().InMenus());
}

TEST_F(Menus, AMissingSceneIsReportedAndLeavesTheOldOneUsable) {
    harness.ExpectError("Cannot start module");
    harness.AllowError("scene");
    Click("PauseButton");
    Game::Instance()->ActivateModule(SceneName::none, true);
    ASSERT_TRUE(harness.RunUntil([] { return TopMenu() == "ErrorDialog"; }));
    // After this one Escape both the dialog and the pause are over; the next opens the pause menu,
    // so the old scene still takes keys.
    Escape();
    EXPECT_FALSE(Game::Paused());
    Escape();
    EXPECT_EQ(TopMenu(), "Pause Menu");
}

TEST_F(Menus, TheLoadingCurtainReportsTheEndOfItsFade) {
    const Ref<FullScreenLoadAnim> curtain = Tolvani::TolvaniInstance()->GetLoadingAnimation();
    curtain->ShowFully();
    bool faded = false;
    curtain->animDoneListener = [&] { faded = true; };
    // Longer than the 0.6 seconds given to the fade below, so a fade that began by itself would be
    // noticed.
    harness.Run(1);
    EXPECT_FALSE(faded);
    curtain->FadeOut();
    harness.Run(0.6);
    EXPECT_TRUE(faded);
    EXPECT_EQ(curtain->GetComponent<CanvasGroup>()->alpha, 0);
}

TEST_F(Menus, TheGatePassesOnlyTheNextNumber) {
    // After 89, 91 and 93 only 95 passes. The wrong answers include the last number shown, the
    // even number before the right one and its first digit alone.
    for (const char* wrong : {"", "94", "93", "9", "abc"})
        EXPECT_EQ(AnswerGate(wrong), false) << wrong;
    EXPECT_EQ(AnswerGate("95"), true);

    // Escape closes the gate without calling back at all. With the setting off, the callback gets
    // true before the call returns, and no menu stays open.
    bool told = false;
    ParentalGate::ShowParentalGate([&](bool) { told = true; });
    Escape();
    EXPECT_FALSE(told);
    GameSettings::uiSettings.askForParentalGate = false;
    ParentalGate::ShowParentalGate([&](bool passed) { told = passed; });
    EXPECT_TRUE(told);
    EXPECT_FALSE(menus().InMenus());
}

TEST_F(Menus, APasswordDoesNotOutliveItsDialog) {
    std::optional<std::string> given;
    const auto keep = [&](std::optional<std::string> text) { given = text; };
    const Ref<TextFieldDialog> dialog = menus().ShowTextFieldDialog("Password", "", keep);
    dialog->SetIsPassword(true);
    EXPECT_FALSE(CanPress("OKButton"));
    harness.Run(0.3);
    harness.Type("secret");
    Click("OKButton");
    EXPECT_EQ(given, "secret");
    EXPECT_EQ(dialog->inputField->GetText(), "");

    // The dialog object is used again, so the reference from the first call shows whether the
    // password setting was cleared for the next question.
    menus().ShowTextFieldDialog("Name", "", keep, "Aino");
    EXPECT_FALSE(dialog->IsPassword());
    Escape();
    EXPECT_EQ(given, std::nullopt);
}

TEST_F(Menus, TheProgressDialogSwallowsEscapeAndOutlivesAnEarlierClose) {
    ProgressDialogUI::ShowProgressDialog("First");
    // No frame passes between closing and showing again, so a close that takes effect later must
    // not take the second dialog with it.
    ProgressDialogUI::CloseProgressDialog();
    ProgressDialogUI::ShowProgressDialog("Second");
    menus().ShowMessageDialog("Meanwhile", "");
    Escape();
    EXPECT_TRUE(ProgressDialogUI::progressDialogVisible());
    EXPECT_EQ(TopMenu(), "MessageDialog");

    ProgressDialogUI::HideDialog();
    Click("OKButton");
    EXPECT_FALSE(menus().InMenus());
    ProgressDialogUI::RestoreDialog();
    ProgressDialogUI::CloseProgressDialog();
    harness.Step();
    EXPECT_FALSE(ProgressDialogUI::progressDialogVisible());
    EXPECT_FALSE(GUIHandler::DisabledUIObjects());

    ProgressDialogUI::ShowProgressDialog("Third")->SetParams({.name = "ProgressDialog", .hide = true});
    harness.Step();
    EXPECT_FALSE(ProgressDialogUI::progressDialogVisible());
}

TEST_F(Menus, ADisplayModeRevertsAfterTenRealSecondsWhilePaused) {
    Click("PauseButton");
    ApplyLargestMode();
    // 9.7 and then 0.4 seconds make 10.1, so the mode must hold just before ten seconds and be
    // gone just after. The countdown must not depend on game time that stops in a pause.
    harness.Run(9.7);
    EXPECT_EQ(Screen::Width(), 1920);
    harness.Run(0.4);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_TRUE(CanPress("ApplyButton"));
}

TEST_F(Menus, ReturnKeepsADisplayModeAndEscapeTakesItBack) {
    ApplyLargestMode();
    Escape();
    harness.Step();
    EXPECT_EQ(Screen::Width(), 1280);

    ApplyLargestMode();
    harness.Press(KeyCode::Return);
    // Runs past the ten seconds to show that Return ended the countdown.
    harness.Run(11);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_FALSE(menus().InMenus());
}

TEST(ResolutionMenu, NamesTheCommonAspects) {
    // 1366 / 768 is 1.7786 and 16 / 9 is 1.7778, so a near match must count. 2560 / 1080 is 2.370
    // and comes back as a plain number.
    EXPECT_EQ(ResolutionMenu::AspectName(1366, 768), "16:9");
    EXPECT_EQ(ResolutionMenu::AspectName(1280, 800), "16:10");
    EXPECT_EQ(ResolutionMenu::AspectName(2560, 1080), "2.37");
}

TEST_F(Menus, VolumesAreSavedWhenTheSoundMenuCloses) {
    menus().SwitchMenu(MenuManager::SOUND_MENU);
    harness.Run(0.3);
    const Vec2 slider = harness.ScreenPointOf(harness.Find("Music/Slider"));
    // The drag must reach the slider's left end, since the saved volume has to be exactly 0.
    // Effects is left alone to show that the two are separate.
    harness.Drag(slider, slider - Vec2(400, 0));
    EXPECT_TRUE(SceneObject::Find("Music/Disc/Muted"));
    EXPECT_FALSE(SceneObject::Find("Effects/Disc/Muted"));
    Escape();
    EXPECT_EQ(LocalSettingsManager::Instance().MusicVolume(), 0);
    EXPECT_GT(LocalSettingsManager::Instance().EffectsVolume(), 0);
}

TEST_F(Menus, FeedbackThatCannotBeSentIsKeptForAnotherTry) {
    WriteFeedback();
    Click("SendButton");
    // Sending does not finish within the click, so the test waits for the error to appear.
    ASSERT_TRUE(harness.AwaitThreads([] { return TopMenu() == "ErrorDialog"; }));
    Click("OKButton");
    EXPECT_EQ(Field("Message")->GetText(), "  The frog is stuck");
    EXPECT_EQ(Field("Email")->GetText(), "me@example.org");
    EXPECT_TRUE(CanPress("SendButton"));

    // The text outlasts a failed sending but not the form: leaving it and opening it again gives
    // an empty message.
    Escape();
    menus().SwitchMenu(MenuManager::FEEDBACK_FORM);
    EXPECT_EQ(Field("Message")->GetText(), "");
}

class SendingFeedback : public ServerFixture {
protected:
    SendingFeedback() {
        harness.StartSceneText("- template: GUI/UIHolder\n- {name: Camera, tag: MainCamera, Camera: {}}");
        menus().StartRoutine(menus().OpenFeedbackFormCoroutine());
        harness.Run(0.3);
        harness.Click("Message");
        harness.Type("The frog is stuck");
    }

    static MenuManager& menus() { return *MenuManager::Instance(); }
    void Send() { harness.Find("SendButton")->GetComponent<Button>()->onClick.Raise(); }
};

TEST_F(SendingFeedback, TheThanksCloseTheFormToo) {
    Send();
    ASSERT_TRUE(harness.AwaitThreads([] { return SceneObject::Find("MessageDialog") != nullptr; }));
    const auto form = servers.Forms("/feedback").at(0);
    EXPECT_EQ(form.at("feedback"), "The frog is stuck");
    EXPECT_TRUE(form.contains("screenshot"));
    harness.Run(0.3);
    harness.Click("OKButton");
    EXPECT_FALSE(menus().InMenus());
}

TEST_F(SendingFeedback, EscapeWorksAgainWhenTheFormIsClosedMeanwhile) {
    Send();
    // Input is off while the form is being sent. Closing the menus meanwhile must turn it on
    // again, or Escape would stay dead.
    EXPECT_FALSE(menus().ProcessInput);
    menus().CloseAllMenus();
    EXPECT_TRUE(menus().ProcessInput);
}

}
}

/*
 * Checks, at each stop of a tour through the menus, which one is on top and whether its labels are
 * translated and centred inside the window, then saves a picture. Both tests run once for each
 * setting at the bottom, which fixes the edition and the window size. In the first test the clicks
 * form one path, so a step relies on the menu that the step before left open.
 */
#include "UIFixture.h"
#include "core/run/Game.h"
#include "engine/base/Text.h"
#include "engine/canvas/widgets/InputField.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "ui/controls/Tooltip.h"
#include "ui/menus/ErrorLogView.h"
#include "ui/menus/ParentalGate.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame {
namespace {

// The name goes into both the test's name and the picture's file name, so it must differ between
// settings.
struct Setting {
    const char* name;
    GameID edition;
    int width, height;
};

/// Walks through every menu by pointer, and leaves a picture of each in build/screenshots.
class MenuTour : public testing::WithParamInterface<Setting>, public UIFixture {
protected:
    MenuTour() : UIFixture(GetParam().edition, GetParam().width, GetParam().height) {
        GameSettings::uiSettings.ShowFeedbackScreen = GameSettings::uiSettings.askForParentalGate = true;
    }

    // A wrong menu ends only this helper, before the labels are checked or a picture is saved; the
    // calling test goes on with its next click.
    void Expect(const std::string& menu, std::string_view picture) {
        harness.Run(0.3);
        ASSERT_EQ(TopMenu(), menu);
        const Bounds screen{.center = {GetParam().width / 2, GetParam().height / 2, 0},
                            .size = {GetParam().width, GetParam().height, 1}};
        // An underscore gives away a text key shown in place of its text. Only the middle of a
        // label is tested against the window, not its edges.
        for (const Ref<Label>& label : FindComponents<Label>()) {
            EXPECT_FALSE(Text::ContainsIgnoreCase(label->text, "_")) << "a raw key: " << label->text;
            EXPECT_TRUE(screen.Contains(label->rectTransform->WorldCenter())) << label->sceneObject->Path();
        }
        harness.SaveScreenshot(fmt::format("menu-{}-{}", GetParam().name, picture));
    }
};

TEST_P(MenuTour, FromThePauseButtonThroughTheSettingsAndBack) {
    Click("PauseButton");
    Expect("Pause Menu", "pause");
    Click("SettingsButton");
    Expect("SettingsMenu", "settings");
    Click("SoundButton");
    Expect("SoundMenu", "sound");
    Click("DoneButton");
    Click("DisplayButton");
    Expect("Resolution Menu", "display");
    Click("ApplyButton");
    Expect("Resolution Menu", "display-keep");
    Click("KeepButton");
    Click("MenuBackButton");

    Click("FeedbackButton");
    // Fixes the question so that the answer is known: 7-9-11- calls for 13. The keys type 1 and 4,
    // erase the 4 and type 3.
    harness.Find("ParentalGate")->GetComponent<ParentalGate>()->Ask(7);
    for (const char* key : {"Key1", "Key4", "EraseButton", "Key3"})
        Click(key);
    Expect("ParentalGate", "gate");
    Click("OKButton");
    Expect("Feedback Form", "feedback");
    Click("BackButton");

    EXPECT_TRUE(Game::Paused());
    Click("ResumeButton");
    EXPECT_FALSE(Game::Paused());
    EXPECT_EQ(TopMenu(), "");
}

TEST_P(MenuTour, EveryDialogAnswersThePointer) {
    // Each callback adds its word, so the text at the end shows that they all ran, once and in
    // order.
    std::string answers;
    menus().ShowMessageDialog("All done", "The players have been saved.", [&] { answers += "read "; });
    Expect("MessageDialog", "message");
    Click("OKButton");
    menus().ShowErrorDialog("The players of this group could not be sent to the server",
                            "There is not enough free space to save the players' progress. Free some and try again.");
    Expect("ErrorDialog", "error");
    Click("OKButton");
    for (const char* button : {"YesButton", "NoButton"}) {
        menus().ShowConfirmDialog("Remove Aino?", "Her progress goes too.",
                                  [&](bool yes) { answers += yes ? "yes " : "no "; });
        Expect("ConfirmDialog", "confirm");
        Click(button);
    }
    // The field starts with Ain and already has the focus, so typing o without a click makes Aino.
    menus().ShowTextFieldDialog("A new name", "Name", [&](auto text) { answers += text.value_or("none"); }, "Ain");
    harness.Type("o");
    Expect("TextFieldDialog", "text");
    Click("OKButton");

    const auto progress = ProgressDialogUI::ShowProgressDialog("Fetching players");
    // The progress dialog does not count as a menu, so the top menu's name is empty while it
    // shows.
    Expect("", "waiting");
    progress->UpdateProgress(
        {.title = "Fetching players", .sliderText = "3 / 5", .progress = 0.6f, .allowCancel = true});
    progress->cancelListener = [&] { answers += " stopped"; };
    Expect("", "progress");
    Click("StopButton");
    EXPECT_EQ(answers, "read yes no Aino stopped");

    for (const char* menu : {"LoginMenu", "Exit Menu", "PlayerManagerExitMenu"}) {
        menus().SwitchMenu(menu);
        Expect(menu, "exit");
        Click("ResumeButton");
    }
    // The picture gets a name of its own, so that it does not replace the pause menu's picture
    // from the first test.
    menus().SwitchMenu(MenuManager::PAUSE_MENU);
    Expect("Pause Menu", "pause-in-level");

    Game::IsDebugBuild = true;
    ErrorLogView::Log("Reading the levels");
    ErrorLogView::LogWarning("Line 12 has no content");
    Expect("ErrorLogView", "log");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuTour,
                         testing::Values(Setting{"fi", GameID::Pimora, 1280, 720},
                                         Setting{"en", GameID::WendraLearnEditable, 1024, 768},
                                         Setting{"wide", GameID::WendraLearnEditable, 1600, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}
}

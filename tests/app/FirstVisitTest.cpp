/*
 * Plays a newcomer's way through the whole app, from the sponsor screen through creating a player
 * to a running level, once for each edition listed at the end. Each step presses controls and then
 * waits for the next scene to be ready. The branches follow what the edition shows, so the same
 * walk serves them all.
 */
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/LevelNodes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "ingame/level/BaseTrialGame.h"
#include "levelselector/BaseLevelSelector.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

class FirstVisit : public testing::TestWithParam<GameID> {
protected:
    // An ASSERT here leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
    // without that the test would go on pressing controls in the wrong scene.
    void Reach(SceneName scene) {
        ASSERT_TRUE(harness.RunUntil([=] { return Scenes::Find(EnumName(scene)) && !Game::IsLoadingNextModule(); }))
            << EnumName(scene);
        harness.Run(2);
        harness.SaveScreenshot(fmt::format("FirstVisit{}{}", EnumName(GetParam()), EnumName(scene)));
    }

    void Press(std::string_view control) {
        harness.Click(control);
        harness.Run(0.5);
    }

    Harness harness;
};

TEST_P(FirstVisit, LeadsFromTheSplashToALevel) {
    GameConstants::SelectEdition(GetParam());
    harness.StartScene("SponsorScreen");
    harness.Step();
    if (GameSettings::onlineSettings.useServers()) {
        ASSERT_NO_FATAL_FAILURE(Reach(SceneName::LoginScreen));
        Press("OfflineButton");
    }
    ASSERT_NO_FATAL_FAILURE(Reach(SceneName::PlayerSelector));
    // These controls are not shown in every case, so they are pressed only where they exist.
    for (const char* control : {"PrivacyToggle", "AcceptButton"})
        if (SceneObject::Find(control)) Press(control);
    Press("NewPlayerEntry");

    ASSERT_NO_FATAL_FAILURE(Reach(SceneName::NewPlayerForm));
    harness.Type("Ai");
    Press("CreateButton");
    ASSERT_TRUE(SceneObject::Find("NamePage")) << "two letters are no name";
    Press("NameField");
    // Puts the cursor behind the "Ai" already typed, so that "no" completes it to "Aino".
    harness.Press(KeyCode::End);
    harness.Type("no");
    Press("CreateButton");
    if (SceneObject::Find("SettingsPage")) Press("CreateButton");
    ASSERT_NO_FATAL_FAILURE(Reach(SceneName::PlayerAvatarCustomization));
    Press("ApplyButton");

    ASSERT_NO_FATAL_FAILURE(Reach(SceneName::PlayerSelector));
    Press("Aino");
    ASSERT_NO_FATAL_FAILURE(Reach(BaseLevelSelector::DefaultLevelSelectorType()));
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->playerName(), "Aino");
    // No step above picks a gender, so the game has to arrive at this one by itself.
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->gender(), Gender::girl);

    if (AdventureMapLevelSelector::HasInstance()) {
        // On the adventure map the child taps a level node, and then a level of its menu.
        const Ref<MapLevelNode> node = FindComponent<MapLevelNode>();
        ASSERT_TRUE(node);
        harness.Tap(node->billboard->FindChild("Picture"));
        // The menu opens with an animation; its buttons are clicked only once it has come to rest.
        ASSERT_TRUE(harness.RunUntil([] {
            const Ref<RadialLevelMenu> menu = AdventureMapLevelSelector::Instance()->radialLevelMenu;
            return menu->IsOpen() && !menu->IsAnimating();
        }));
        harness.Click(AdventureMapLevelSelector::Instance()->radialLevelMenu->LevelButtons().front());
    } else {
        Press(SceneObject::Find("LevelButton") ? "LevelButton" : "Levels/Level");
    }
    // The module may not exist yet while the level loads, hence the null check before asking
    // whether it has started.
    EXPECT_TRUE(harness.RunUntil([] {
        const auto game = GameModule::FindModule<BaseTrialGame>();
        return game && game->levelStarted();
    }));
}

INSTANTIATE_TEST_SUITE_P(Editions, FirstVisit, testing::Values(GameID::Pimora, GameID::WendraLearnEditable));

}

}

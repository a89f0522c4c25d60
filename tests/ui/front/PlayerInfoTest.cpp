/*
 * Opens the current player's card from the pause menu of a running game and checks that the game
 * stays paused just as long as the card is there. The fixture writes a small start scene, and on
 * request a replacement card scene, into a temporary resource layer before the harness loads
 * anything. It then chooses a saved player and activates a level selector, so each test starts
 * inside a game.
 */
#include "core/run/Game.h"
#include "engine/resources/Resources.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"
#include "support/TemporaryHome.h"
#include "support/game/PlayerFixture.h"
#include "ui/front/manager/PlayerInfoSubmenu.h"
#include "ui/front/manager/PlayerManagerExpandedElement.h"
#include "ui/menus/MenuManager.h"

#include <fstream>

namespace WendraGame {
namespace {

class PlayerInfo : public testing::Test {
protected:
    /// With a card scene of that text in place of the shipped one.
    explicit PlayerInfo(const std::string& cardScene = "") {
        GameConstants::SelectEdition(GameID::Pimora);
        const std::filesystem::path layer = TemporaryHome::Path() / "player-info";
        std::filesystem::create_directories(layer / "scenes");
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before StartScene() looks for it through the layers set below.
        std::ofstream(layer / "scenes/InfoScreen.yaml") << "[{TolvaniInitializer: {}}]";
        if (!cardScene.empty()) std::ofstream(layer / "scenes/PlayerManagerExpandedCard.yaml") << cardScene;
        Resources::SetBaseLayers({layer.string(), "tests", "common"});
        harness.StartScene("InfoScreen");
        Choose(CreateSavedPlayer("Aino", -101));
        Game::Instance()->ActivateModule(SceneName::DeskLevelSelector, true);
        EXPECT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
        harness.Run(1);
    }

    static void Choose(const std::shared_ptr<Player>& player) {
        player->LoadLocalData();
        player->LoadLocalProgressOverview(true);
        PlayerHandler::SetCurrentPlayer(player);
    }

    static std::string TopMenu() {
        return MenuManager::Instance()->InMenus() ? MenuManager::Instance()->GetTopmostMenu()->name : "";
    }

    // Stops right after the click without waiting for a card, so the test with the broken scene
    // can use it too.
    void PressTheCardButton() {
        harness.Click("PauseButton");
        harness.Run(0.4);
        harness.Click("InfoButton");
        harness.Run(0.4);
        ASSERT_EQ(TopMenu(), "PlayerInfoSubmenu");
        harness.Click("CardButton");
    }

    void OpenCard() {
        PressTheCardButton();
        // The card appears only some time after the click, so the condition looks it up anew at
        // each step and asks about the animation once it is found.
        ASSERT_TRUE(harness.RunUntil([] {
            const Ref<SceneObject> card = SceneObject::Find("Card");
            return card && !card->GetComponent<PlayerManagerExpandedElement>()->IsAnimating();
        }));
        harness.Run(0.3);
    }

    Harness harness;
};

TEST_F(PlayerInfo, TheChildsCardOpensOverTheGameForWhoeverPlaysNow) {
    OpenCard();
    EXPECT_EQ(harness.Find("Card/Name")->GetComponent<Label>()->text, "Aino");
    EXPECT_TRUE(Game::Paused());
    harness.SaveScreenshot("PlayerInfoCard");
    harness.Press(KeyCode::Escape);
    ASSERT_TRUE(harness.RunUntil([] { return !SceneObject::Find("Card"); }, 2));
    EXPECT_FALSE(Game::Paused()) << "the game goes on once the card has gone";

    Choose(CreateSavedPlayer("Leo", -102));
    OpenCard();
    EXPECT_EQ(harness.Find("Card/Name")->GetComponent<Label>()->text, "Leo") << "the card is filled anew";
}

class BrokenPlayerInfo : public PlayerInfo {
protected:
    // TEST_F builds its fixture without arguments, so the scene text has to come from a derived
    // class. It must reach the base constructor, which writes the file and starts the game.
    BrokenPlayerInfo() : PlayerInfo("- name: NoCanvas\n") {}
};

TEST_F(BrokenPlayerInfo, ACardSceneThatCannotBeShownLeavesTheGameRunning) {
    harness.ExpectError("Didn't find our expanded card canvas!");
    // OpenCard() would fail here, as it waits for a card that this scene does not contain.
    PressTheCardButton();
    harness.Run(1);
    EXPECT_FALSE(Game::Paused()) << "nothing is shown that the child could close";
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
}

}
}

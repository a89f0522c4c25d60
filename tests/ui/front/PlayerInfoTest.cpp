#include "core/run/Game.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "shell/GameConstants.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"
#include "ui/front/manager/PlayerInfoSubmenu.h"
#include "ui/front/manager/PlayerManagerExpandedElement.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

class PlayerInfo : public testing::Test {
protected:
    PlayerInfo() {
        GameConstants::SelectEdition(GameID::Pimora);
        harness.StartSceneText("[{TolvaniInitializer: {}}]", "InfoScreen");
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

    void OpenCard() {
        harness.Click("PauseButton");
        harness.Run(0.4);
        harness.Click("InfoButton");
        harness.Run(0.4);
        ASSERT_EQ(TopMenu(), "PlayerInfoSubmenu");
        harness.Click("CardButton");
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

}
}

#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/choosers/LevelSelectionSettings.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "levelselector/DeskLevelSelector.h"
#include "levelselector/ListLevelSelector.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/startup/TolvaniInitializer.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

class NothingLeft : public LevelChooser {
    LevelList FindNextPlayLevels(int, IGenericModuleChooser&, const std::vector<std::string>&) override { return {}; }
};

class Selectors : public testing::Test {
protected:
    Selectors() {
        GameConstants::SelectEdition(GameID::WendraLearnEditable);
        harness.StartSceneText("[{TolvaniInitializer: {}}]", "InfoScreen");
        PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", -101));
    }

    void Open(SceneName scene) {
        Game::Instance()->ActivateModule(scene, true);
        ASSERT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
        harness.Run(1);
    }

    static void Pass(const GameLevel& level) {
        PlayerHandler::CurrentPlayer()->playedLevels()->AddTimes(level.FullName(), 3, 1);
    }
    std::string TextOf(std::string_view path) const { return harness.Find(path)->GetComponent<Label>()->text; }

    Harness harness;
};

TEST_F(Selectors, TheDeskOffersTheNextLevelAndAtLastADiploma) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    Pass(*levels[0]);
    Open(SceneName::DeskLevelSelector);
    EXPECT_EQ(TextOf("Header"), GameModule::FindModule<DeskLevelSelector>()->GetNextLevel()->VisibleName());
    EXPECT_NE(TextOf("Header"), levels[0]->VisibleName());

    GameSettings::levelSelection->levelChooser = std::make_shared<NothingLeft>();
    Open(SceneName::DeskLevelSelector);
    harness.SaveScreenshot("Diploma");
    EXPECT_EQ(TextOf("PlayerName"), "Aino");
    harness.Click("LevelButton");
    EXPECT_FALSE(Game::IsLoadingNextModule());
}

TEST_F(Selectors, TheListReopensOnTheLastStreamAndCountsTries) {
    const GameLevelStream& second = *GameLevels::Instance().GetStreamsReference().at(1);
    Open(SceneName::ListLevelSelector);
    harness.Click(harness.Find("Streams")->Children().at(1));
    Pass(*second.streamLevels[0]);

    Open(SceneName::ListLevelSelector);
    EXPECT_EQ(TextOf("Levels/Level/Name"), second.streamLevels[0]->LevelName());
    EXPECT_EQ(TextOf("Levels/Level/Tries/Count"), "3");
}

}

}

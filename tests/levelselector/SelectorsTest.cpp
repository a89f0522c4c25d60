#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/choosers/LevelSelectionSettings.h"
#include "core/sound/SoundEngine.h"
#include "engine/canvas/RectTransform.h"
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
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

class NothingLeft : public LevelChooser {
    LevelList FindNextPlayLevels(int, IGenericModuleChooser&, const std::vector<std::string>&) override { return {}; }
};

class Selectors : public testing::Test {
protected:
    explicit Selectors(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : harness(width, height) {
        GameConstants::SelectEdition(edition);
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

struct StreamTitle {
    GameID edition;
    std::string stream, title, firstLevel;
};

class StreamTitles : public testing::WithParamInterface<StreamTitle>, public Selectors {
protected:
    StreamTitles() : Selectors(GetParam().edition) {}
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
    EXPECT_EQ(TextOf("Levels/Level/Name"), second.streamLevels[0]->VisibleName());
    EXPECT_EQ(TextOf("Levels/Level/Tries/Count"), "3");
}

TEST_P(StreamTitles, TheListNamesAStreamInWordsAParentReadsAndSaysItWhenTouched) {
    Open(SceneName::ListLevelSelector);
    std::vector<std::string> heard;
    SoundEngine::Instance()->OnPlayingStarted.Add(
        [&](const PlayingSound& sound) { heard.push_back(sound.sourceName()); });
    const Ref<SceneObject> button = harness.Find("Streams/" + GetParam().stream);
    EXPECT_EQ(button->GetComponentInChildren<Label>()->text, GetParam().title);
    harness.Click(button);
    harness.Run(1);
    EXPECT_EQ(TextOf("Levels/Level/Name"), GetParam().firstLevel);
    EXPECT_THAT(heard, testing::Contains(testing::EndsWith("sound/streams/" + GetParam().stream)));
}

class SmallList : public Selectors {
protected:
    SmallList() : Selectors(GameID::Pimora, 800, 700) {}
};

TEST_F(SmallList, OnANarrowWindowTheListFillsThePageWithWordsAParentCanRead) {
    Open(SceneName::ListLevelSelector);
    harness.SaveScreenshot("list-800x700");
    ExpectTidyScreen(Vec2(800, 700), "the list");
    const Rect grid = ScreenRectOf(*harness.Find("LevelGrid")->GetComponent<RectTransform>());
    const Rect levels = ScreenRectOf(*harness.Find("Levels")->GetComponent<RectTransform>());
    EXPECT_GE(levels.height, grid.height) << "the cards leave the lower part of the page empty";
    const Rect card = ScreenRectOf(*harness.Find("Levels/Level")->GetComponent<RectTransform>());
    EXPECT_GE(card.width, 125) << "the cards and their words shrink too far to read";
}

INSTANTIATE_TEST_SUITE_P(
    , StreamTitles,
    testing::Values(StreamTitle{GameID::WendraLearnEditable, "More sounds", "More sounds", "g o c"},
                    StreamTitle{GameID::Pimora, "DurationPractice", "Lyhyt vai pitkä äänne", "Pitkä vokaali"}),
    [](const auto& info) { return EnumName(info.param.edition); });

}

}

#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/TreasureChest.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/text/CanvasLabel.h"
#include "levelselector/StarsLevelSelector.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

/// The stars selector over the English course, played by pointer.
class StarsSelectorTest : public GameFixture {
protected:
    explicit StarsSelectorTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {
        BaseLevelSelector::OverrideLevelSelector(SceneName::StarsLevelSelector);
        StarsLevelSelector::currentStreamName.clear();
    }

    void Open() {
        Game::Instance()->ActivateModule(SceneName::StarsLevelSelector, true);
        WaitUntil([] { return static_cast<bool>(StarsLevelSelector::Instance()) && !Game::IsLoadingNextModule(); },
                  "the stars selector");
        harness.Run(0.5);
    }

    static StarsLevelSelector& Stars() { return *StarsLevelSelector::Instance(); }
    const std::shared_ptr<GameLevelStream>& Stream(int index) const { return Stars().Streams().at(index); }

    void PassStream(int index) {
        for (const std::shared_ptr<GameLevel>& level : Stream(index)->streamLevels)
            playedLevels().AddTimes(level->FullName(), 1, 1);
    }

    std::vector<Ref<StarsStreamButton>> StreamButtons() const {
        std::vector<Ref<StarsStreamButton>> buttons;
        for (const Ref<SceneObject>& child : Stars().streamMembers.streamsPanel->Children())
            if (child->ActiveSelf()) buttons.push_back(child->GetComponent<StarsStreamButton>());
        return buttons;
    }
};

TEST_F(StarsSelectorTest, StreamsOpenOneAfterAnotherAndTheLevelsOfAStreamToo) {
    Open();
    PassStream(0);
    const std::string secondFirst = Stream(1)->streamLevels[0]->FullName();
    playedLevels().AddTimes(secondFirst, 1, 1);
    Stars().InitStreamView();
    const auto buttons = StreamButtons();
    ASSERT_GE(buttons.size(), 3u);
    EXPECT_TRUE(buttons[0]->passedMark->ActiveSelf());
    EXPECT_TRUE(buttons[1]->button->IsInteractable());
    EXPECT_EQ(Stars().latestStreamButton, buttons[1]->button);
    EXPECT_FALSE(buttons[2]->button->IsInteractable());
    EXPECT_TRUE(buttons[2]->lockImage->ActiveSelf());
    harness.SaveScreenshot("Stars_Streams");

    harness.Click(buttons[1]->sceneObject);
    EXPECT_EQ(Stars().State(), StarsLevelSelector::StarsLevelSelectorState::LevelView);
    EXPECT_EQ(StarsLevelSelector::currentStreamName, Stream(1)->StreamName());
    const auto& levels = Stars().LevelButtons();
    ASSERT_GE(levels.size(), 3u);
    EXPECT_TRUE(levels[0]->starsPanel->ActiveSelf());
    EXPECT_EQ(Stars().latestLevelButton, levels[1]->button);
    EXPECT_TRUE(levels[1]->button->IsInteractable());
    EXPECT_FALSE(levels[2]->button->IsInteractable());
    EXPECT_TRUE(levels[2]->lockIcon->ActiveSelf());
    EXPECT_FALSE(Stars().levelMembers.bronzeChest->Cards().size());
    harness.SaveScreenshot("Stars_Levels");

    // The level runs, and the selector opens on the same stream afterwards.
    const std::string second = Stream(1)->streamLevels[1]->FullName();
    harness.Click(levels[1]->sceneObject);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the level");
    EXPECT_EQ(game().currentLevel()->FullName(), second);
    PlayToTheEnd();
    LeaveLevel();
    while (!StarsLevelSelector::Instance()) {
        if (const Ref<GameModule> screen = GameModule::FindModule()) screen->ExitModule();
        harness.Run(1);
    }
    harness.Run(2.5);
    EXPECT_EQ(Stars().State(), StarsLevelSelector::StarsLevelSelectorState::LevelView);
    EXPECT_EQ(Stars().latestLevelButton, Stars().LevelButtons()[2]->button);
    harness.SaveScreenshot("Stars_AfterLevel");

    // Back to the streams.
    harness.Click("BackButton");
    EXPECT_EQ(Stars().State(), StarsLevelSelector::StarsLevelSelectorState::StreamView);
    EXPECT_TRUE(StarsLevelSelector::currentStreamName.empty());
}

TEST_F(StarsSelectorTest, APassedStreamsBronzeChestPaysIntoTheInventoryAndStaysOpen) {
    Open();
    PassStream(0);
    Stars().InitLevelView(Stream(0)->DeepCopy());
    const Ref<TreasureChest> chest = Stars().levelMembers.bronzeChest;
    ASSERT_TRUE(chest->sceneObject->ActiveInHierarchy());
    EXPECT_TRUE(Stars().CanOpenChest(StarsLevelSelector::ChestLevel::bronze));
    EXPECT_FALSE(Stars().CanOpenChest(StarsLevelSelector::ChestLevel::gold));
    const size_t owned = PlayerInventory::Of(progress())->GetCardList().size();
    // The chests follow the levels: scroll down to them.
    harness.Find("LevelView/Grid")->GetComponent<ScrollView>()->SetVerticalPosition(0);
    harness.Run(0.3);
    harness.Click(chest->sceneObject->FindChild("Back"));
    WaitUntil([&] { return chest->CardsMenu() && !chest->Cards().empty(); }, "the chest's cards");
    // Not recorded until the cards are stored.
    EXPECT_TRUE(progress().GetSetting<std::vector<std::string>>(ProgressID::treasureChest).empty());
    harness.Run(2);
    harness.SaveScreenshot("Stars_Chest");
    chest->Close();
    const std::string id = Stream(0)->StreamName() + "_1";
    WaitUntil(
        [&] {
            const auto opened = progress().GetSetting<std::vector<std::string>>(ProgressID::treasureChest);
            return std::ranges::find(opened, id) != opened.end();
        },
        "the chest's opening to be recorded");
    EXPECT_GT(PlayerInventory::Of(progress())->GetCardList().size(), owned);

    Open();
    Stars().InitLevelView(Stream(0)->DeepCopy());
    EXPECT_TRUE(Stars().IsChestOpened(StarsLevelSelector::ChestLevel::bronze));
    EXPECT_FALSE(Stars().HasOpenableChests());
    EXPECT_FALSE(
        Stars().levelMembers.bronzeChest->sceneObject->FindChild("Back")->GetComponent<Button>()->IsInteractable());
}

TEST_F(StarsSelectorTest, TheStreamButtonsStepOnlyThroughStreamsWithLevelsAndANewPlayerStartsOnTheStreams) {
    LoadLevels("#A:One\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n"
               "#B:Two\ntemplate: ClassicGame\ninactive: true\ncontentType: Letters\ncontent:\na, s\n"
               "#C:Three\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n");
    Open();
    ASSERT_EQ(Stars().Streams().size(), 2u);
    playedLevels().AddTimes("A:One", 1, 1);
    Stars().InitLevelView(Stars().Streams()[0]->DeepCopy());
    const Ref<SceneObject> next = harness.Find("LevelView/Next");
    ASSERT_TRUE(next->ActiveSelf());
    harness.Click(next);
    EXPECT_EQ(StarsLevelSelector::currentStreamName, "C");

    PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Bea", -102));
    EXPECT_TRUE(StarsLevelSelector::currentStreamName.empty());
}

TEST_F(StarsSelectorTest, TheRobotOpensTheStreamToPlayAndStartsItsNextLevel) {
    Open();
    PassStream(0);
    const std::string expected = Stream(1)->streamLevels[0]->FullName();
    const std::string stream = Stream(1)->StreamName();
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    Open();
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the robot's level", 120);
    Tolvani::TolvaniInstance()->SetTestRobotActive(false);
    EXPECT_EQ(StarsLevelSelector::currentStreamName, stream);
    EXPECT_EQ(game().currentLevel()->FullName(), expected);
}

/// What a parent sees of the stars selector at each shape of screen, in both courses.
class StarsTour : public testing::WithParamInterface<ScreenShape>, public StarsSelectorTest {
protected:
    StarsTour() : StarsSelectorTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(StarsTour, TheStreamsAndALevelViewWithItsChests) {
    Open();
    PassStream(0);
    Stars().InitStreamView();
    harness.Run(0.5);
    std::string name = fmt::format("tour-Stars-Streams-{}", GetParam().name);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name, Edges::MayBePassed);
    harness.SaveScreenshot(name);
    Stars().InitLevelView(Stream(0)->DeepCopy());
    harness.Run(0.5);
    name = fmt::format("tour-Stars-Levels-{}", GetParam().name);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name, Edges::MayBePassed);
    harness.SaveScreenshot(name);
}

INSTANTIATE_TEST_SUITE_P(Screens, StarsTour, EveryEditionAndShape(), ShapeName);

}
}

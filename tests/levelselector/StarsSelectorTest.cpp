/*
 * Plays the stars selector and its statistics panel by pointer, and checks them against the
 * records that the tests write. Most tests open the selector, add tries and passes to the player's
 * records, and then rebuild a view with InitStreamView, InitLevelView or a second Open so that it
 * reflects them. The chosen stream's name is a static of the selector, which is how the level view
 * comes back after a level has been played. The statistics fixture adds a small course and a
 * written history, and the tour at the end looks at both views in different screen shapes.
 */
#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/TreasureChest.h"
#include "economy/inventory/InventoryActivator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/text/CanvasLabel.h"
#include "levelselector/StarsLevelSelector.h"
#include "levelselector/stats/StreamStats.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "support/game/Wardrobe.h"
#include "ui/menus/ParentalGate.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

/// The stars selector over the English course, played by pointer.
class StarsSelectorTest : public GameFixture {
protected:
    // The stream's name is static and would carry over from an earlier test, opening the selector
    // on that stream's levels; clearing it makes a test start on the streams.
    explicit StarsSelectorTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {
        BaseLevelSelector::OverrideLevelSelector(SceneName::StarsLevelSelector);
        StarsLevelSelector::currentStreamName.clear();
    }

    // On a second call the previous selector may still be there, so the wait asks for the end of
    // loading as well as for an instance.
    void Open() {
        Game::Instance()->ActivateModule(SceneName::StarsLevelSelector, true);
        WaitUntil([] { return static_cast<bool>(StarsLevelSelector::Instance()) && !Game::IsLoadingNextModule(); },
                  "the stars selector");
        harness.Run(0.5);
    }

    static StarsLevelSelector& Stars() { return *StarsLevelSelector::Instance(); }
    // The index counts the selector's own streams, which leave out those without active levels.
    // The tests copy names from here before they leave the selector, because they compare them
    // when it is gone.
    const std::shared_ptr<GameLevelStream>& Stream(int index) const { return Stars().Streams().at(index); }

    // Gives one try and one pass to each level of the stream. Views that are already built are not
    // touched here; the caller rebuilds or reopens them.
    void PassStream(int index) {
        for (const std::shared_ptr<GameLevel>& level : Stream(index)->streamLevels)
            playedLevels().AddTimes(level->FullName(), 1, 1);
    }

    // Children that are switched off are skipped, so an index here is a place among the buttons a
    // player can see.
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
    // With the whole first stream and one level of the second passed, the first button is marked
    // as passed, the second is open and the latest, and the third is locked.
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
    // The same rule one step down: level 0 is passed, level 1 is next and open, and level 2 waits
    // behind a lock.
    EXPECT_EQ(Stars().latestLevelButton, levels[1]->button);
    EXPECT_TRUE(levels[1]->button->IsInteractable());
    EXPECT_FALSE(levels[2]->button->IsInteractable());
    EXPECT_TRUE(levels[2]->lockIcon->ActiveSelf());
    // The second stream is not finished, and its bronze chest holds no cards.
    EXPECT_FALSE(Stars().levelMembers.bronzeChest->Cards().size());
    harness.SaveScreenshot("Stars_Levels");

    // The level runs, and the selector opens on the same stream afterwards.
    const std::string second = Stream(1)->streamLevels[1]->FullName();
    harness.Click(levels[1]->sceneObject);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the level");
    EXPECT_EQ(game().currentLevel()->FullName(), second);
    PlayToTheEnd();
    LeaveLevel();
    // Other screens may come between the level and the selector, so whichever module is found is
    // left until the selector exists. Between two scenes there may be no module, hence the test of
    // the reference.
    while (!StarsLevelSelector::Instance()) {
        if (const Ref<GameModule> screen = GameModule::FindModule()) screen->ExitModule();
        harness.Run(1);
    }
    harness.Run(2.5);
    EXPECT_EQ(Stars().State(), StarsLevelSelector::StarsLevelSelectorState::LevelView);
    // Playing the level to its end has passed it, so the latest button has moved from index 1 to
    // index 2.
    EXPECT_EQ(Stars().latestLevelButton, Stars().LevelButtons()[2]->button);
    harness.SaveScreenshot("Stars_AfterLevel");

    // Back to the streams.
    harness.Click("BackButton");
    EXPECT_EQ(Stars().State(), StarsLevelSelector::StarsLevelSelectorState::StreamView);
    // Going back must also clear the static name, or the next opening would return to the level
    // view.
    EXPECT_TRUE(StarsLevelSelector::currentStreamName.empty());
}

TEST_F(StarsSelectorTest, APassedStreamsBronzeChestPaysIntoTheInventoryAndStaysOpen) {
    Open();
    PassStream(0);
    // The view is given its own copy of the stream, so the selector's list is not shared with it.
    Stars().InitLevelView(Stream(0)->DeepCopy());
    const Ref<TreasureChest> chest = Stars().levelMembers.bronzeChest;
    ASSERT_TRUE(chest->sceneObject->ActiveInHierarchy());
    // One pass of each level is enough for the bronze chest but not for the gold one.
    EXPECT_TRUE(Stars().CanOpenChest(StarsLevelSelector::ChestLevel::bronze));
    EXPECT_FALSE(Stars().CanOpenChest(StarsLevelSelector::ChestLevel::gold));
    // Counted before the chest is opened, so that the cards it pays can be told from those the
    // player had.
    const size_t owned = PlayerInventory::Of(progress())->GetCardList().size();
    // The chests follow the levels: scroll down to them.
    harness.Find("LevelView/Grid")->GetComponent<ScrollView>()->SetVerticalPosition(0);
    harness.Run(0.3);
    harness.SaveScreenshot("Stars_ChestsClosed");
    // The tap goes to the chest's "Back" child, the part that carries its button; at the end of
    // the test the same button must be disabled.
    harness.Click(chest->sceneObject->FindChild("Back"));
    WaitUntil([&] { return chest->CardsMenu() && !chest->Cards().empty(); }, "the chest's cards");
    // Not recorded until the cards are stored.
    EXPECT_TRUE(progress().GetSetting<std::vector<std::string>>(ProgressID::treasureChest).empty());
    harness.Run(2);
    harness.SaveScreenshot("Stars_Chest");
    chest->Close();
    // A chest is recorded under its stream's name and a number, with 1 for bronze: a stream called
    // "A" would give "A_1".
    const std::string id = Stream(0)->StreamName() + "_1";
    // The opening is not recorded at once when the chest closes, so the progress is read again
    // until the id appears.
    WaitUntil(
        [&] {
            const auto opened = progress().GetSetting<std::vector<std::string>>(ProgressID::treasureChest);
            return std::ranges::find(opened, id) != opened.end();
        },
        "the chest's opening to be recorded");
    EXPECT_GT(PlayerInventory::Of(progress())->GetCardList().size(), owned);

    // Opening the selector again shows that the chest's state comes from the player's progress and
    // not from the chest object that was tapped.
    Open();
    Stars().InitLevelView(Stream(0)->DeepCopy());
    EXPECT_TRUE(Stars().IsChestOpened(StarsLevelSelector::ChestLevel::bronze));
    // Bronze is already open and one pass per level does not earn a higher chest, so nothing is
    // left to open.
    EXPECT_FALSE(Stars().HasOpenableChests());
    harness.Find("LevelView/Grid")->GetComponent<ScrollView>()->SetVerticalPosition(0);
    harness.Run(0.3);
    harness.SaveScreenshot("Stars_ChestOpened");
    EXPECT_FALSE(
        Stars().levelMembers.bronzeChest->sceneObject->FindChild("Back")->GetComponent<Button>()->IsInteractable());
}

TEST_F(StarsSelectorTest, TheStreamButtonsStepOnlyThroughStreamsWithLevelsAndANewPlayerStartsOnTheStreams) {
    // The only level of B is inactive, so B drops out and two streams remain. The levels must be
    // loaded before the selector opens and lists them.
    LoadLevels("#A:One\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n"
               "#B:Two\ntemplate: ClassicGame\ninactive: true\ncontentType: Letters\ncontent:\na, s\n"
               "#C:Three\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n");
    Open();
    ASSERT_EQ(Stars().Streams().size(), 2u);
    playedLevels().AddTimes("A:One", 1, 1);
    Stars().InitLevelView(Stars().Streams()[0]->DeepCopy());
    const Ref<SceneObject> next = harness.Find("LevelView/Next");
    ASSERT_TRUE(next->ActiveSelf());
    // The step from A lands on C, passing over B.
    harness.Click(next);
    EXPECT_EQ(StarsLevelSelector::currentStreamName, "C");

    // Changing the player clears the static stream name; otherwise Bea would start in the stream
    // that Aino had open.
    PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Bea", -102));
    EXPECT_TRUE(StarsLevelSelector::currentStreamName.empty());
}

TEST_F(StarsSelectorTest, TheInventorysOwnFigureTriesACrownOnAndOff) {
    Open();
    ASSERT_TRUE(Stars().inventoryActivator);
    // The shared helper does the dressing and its checks; this test only proves that the
    // selector's own inventory can be used for it.
    TryOnTheCrown(harness, progress(), *Stars().inventoryActivator, "Stars_Wardrobe");
}

TEST_F(StarsSelectorTest, TheRobotOpensTheStreamToPlayAndStartsItsNextLevel) {
    Open();
    PassStream(0);
    // Both names are read now because the robot leaves this selector when it starts the level.
    const std::string expected = Stream(1)->streamLevels[0]->FullName();
    const std::string stream = Stream(1)->StreamName();
    // The robot is switched on before the selector opens again, so it acts on the new screen, and
    // it gets a longer wait because it has to choose both a stream and a level.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    Open();
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the robot's level", 120);
    // Switched off before the checks, so that it does not go on playing while they read the
    // current level.
    Tolvani::TolvaniInstance()->SetTestRobotActive(false);
    EXPECT_EQ(StarsLevelSelector::currentStreamName, stream);
    EXPECT_EQ(game().currentLevel()->FullName(), expected);
}

/// The stream statistics panel over a small course whose history the test writes.
class StreamStatsTest : public StarsSelectorTest {
protected:
    // A fixed base for the tries' start times. The tests add steps of 1000 to it, which gives the
    // tries a clear order.
    static constexpr int64_t START = 1'780'000'000'000;

    // The levels are replaced after the base has set the game up and before the selector opens.
    // All four belong to one stream, in the order Never, Once, Thrice, Spelling; the last has
    // another template and shows the name Tavaus.
    void SetUp() override {
        StarsSelectorTest::SetUp();
        LoadLevels("#Letters:Never\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n"
                   "#Letters:Once\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n"
                   "#Letters:Thrice\ntemplate: ClassicGame\ncontentType: Letters\ncontent:\na, s\n"
                   "#Letters:Spelling\ntemplate: WordForming\nvisibleName: Tavaus\ncontent:\nsika\n");
        Open();
    }

    /// A try of the level with its result, and a mini-log of it unless `logged` is false.
    void Played(const std::string& level, int correct, int wrong, int64_t start, float seconds,
                std::vector<ProtoMiniLogTrial> trials = {}, bool logged = true) {
        // A try counts as a pass only when more answers were right than wrong: 3 to 1 passes, 2 to
        // 2 does not.
        playedLevels().AddTimes(level, 1, correct > wrong ? 1 : 0);
        playedLevels().LevelPlayed(level, correct, wrong, start);
        // Without a mini-log the try keeps its result but has no playing time, which the panel
        // shows as "N/A".
        if (!logged) return;
        const auto log = std::make_shared<ProtoMiniLog>();
        // The log carries the same level name and start as the try recorded above, which is what
        // the two have in common.
        log->levelName = level;
        log->startDate = start;
        log->levelTime = seconds;
        log->trials = std::move(trials);
        ASSERT_TRUE(player().MiniLogs()->SaveMiniLog(log));
    }

    static ProtoMiniLogTrial Trial(const char* target, const char* answer) {
        ProtoMiniLogTrial trial;
        trial.target = target;
        trial.answer = answer;
        // The view makes this a comparison of the texts; two plain char pointers would be compared
        // by address.
        trial.answerWasCorrect = std::string_view(target) == answer;
        return trial;
    }

    // Valid only while the selector is open, because the panel belongs to it.
    StreamStats& Panel() const { return *Stars().streamStats; }

    void OpenPanel() {
        Stars().InitLevelView(Stream(0)->DeepCopy());
        harness.Run(0.3);
        harness.Click("LevelView/StatsButton");
        harness.Run(0.3);
        // When the panel is already showing, no gate stands in the way, and looking for one to
        // answer would be wrong.
        if (Panel().sceneObject->ActiveSelf()) return;
        // The statistics are for an adult.
        harness.Find("ParentalGate")->GetComponent<ParentalGate>()->Ask(10);
        harness.Run(0.3);
        // Ask(10) sets a known question, so the typed 16 can answer it.
        harness.Type("16");
        harness.Press(KeyCode::Return);
        harness.Run(0.5);
    }

    // Reads the titles in the order the panel holds its rows, so a sort can be checked with one
    // comparison.
    std::vector<std::string> LevelOrder() const {
        std::vector<std::string> names;
        for (const Ref<LevelStats>& row : Panel().LevelRows())
            names.push_back(row->levelName->text);
        return names;
    }
};

TEST_F(StreamStatsTest, EachLevelShowsItsTriesTimeAndScoreAndTheListsSortByTheirHeaders) {
    // Once gets 3 of 4 right, which is 75%, in 125.4 seconds, shown as 2m 5s. Thrice goes from 25%
    // to 50% to 100%, and its middle try has no log.
    Played("Letters:Once", 3, 1, START, 125.4f);
    Played("Letters:Thrice", 1, 3, START + 1000, 40);
    Played("Letters:Thrice", 2, 2, START + 2000, 0, {}, false);
    Played("Letters:Thrice", 4, 0, START + 3000, 61);
    OpenPanel();
    ASSERT_TRUE(Panel().sceneObject->ActiveSelf()) << "the chart button opens the panel past the gate";
    const auto rows = Panel().LevelRows();
    ASSERT_EQ(rows.size(), 4u);

    // Rows start in the stream's order, so row 0 is the level without a try: it has no time,
    // score, count or graph.
    EXPECT_EQ(rows[0]->levelTime->text, "N/A");
    EXPECT_EQ(rows[0]->levelPercentage->text, "N/A");
    EXPECT_FALSE(rows[0]->timesPlayed->sceneObject->ActiveSelf());
    EXPECT_FALSE(rows[0]->graph->sceneObject->ActiveSelf());

    EXPECT_EQ(rows[1]->levelTime->text, "2m 5s");
    EXPECT_EQ(rows[1]->levelPercentage->text, "75%");
    EXPECT_EQ(rows[1]->timesPlayed->text, "x1");
    EXPECT_FALSE(rows[1]->graph->sceneObject->ActiveSelf()) << "one try has no graph";

    const LevelGraph& graph = *rows[2]->graph;
    EXPECT_TRUE(graph.sceneObject->ActiveSelf());
    // Three tries are spread evenly from 0 to 1, so the second stands at 0.5. The height is the
    // share of right answers: 1 of 4 gives 0.25 for the first try.
    ASSERT_EQ(graph.lineRenderer->points.size(), 3u);
    EXPECT_FLOAT_EQ(graph.lineRenderer->points[1].x, 0.5f);
    EXPECT_FLOAT_EQ(graph.lineRenderer->points[2].x, 1);
    EXPECT_FLOAT_EQ(graph.lineRenderer->points[0].y, 0.25f);
    EXPECT_EQ(graph.Markers().size(), 2u);
    // The graph opens on the latest try, so the row shows 61 seconds as 1m 1s and 4 of 4 as 100%.
    EXPECT_EQ(graph.tryNum->text, "T3");
    EXPECT_EQ(rows[2]->levelTime->text, "1m 1s");
    EXPECT_EQ(rows[2]->levelPercentage->text, "100%");
    // The slider steps back to the try whose log is gone.
    graph.slider->SetValue(1);
    // The slider counts from 0, so the value 1 is the second try: 2 right of 4 gives 50, and the
    // missing log leaves the time at 0. The row keeps this state for the sort that follows.
    EXPECT_EQ(graph.tryNum->text, "T2");
    EXPECT_EQ(rows[2]->levelTime->text, "N/A");
    EXPECT_EQ(rows[2]->time, 0);
    EXPECT_EQ(rows[2]->percentage, 50);
    harness.SaveScreenshot("StreamStats_Levels");

    // A level goes by the title the parent sees elsewhere; time: ascending, descending, ascending; ties keep the
    // stream's order.
    harness.Click("StreamStats/Board/Levels/Header/ByTime");
    // Never, Thrice and Tavaus count as 0, Thrice because its slider stands on the try without a
    // time, so only Once with its 125.4 seconds moves to the end. The second tap gives the exact
    // reverse, ties included.
    EXPECT_EQ(LevelOrder(), (std::vector<std::string>{"Never", "Thrice", "Tavaus", "Once"}));
    harness.Click("StreamStats/Board/Levels/Header/ByTime");
    EXPECT_EQ(LevelOrder(), (std::vector<std::string>{"Once", "Tavaus", "Thrice", "Never"}));
    harness.Click("StreamStats/Board/Levels/Header/ByTime");
    EXPECT_EQ(Panel().LevelSorting(), StreamStatsSorting::time);
    harness.Click("StreamStats/Board/Levels/Header/ByName");
    // Sorting by name restores the stream's order and not the alphabet's, which would put Tavaus
    // before Thrice.
    EXPECT_EQ(LevelOrder(), (std::vector<std::string>{"Never", "Once", "Thrice", "Tavaus"}));

    // Escape hides the panel and leaves the level view as it was.
    harness.Press(KeyCode::Escape);
    harness.Run(0.2);
    EXPECT_FALSE(Panel().sceneObject->ActiveSelf());
    EXPECT_EQ(Stars().State(), StarsLevelSelector::StarsLevelSelectorState::LevelView);
}

TEST_F(StreamStatsTest, TheLevelsSortBackToTheStreamsOrderAfterThePanelIsOpenedAgain) {
    Played("Letters:Once", 3, 1, START, 125.4f);
    Played("Letters:Thrice", 4, 0, START + 1000, 40);
    OpenPanel();
    harness.Click("StreamStats/Board/Levels/Header/ByTime");
    // The two levels without a try count as 0, then come 40 and 125.4 seconds. The list must
    // really be out of the stream's order here, or opening it again would prove nothing.
    ASSERT_EQ(LevelOrder(), (std::vector<std::string>{"Never", "Tavaus", "Thrice", "Once"}));
    harness.Press(KeyCode::Escape);
    harness.Run(0.2);

    // The rows come back in the order the sort left them, each showing the level of its new place.
    OpenPanel();
    ASSERT_TRUE(Panel().sceneObject->ActiveSelf());
    EXPECT_EQ(LevelOrder(), (std::vector<std::string>{"Never", "Once", "Thrice", "Tavaus"}));
    // The first tap on the name header keeps the stream's order and the second turns it round, so
    // the panel has not kept the sort by time from before.
    harness.Click("StreamStats/Board/Levels/Header/ByName");
    EXPECT_EQ(LevelOrder(), (std::vector<std::string>{"Never", "Once", "Thrice", "Tavaus"}));
    harness.Click("StreamStats/Board/Levels/Header/ByName");
    EXPECT_EQ(LevelOrder(), (std::vector<std::string>{"Tavaus", "Thrice", "Once", "Never"}));
}

TEST_F(StreamStatsTest, ItemsGatherThePracticeTrialsOfTheStreamAndAPressedBlockShowsItsAnswer) {
    // Of these four trials, "s" and "ka" are each answered right once and wrong once. With "a"
    // from the next level that makes three items.
    Played("Letters:Once", 2, 2, START, 30, {Trial("s", "s"), Trial("ka", "ka"), Trial("s", "a"), Trial("ka", "sa")});
    Played("Letters:Thrice", 1, 0, START + 1000, 30, {Trial("a", "a")});
    Played("Letters:Spelling", 0, 1, START + 2000, 30, {Trial("sika", "kisa")});
    // Called directly with the player and the stream, so the gathering is checked apart from the
    // panel that shows it.
    const StreamStats::ItemData items = StreamStats::GetStreamItemData(player(), *Stream(0));
    EXPECT_EQ(items.size(), 3u) << "the spelling level gives no items";
    EXPECT_FALSE(items.contains("sika"));

    OpenPanel();
    harness.Click("StreamStats/Board/Tabs/ItemsTab");
    harness.Run(0.2);
    const auto rows = Panel().ItemRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->ItemName(), "a");
    // Before a header is tapped the rows stand alphabetically as a, ka, s, so "ka" is at index 1
    // here and at index 2 after the sort below.
    EXPECT_EQ(rows[1]->ItemName(), "ka");
    EXPECT_EQ(rows[1]->itemNameObj->text, "ka");
    // One right answer out of two gives 50%, and each of the two trials has its own block.
    EXPECT_EQ(rows[1]->correctPercentageObj->text, "50%");
    EXPECT_EQ(rows[1]->timesShownObj->text, "x2");
    ASSERT_EQ(rows[1]->Blocks().size(), 2u);

    // One-letter names come before two-letter ones, whatever the letters.
    harness.Click("StreamStats/Board/Items/Header/ByName");
    harness.Click("StreamStats/Board/Items/Header/ByName");
    EXPECT_EQ(Panel().ItemSorting(), ItemStatsSorting::name) << "the list starts by name, so two taps come back";
    std::vector<std::string> names;
    for (const Ref<ItemStats>& row : Panel().ItemRows())
        names.push_back(row->ItemName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "s", "ka"}));

    // Holding the wrong "ka" answer shows what was chosen instead.
    const Ref<ItemStats> ka = Panel().ItemRows()[2];
    // The blocks follow the order of the trials, so index 1 is the second "ka", which was answered
    // with "sa".
    const Ref<Image> wrong = ka->Blocks()[1];
    // The button is pressed and not released, because the tooltip shows only while the block is
    // held.
    harness.MouseDown(harness.ScreenPointOf(wrong->sceneObject));
    harness.Run(0.1);
    const ItemStatsTooltip& tip = *Panel().tooltip;
    EXPECT_TRUE(tip.sceneObject->ActiveSelf());
    EXPECT_EQ(tip.tryNum->text, "T2");
    EXPECT_EQ(tip.targetItem->text, "ka");
    EXPECT_TRUE(tip.wrongAnswer->sceneObject->ActiveSelf());
    EXPECT_EQ(tip.wrongAnswer->text, "sa");
    harness.SaveScreenshot("StreamStats_Items");
    // Releasing the button must hide the tooltip again.
    harness.MouseUp();
    harness.Run(0.1);
    EXPECT_FALSE(tip.sceneObject->ActiveSelf());
}

/// Two boxes share more than the pixel that rounding may give to boxes that only meet.
bool Overlap(const Rect& a, const Rect& b) {
    // Both sides of the shared box must be larger than 1: a strip 1 wide and 50 high is taken for
    // rounding, one 2 wide and 50 high is an overlap.
    const Rect shared = a.Intersection(b);
    return shared.width > 1 && shared.height > 1;
}

/// What a parent sees of the stars selector at each shape of screen, in both courses.
class StarsTour : public testing::WithParamInterface<ScreenShape>, public StarsSelectorTest {
protected:
    StarsTour() : StarsSelectorTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(StarsTour, TheStreamsAndALevelViewWithItsChests) {
    Open();
    PassStream(0);
    PassStream(1);
    // The stream view was built before the passes were recorded, so it is built again to show
    // them.
    Stars().InitStreamView();
    harness.Run(0.5);
    std::string name = fmt::format("tour-Stars-Streams-{}", GetParam().name);
    // Content may run past the screen's edges in both views, so only the rest of the layout is
    // held to be tidy.
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name, Edges::MayBePassed);
    harness.SaveScreenshot(name);
    // This stream was passed above, so its levels have counts of passes for the last part of the
    // test to measure.
    Stars().InitLevelView(Stream(1)->DeepCopy());
    harness.Run(0.5);
    name = fmt::format("tour-Stars-Levels-{}", GetParam().name);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name, Edges::MayBePassed);
    harness.SaveScreenshot(name);

    // Nothing stands over the grid of levels, so every level is whole where it is shown and a tap on it starts it.
    const Rect grid = ScreenRectOf(*harness.Find("LevelView/Grid")->GetComponent<RectTransform>());
    for (const char* control : {"BackButton", "CoinCounter", "LevelView/Title", "LevelView/StarCount",
                                "LevelView/StatsButton", "LevelView/Previous", "LevelView/Next", "InventoryButton",
                                "AvatarButton", "PetsButton", "ShopButton", "StickerBookButton"}) {
        const Ref<SceneObject> object = SceneObject::Find(control);
        // Not every course or view has each of these controls, so one that is not found is skipped
        // and the same list serves both editions.
        if (!object) continue;
        EXPECT_FALSE(Overlap(ScreenRectOf(*object->GetComponent<RectTransform>()), grid))
            << control << " stands over the levels";
    }
    // A level's count of passes keeps off its picture.
    int counts = 0;
    std::vector<std::string> covered;
    for (const Ref<StarsLevelButton>& level : Stars().LevelButtons()) {
        // A level that shows no count has nothing that could cover its picture, so it is neither
        // measured nor counted.
        if (!level->timesPlayedText->sceneObject->ActiveInHierarchy()) continue;
        ++counts;
        const Rect icon = ScreenRectOf(*level->levelIcon->sceneObject->GetComponent<RectTransform>());
        const Rect tries = ScreenRectOf(*level->timesPlayedText->sceneObject->GetComponent<RectTransform>());
        // The names are collected and checked once after the loop, so a failure lists the affected
        // levels together.
        if (Overlap(icon, tries)) covered.push_back(level->sceneObject->name);
    }
    EXPECT_THAT(covered, testing::IsEmpty()) << "the levels whose count of passes covers their picture";
    // Without this, a screen that shows no counts would pass the check above with an empty list.
    EXPECT_GT(counts, 0) << "the passed levels show how often they were passed";
}

INSTANTIATE_TEST_SUITE_P(Screens, StarsTour, EveryEditionAndShape(), ShapeName);

}
}

/*
 * Plays the desk and list selectors by pointer and compares what they show with the loaded levels,
 * the chooser and the player's records. The base fixture starts the game in a given edition and
 * window size, and the derived fixtures only fix or parameterize those. Tests record results first
 * and open the screen afterwards, so that the opened screen has them to show. Positions are
 * compared as screen rectangles, with a small tolerance for rounding.
 */
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/choosers/LevelChooser.h"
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
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "support/game/PlayerFixture.h"
#include "support/game/ScreenCheck.h"

namespace WendraGame {
namespace {

// Stands in for the real chooser when a test needs a desk with no level left; the empty list is
// what leads to the diploma.
class NothingLeft : public LevelChooser {
    LevelList FindNextPlayLevels(int, IGenericModuleChooser&, const std::vector<std::string>&) override { return {}; }
};

class Selectors : public testing::Test {
protected:
    // The edition is selected before the scene starts, and the player is set once the
    // initializer's scene is running.
    explicit Selectors(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : harness(width, height) {
        GameConstants::SelectEdition(edition);
        harness.StartSceneText("[{TolvaniInitializer: {}}]", "InfoScreen");
        PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", -101));
    }

    // The extra second after loading lets the screen settle before its texts and rectangles are
    // read. The assertion ends only this helper when loading does not finish.
    void Open(SceneName scene) {
        Game::Instance()->ActivateModule(scene, true);
        ASSERT_TRUE(harness.RunUntil([] { return !Game::IsLoadingNextModule(); }));
        harness.Run(1);
    }

    // Records three tries and one pass, so the level counts as passed and its card reads 3 tries.
    static void Pass(const GameLevel& level) {
        PlayerHandler::CurrentPlayer()->playedLevels()->AddTimes(level.FullName(), 3, 1);
    }
    // The path must lead to an object that has a label itself; a label on a child is not looked
    // for.
    std::string TextOf(std::string_view path) const { return harness.Find(path)->GetComponent<Label>()->text; }
    Rect RectOf(const Ref<SceneObject>& object) const { return ScreenRectOf(*object->GetComponent<RectTransform>()); }
    Ref<SceneObject> Arrow(std::string_view side) const { return harness.Find("Page")->FindChild(std::string(side)); }
    /// Taps the arrow beside the stream tabs, as a parent would, until the tab is whole in the row.
    void BringIntoView(const Ref<SceneObject>& tab) {
        // Only the right edge is compared, so this brings in tabs that lie further on, not ones
        // already scrolled past on the left. Half a pixel is allowed for rounding, and 20 taps are
        // the limit, so an arrow that does nothing cannot hang the test.
        for (int taps = 0; taps < 20 && RectOf(tab).Max().x > RectOf(harness.Find("StreamRow")).Max().x + 0.5f;
             ++taps) {
            harness.Click(Arrow("LaterStreams"));
            harness.Run(1);
        }
    }

    Harness harness;
};

// One expected stream: `stream` is both the name of the tab's object and the end of its sound's
// path, `title` is what the tab reads, and `firstLevel` is the name on the first card once the tab
// is tapped.
struct StreamTitle {
    GameID edition;
    std::string stream, title, firstLevel;
};

class StreamTitles : public testing::WithParamInterface<StreamTitle>, public Selectors {
protected:
    // GetParam is static in GoogleTest, so it can be read here, before the base fixture is built.
    StreamTitles() : Selectors(GetParam().edition) {}
};

TEST_F(Selectors, TheDeskOffersTheNextLevelAndAtLastADiploma) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    Pass(*levels[0]);
    Open(SceneName::DeskLevelSelector);
    // The header must match the selector's own choice, and the next check makes sure that this
    // choice has moved on from the level just passed.
    EXPECT_EQ(TextOf("Header"), GameModule::FindModule<DeskLevelSelector>()->GetNextLevel()->VisibleName());
    EXPECT_NE(TextOf("Header"), levels[0]->VisibleName());

    GameSettings::levelSelection->levelChooser = std::make_shared<NothingLeft>();
    Open(SceneName::DeskLevelSelector);
    harness.SaveScreenshot("Diploma");
    EXPECT_EQ(TextOf("PlayerName"), "Aino");
    // With the diploma showing, a tap on the level button must not start loading anything.
    harness.Click("LevelButton");
    EXPECT_FALSE(Game::IsLoadingNextModule());
}

TEST_F(Selectors, TheListReopensOnTheLastStreamAndCountsTries) {
    const GameLevelStream& second = *GameLevels::Instance().GetStreamsReference().at(1);
    Open(SceneName::ListLevelSelector);
    harness.Click(harness.Find("Streams")->Children().at(1));
    // The tries are recorded after the tab was chosen and while the list is open, so the count of
    // 3 below can come only from opening the list again.
    Pass(*second.streamLevels[0]);

    Open(SceneName::ListLevelSelector);
    EXPECT_EQ(TextOf("Levels/Level/Name"), second.streamLevels[0]->VisibleName());
    EXPECT_EQ(TextOf("Levels/Level/Tries/Count"), "3");
}

TEST_P(StreamTitles, TheListNamesAStreamInWordsAParentReadsAndSaysItWhenTouched) {
    Open(SceneName::ListLevelSelector);
    std::vector<std::string> heard;
    // The listener is added before the tap, so the sound cannot start unheard.
    SoundEngine::Instance()->OnPlayingStarted.Add(
        [&](const PlayingSound& sound) { heard.push_back(sound.sourceName()); });
    const Ref<SceneObject> button = harness.Find("Streams/" + GetParam().stream);
    EXPECT_EQ(button->GetComponentInChildren<Label>()->text, GetParam().title);
    // In a row that is wider than the window the tab may be cut or out of sight, and a pointer tap
    // needs it in view.
    BringIntoView(button);
    harness.Click(button);
    harness.Run(1);
    EXPECT_EQ(TextOf("Levels/Level/Name"), GetParam().firstLevel);
    // Other sounds may play as well, and the source name may have a longer path in front, so only
    // one matching ending is required.
    EXPECT_THAT(heard, testing::Contains(testing::EndsWith("sound/streams/" + GetParam().stream)));
}

class SmallList : public Selectors {
protected:
    // At 800 by 700 the window is narrower in proportion than 4:3, which is about 1.33 against
    // 1.14 here.
    SmallList() : Selectors(GameID::Pimora, 800, 700) {}
};

TEST_F(SmallList, OnANarrowWindowTheDesksBookAndBannerStandInTheMiddle) {
    Open(SceneName::DeskLevelSelector);
    harness.SaveScreenshot("desk-800x700");
    ExpectTidyScreen(Vec2(800, 700), "the desk");
    // The middle of an 800 wide window is 400, and one pixel either way is allowed.
    for (const char* part : {"LevelButton", "Banner"})
        EXPECT_NEAR(RectOf(harness.Find(part)).Center().x, 400, 1) << part;
    // The room's picture reaches past the left edge, so that its table, right of the picture's middle, stands under
    // the book.
    EXPECT_LT(RectOf(harness.Find("Walls")).x, 0);
}

TEST_F(SmallList, OnANarrowWindowTheListFillsThePageWithWordsAParentCanRead) {
    Open(SceneName::ListLevelSelector);
    harness.SaveScreenshot("list-800x700");
    ExpectTidyScreen(Vec2(800, 700), "the list");
    const Rect grid = ScreenRectOf(*harness.Find("LevelGrid")->GetComponent<RectTransform>());
    const Rect levels = ScreenRectOf(*harness.Find("Levels")->GetComponent<RectTransform>());
    // The cards' container must be at least as tall as the grid's area; more is fine.
    EXPECT_GE(levels.height, grid.height) << "the cards leave the lower part of the page empty";
    const Rect card = ScreenRectOf(*harness.Find("Levels/Level")->GetComponent<RectTransform>());
    EXPECT_GE(card.width, 125) << "the cards and their words shrink too far to read";
}

class StreamTabs : public testing::WithParamInterface<ScreenShape>, public Selectors {
protected:
    StreamTabs() : Selectors(GetParam().edition, GetParam().width, GetParam().height) {}

    /// A tab that the row's edge cuts, or that lies beyond it, on the given side (-1 left, 1 right).
    bool TabsHiddenOn(int side) const {
        // A tab counts as hidden only when it passes the edge by more than half a pixel: with a
        // row ending at 700, a tab ending at 700.4 is whole and one ending at 701 is cut.
        const Rect row = RectOf(harness.Find("StreamRow"));
        for (const Ref<SceneObject>& tab : harness.Find("Streams")->Children()) {
            const Rect rect = RectOf(tab);
            if (side < 0 && rect.x < row.x - 0.5f) return true;
            if (side > 0 && rect.Max().x > row.Max().x + 0.5f) return true;
        }
        return false;
    }
};

TEST_P(StreamTabs, EveryTabIsInViewOrAnArrowShowsTheWayAndBringsItIn) {
    Open(SceneName::ListLevelSelector);
    // Comparing for equality checks both directions: a missing arrow fails when a tab is hidden,
    // and so does an arrow that leads nowhere.
    EXPECT_EQ(Arrow("EarlierStreams")->ActiveInHierarchy(), TabsHiddenOn(-1));
    EXPECT_EQ(Arrow("LaterStreams")->ActiveInHierarchy(), TabsHiddenOn(1));
    harness.SaveScreenshot(std::string("list-tabs-") + GetParam().name);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), "the list's first tabs");

    // The loop ends when the arrow goes or after 20 taps; the check after it tells the two apart.
    for (int taps = 0; taps < 20 && Arrow("LaterStreams")->ActiveInHierarchy(); ++taps) {
        harness.Click(Arrow("LaterStreams"));
        harness.Run(1);
    }
    EXPECT_FALSE(Arrow("LaterStreams")->ActiveInHierarchy());
    EXPECT_FALSE(TabsHiddenOn(1)) << "the last tab stays cut when the arrow has gone";
    EXPECT_EQ(Arrow("EarlierStreams")->ActiveInHierarchy(), TabsHiddenOn(-1));

    const std::vector<Ref<SceneObject>> tabs = harness.Find("Streams")->Children();
    harness.Click(tabs.back());
    harness.Run(1);
    // The tabs follow the order of the streams, so the last tab must open the first level of the
    // last stream.
    const GameLevelStream& last = *GameLevels::Instance().GetStreamsReference().back();
    EXPECT_EQ(TextOf("Levels/Level/Name"), last.streamLevels.front()->VisibleName());
    harness.SaveScreenshot(std::string("list-last-tab-") + GetParam().name);
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), "the list's last tabs");
}

// Both editions run at the same four sizes, from the narrow 800 by 700 to the wide 1600 by 720.
INSTANTIATE_TEST_SUITE_P(, StreamTabs,
                         testing::Values(ScreenShape{"fi-800x700", GameID::Pimora, 800, 700},
                                         ScreenShape{"en-800x700", GameID::WendraLearnEditable, 800, 700},
                                         ScreenShape{"fi-4x3", GameID::Pimora, 1024, 768},
                                         ScreenShape{"fi-16x9", GameID::Pimora, 1280, 720},
                                         ScreenShape{"fi-20x9", GameID::Pimora, 1600, 720},
                                         ScreenShape{"en-4x3", GameID::WendraLearnEditable, 1024, 768},
                                         ScreenShape{"en-16x9", GameID::WendraLearnEditable, 1280, 720},
                                         ScreenShape{"en-20x9", GameID::WendraLearnEditable, 1600, 720}),
                         ShapeName);

// GoogleTest allows only letters, digits and underscores in these names, so the stream's name with
// its space would not do. The edition's name works as long as each edition has one entry here.
INSTANTIATE_TEST_SUITE_P(
    , StreamTitles,
    testing::Values(StreamTitle{GameID::WendraLearnEditable, "More sounds", "More sounds", "g o c"},
                    StreamTitle{GameID::Pimora, "DurationPractice", "Lyhyt vai pitkä äänne", "Pitkä vokaali"}),
    [](const auto& info) { return EnumName(info.param.edition); });

}

}

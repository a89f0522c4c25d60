/*
 * Exercises the path from level text to streams of levels, and how levels are then looked up,
 * copied and given pictures. The lookup, placeholder and copy tests pass the same text to Load and
 * query the resulting database, while play counts held by the player side decide which level a
 * placeholder turns into. Expected error messages are registered with the harness before the call
 * that raises them. The last test covers word knowledge, which is stored apart from levels.
 */
#include "content/ContentFixture.h"
#include "content/FreeStyleItemKnownChecker.h"
#include "content/LevelIconCollection.h"
#include "content/LevelSetAsset.h"
#include "engine/render/Sprite.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;
using LevelsDatabase = ContentFixture;

// Practice has one real level and two placeholders. The one pointing at Stories yields a level,
// the one pointing at the absent Nowhere yields none, so a copy of Practice holds two levels.
constexpr std::string_view LEVELS = R"(
#Practice:One
template: ClassicGame
#Practice:Next story
referenceNextLevelFromStream: Stories
#Practice:Dangling
referenceNextLevelFromStream: Nowhere
#Stories:A
template: StoryGame
#Stories:B
template: StoryGame
#Stories:C
template: StoryGame
#Songs:Only
template: SongDemo
)";

TEST_F(LevelsDatabase, LookupsIgnoreCaseAndShortNamesMeanTheMainStream) {
    Load(LEVELS);
    EXPECT_EQ(Level("stories:b").FullName(), "Stories:B");
    EXPECT_EQ(Level("ONE").FullName(), "Practice:One");
    EXPECT_EQ(Levels().GetLevel("Stories:D", false), nullptr);
    // A exists only in Stories, but a name without a stream is searched in Practice alone. Passing
    // false keeps the miss silent, whereas the same call without it reports an error.
    EXPECT_EQ(Levels().GetLevel("A", false), nullptr);

    harness.ExpectError("Could not find level A in default stream Practice");
    EXPECT_EQ(Levels().GetLevel("A"), nullptr);
}

TEST_F(LevelsDatabase, APlaceholderBecomesTheLeastTriedLevelOfItsStream) {
    Load(LEVELS);
    Played().AddTimes("Stories:A", 3, 0);
    Played().AddTimes("Stories:B", 1, 0);
    Played().AddTimes("Stories:C", 1, 0);
    // B and C tie at one play against three for A, and the tie goes to B, which comes first in the
    // text.
    EXPECT_THAT(Names(Levels().CopyStream("Practice")->streamLevels), ElementsAre("Practice:One", "Stories:B"));

    // With the counts gone all three stories tie, so the first one, A, is chosen.
    PlayerHandler::Reset();
    EXPECT_THAT(Names(Levels().CopyStream("Practice")->streamLevels), ElementsAre("Practice:One", "Stories:A"));
}

TEST_F(LevelsDatabase, ChangingACopyLeavesTheDatabaseAlone) {
    Load(LEVELS);
    const auto copy = Levels().CopyStream("Practice");
    copy->SetStreamName("Mine");
    for (const auto& level : copy->streamLevels)
        level->settings->inactive = true;

    // The placeholder was already replaced when the stream was renamed, hence Mine:A. That level
    // is a copy too, so its inactive flag does not reach Stories:A.
    EXPECT_THAT(Names(copy->streamLevels), ElementsAre("Mine:One", "Mine:A"));
    EXPECT_FALSE(Level("Practice:One").settings->inactive);
    EXPECT_FALSE(Level("Stories:A").settings->inactive);
    EXPECT_EQ(Levels().GetStreamsCopy().size(), 3u);
    EXPECT_EQ(Levels().GetStreamsCopy(false).size(), 2u);
}

TEST_F(LevelsDatabase, AFileThatCannotBeLoadedGivesAnEmptyDatabase) {
    harness.ExpectError("Levels file not found: levels/none.txt");
    GameLevels::LevelsResourcePath = "levels/none.txt";
    EXPECT_TRUE(GameLevels::LoadDefaultLevelsFile()->GetLevelList().empty());

    for (const char* error : {"Error reading levels file:levelfiles/broken.txt", "Error loading default levels file!",
                              "Failed to verify module params", "Unknown module parameter speed"}) {
        harness.ExpectError(error);
    }
    // The path is static and must be set before the load. A broken file is expected to raise four
    // messages and a missing one a single message, yet both give an empty object rather than null.
    GameLevels::LevelsResourcePath = "levelfiles/broken.txt";
    EXPECT_TRUE(GameLevels::LoadDefaultLevelsFile()->GetLevelList().empty());
}

TEST_F(LevelsDatabase, LevelPicturesComeFromTheCollectionAndFallBackToStandIns) {
    const auto ladder = std::make_shared<Sprite>();
    const auto star = std::make_shared<Sprite>();
    const auto missing = std::make_shared<Sprite>();
    const auto demo = std::make_shared<Sprite>();
    const LevelIconCollection icons{.icons = {{"laddergame", ladder}, {"Star", star}}};

    GameLevel level("LadderGameModern");
    level.settings->iconOverlay = "overlays/Star.png";
    // The key laddergame serves LadderGameModern, and overlays/Star.png is reduced to Star. The
    // base picture comes first, the overlay second.
    EXPECT_THAT(level.GetLevelPicture(&icons), ElementsAre(ladder, star));

    // An explicit icon replaces the lookup by level name: when it is not found, the ladder is not
    // used as a second try.
    level.settings->levelIcon = "LevelIcons/NoSuchIcon";
    EXPECT_EQ(level.GetLevelPicture(&icons, missing, demo), missing);
    level.analysisSettings().levelIntention = LevelIntention::DEMO;
    EXPECT_EQ(level.GetLevelPicture(&icons, missing, demo), demo);
    EXPECT_EQ(GameLevel().GetLevelPicture(&icons, missing, demo), missing);
}

TEST_F(LevelsDatabase, AnEditionWithoutLevelSetsHasNoDefaultSet) {
    EXPECT_EQ(LevelSetAsset::GetDefaultLevelSetName(), std::nullopt);
}

TEST_F(LevelsDatabase, FreeStyleWordsAreRememberedForEachTrial) {
    const FreeStyleItemKnownChecker checker;
    checker.SetKnown("one", "on", true);
    checker.SetKnown("two", "no", true);
    EXPECT_TRUE(checker.IsKnown("one", "on"));
    EXPECT_FALSE(checker.IsKnown("two", "on"));

    EXPECT_TRUE(checker.ClearKnowledge("one"));
    // The result tells whether there was anything to clear, so a repeat gives false. Words under
    // the other key stay known.
    EXPECT_FALSE(checker.ClearKnowledge("one"));
    EXPECT_FALSE(checker.IsKnown("one", "on"));
    EXPECT_TRUE(checker.IsKnown("two", "no"));
}

}
}

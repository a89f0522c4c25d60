/*
 * Checks the star game from its stored constellations up to whole levels. Patterns are first
 * built, written and read mostly without a scene; a small scene with a camera and a sky then tries
 * how stars are placed, shot and reset; finally whole levels are played through GameFixture. The
 * sky's pattern id and star count link these parts: trials add stars, both values are saved, and
 * the next level starts from them. Since stars fly in and burst over many frames, the helpers wait
 * for the sky to settle before counts are compared.
 */
#include "content/GameLevels.h"
#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/star/StarEffects.h"
#include "ingame/games/star/StarGame.h"
#include "ingame/games/star/StarPattern.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame::stargame {
namespace {

using Point = StarPatternPoints::Point;

/// A pattern of chains; each is a loop or not, and its points.
std::shared_ptr<StarPatternPoints> Pattern(std::vector<std::pair<bool, std::vector<Vec2>>> chains) {
    auto pattern = std::make_shared<StarPatternPoints>("test");
    for (const auto& [loop, points] : chains) {
        Point* root = nullptr;
        Point* last = nullptr;
        for (const Vec2& p : points) {
            // The first point has no predecessor and is made as the root of a new chain; the
            // others hang on the point before them. The pattern owns the points, so the raw
            // pointers kept here are valid as long as it lives.
            last = pattern->AddPoint(last ? std::make_unique<Point>(p.x, p.y, last)
                                          : std::make_unique<Point>(p.x, p.y, true));
            if (!root) root = last;
        }
        // Joining the last point to the root closes the chain. A loop asked for with a single
        // point stays open.
        if (loop && points.size() >= 2) last->SetNext(root);
    }
    return pattern;
}

Bytes Written(const StarPatternPoints& pattern) {
    ByteWriter writer;
    pattern.WriteBinary(writer);
    return writer.bytes;
}

// Builds a fresh pattern from bytes. What the reader throws passes straight on to the caller,
// which the test of damaged data relies on.
std::shared_ptr<StarPatternPoints> Read(const Bytes& bytes) {
    auto pattern = std::make_shared<StarPatternPoints>("read");
    ByteReader reader(bytes);
    pattern->ReadBinary(reader);
    return pattern;
}

// One chain takes nine bytes before its points, and a point takes eight: 9 + 3 × 8 = 33. The
// points lie 0.06 apart, near enough for the filter to leave just the chain's end.
TEST(StarPatternAsset, AnOpenChainOfThreeNearPointsIsThirtyThreeBytesAndGivesOneStarAtItsEnd) {
    const auto pattern = Pattern({{false, {{0, 0}, {0.06f, 0}, {0.12f, 0}}}});
    const Bytes bytes = Written(*pattern);
    ASSERT_EQ(bytes.size(), 33u);
    EXPECT_EQ(ToHex(ByteSpan(bytes).first(9)), "010000000003000000");
    const auto read = Read(bytes);
    ASSERT_EQ(read->Length(), 3);
    // Equality and hash are taken across two separate patterns, so they must rest on the points'
    // data and not on their addresses.
    EXPECT_TRUE(StarPatternPointComparer::Equals(read->AllPoints()[0].get(), pattern->AllPoints()[0].get()));
    EXPECT_EQ(StarPatternPointComparer::GetHashCode(read->AllPoints()[1].get()),
              StarPatternPointComparer::GetHashCode(pattern->AllPoints()[1].get()));
    EXPECT_EQ(StarPattern::FilterOutNearPoints(*read, StarPattern::PATTERN_POINT_DISTANCE),
              (std::vector<Vec2>{{0.12f, 0}}));
}

TEST(StarPatternAsset, LoopsAreStoredOnceAndReadBackAsLoopsExceptOfOnePoint) {
    struct Case {
        std::vector<Vec2> points;
        bool loopRead;
    };
    // A single point can't loop and comes back open; two points are the shortest loop.
    for (const Case& c : {Case{{{0.5f, 0.5f}}, false}, Case{{{0, 0}, {0.3f, 0}}, true},
                          Case{{{0, 0}, {0.3f, 0}, {0.3f, 0.3f}}, true}}) {
        const auto loop = Pattern({{true, c.points}});
        const auto read = Read(Written(*loop));
        SCOPED_TRACE(c.points.size());
        ASSERT_EQ(read->Length(), static_cast<int>(c.points.size()));
        const Point* root = read->GetPatterns().at(0);
        // A root has a point before it just when its chain closes, so this tells a loop from an
        // open chain without walking it.
        EXPECT_EQ(root->Previous() != nullptr, c.loopRead);
        EXPECT_EQ(root->PatternSize(), static_cast<int>(c.points.size()));
        // Writing again must give the same bytes, which would fail if reading added the root a
        // second time to close the loop.
        EXPECT_EQ(Written(*read), Written(*loop));
        // The same chain, open, differs.
        if (c.loopRead)
            EXPECT_FALSE(StarPatternPointComparer::Equals(root, Pattern({{false, c.points}})->GetPatterns()[0]));
    }
}

// At a limit of 0.1 the first five points, at least 0.3 apart, stay. In the second pattern both
// chains have a point at (0.3, 0) and neither is kept, so of four points the two outer ends
// remain.
TEST(StarPatternAsset, APatternKeepsFarPointsAndDropsEveryStarAtAPlaceTwoChainsShare) {
    const auto far = Pattern({{true, {{0, 0}, {0.3f, 0}, {0.3f, 0.3f}}}, {false, {{-0.3f, 0}, {-0.3f, 0.3f}}}});
    EXPECT_EQ(StarPattern::FilterOutNearPoints(*far, 0.1f).size(), 5u);
    const auto shared = Pattern({{false, {{0, 0}, {0.3f, 0}}}, {false, {{0.3f, 0}, {0.3f, 0.3f}}}});
    EXPECT_EQ(StarPattern::FilterOutNearPoints(*shared, 0.1f), (std::vector<Vec2>{{0, 0}, {0.3f, 0.3f}}));
}

// A negative point count is refused as a format error, while a count larger than the data runs
// into the end of the stream. The case of two billion carries the bytes of one point, so the
// reader must fail for want of data and not by reserving room for the number claimed.
TEST(StarPatternAsset, ShortOrNegativeDataIsAnErrorAndNeverAHugeList) {
    struct Case {
        const char* hex;
        bool format;
    };
    // Cut short inside a point; a chain count with nothing after it; a negative point count; two billion points.
    for (const Case c : {Case{"01000000000300000000000000", false}, Case{"05000000", false},
                         Case{"0100000000fcffffff", true}, Case{"0100000000ffffff7f0000000000000000", false}}) {
        SCOPED_TRACE(c.hex);
        if (c.format)
            EXPECT_THROW(Read(FromHex(c.hex)), FormatException);
        else
            EXPECT_THROW(Read(FromHex(c.hex)), EndOfStreamException);
    }
    // Chain counts are treated more mildly: zero, or a count below zero, gives an empty pattern
    // without an exception.
    EXPECT_EQ(Read(FromHex("00000000"))->Length(), 0);
    EXPECT_EQ(Read(FromHex("ffffffff"))->Length(), 0);
}

TEST(StarPatternAsset, EveryShippedConstellationKeepsAllItsPointsAsStars) {
    Harness harness;
    int count = 0;
    for (const char* name : {"kite", "fish", "house", "boat", "ladle"}) {
        const auto asset = Resources::Load<StarPatternAsset>(fmt::format("games/star/{}", name));
        ASSERT_TRUE(asset) << name;
        StarPatternPointFactory factory({asset});
        const auto pattern = factory.GetByAssetName(name);
        EXPECT_EQ(pattern->Name, name);
        // Equal sizes mean that no point was filtered out. A shipped drawing must therefore not
        // have two points nearer than the limit, or a place shared by two chains, or stars would
        // be missing from it.
        EXPECT_EQ(StarPattern::FilterOutNearPoints(*pattern, StarPattern::PATTERN_POINT_DISTANCE).size(),
                  static_cast<size_t>(pattern->Length()))
            << name;
        EXPECT_GE(pattern->Length(), 5) << name;
        ++count;
    }
    EXPECT_EQ(count, 5);
}

// fmt turns the doubled braces into single ones, so the one slot left is the list of pattern
// assets.
constexpr const char* PATTERN_SCENE = R"(
- name: Camera
  tag: MainCamera
  position: [0, 0, -10]
  Camera: {{orthographic: true, orthographicSize: 1}}
- name: StarPattern
  StarPattern:
    shootingStarPrefab: res:games/star/ShootingStar
    starPatterns: [{}]
)";

// Runs the sky alone, without trials or a level, so that progress changes just when a test asks
// for it. The constructor starts with the kite; a test may call Start again with other assets.
class StarPatternTest : public testing::Test {
protected:
    StarPatternTest() { Start(); }

    void Start(std::string_view patterns = "games/star/kite") {
        harness.StartSceneText(fmt::format(fmt::runtime(PATTERN_SCENE), patterns));
    }

    // Looked up anew at each call, because Start replaces the scene and a kept reference would
    // point to the old sky.
    StarPattern& sky() const { return *harness.Find("StarPattern")->GetComponent<StarPattern>(); }

    Harness harness;
};

// SetProgress counts modulo the pattern's stars: with the kite's 7, a count of 12 gives 5 and 7
// gives 0. A full sky therefore can't be set, and is reached here by shooting the one star missing
// after SetProgress(6).
TEST_F(StarPatternTest, ProgressPlacesStarsAtOnceModuloThePatternAndRemovesThemAtRandom) {
    sky().SetPatternId("kite");
    const int stars = static_cast<int>(sky().StarPositions().size());
    ASSERT_EQ(stars, 7);
    sky().SetProgress(3);
    EXPECT_EQ(sky().Progress(), 3);
    EXPECT_FALSE(sky().IsAnimating());
    // Stars set by count stand on their targets at once, unlike a shot one that has to fly there.
    for (const auto& [place, star] : sky().Stars())
        EXPECT_EQ(star->transform->Position(), star->targetPosition);
    sky().SetProgress(stars + 5);
    EXPECT_EQ(sky().Progress(), 5);
    sky().SetProgress(stars);
    EXPECT_EQ(sky().Progress(), 0);
    // A stored count below zero reads as an empty sky.
    sky().SetProgress(-3);
    EXPECT_EQ(sky().Progress(), 0);
    sky().SetProgress(stars);
    sky().SetProgress(stars - 1);
    EXPECT_EQ(sky().StarsLeft(), 1);
    ASSERT_TRUE(sky().ShootNextStar());
    EXPECT_TRUE(sky().IsComplete());
    // Shooting into a full sky gives no star and leaves the count at 7 instead of wrapping it.
    EXPECT_FALSE(sky().ShootNextStar());
    EXPECT_EQ(sky().Progress(), stars);
}

TEST_F(StarPatternTest, AnUnknownUnreadableOrStarlessPatternGivesWayToARandomOneWithAnEmptySky) {
    harness.ExpectError("Resetting pattern progress.");
    harness.ExpectError("Pattern by name nowhere not found");
    harness.ExpectError("beyond the end of the stream");
    harness.ExpectError("negative point count");
    harness.ExpectError("gives no star");
    // Each broken one beside the kite, which is the only other choice.
    for (const char* name : {"nowhere", "short", "negative", "doubled"}) {
        SCOPED_TRACE(name);
        const bool known = std::string_view(name) != "nowhere";
        // A name without an asset can't be listed, so for it the scene holds the kite alone. With
        // one usable pattern in the list, the random choice has a known result.
        Start(known ? fmt::format("games/star/kite, stars/{}", name) : "games/star/kite");
        sky().SetPatternId("kite");
        sky().SetProgress(4);
        // The pattern ends as the kite it was before, so the count falling from 4 to 0 is what
        // shows that a reset took place.
        sky().SetPatternId(name);
        EXPECT_EQ(sky().PatternId(), "kite");
        EXPECT_EQ(sky().Progress(), 0);
    }
}

TEST_F(StarPatternTest, AFlyingStarBurstsAtItsPlaceAndTheSkySaysSoWhenNothingElseMoves) {
    sky().SetPatternId("kite");
    int finished = 0;
    sky().AnimationFinishedObservers.Add([&] { ++finished; });
    const Ref<ShootingStar> star = sky().ShootNextStar();
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->IsAnimating());
    // From the left, top or right edge of the view.
    const Vec3 start = Camera::Main()->WorldToViewportPoint(star->transform->Position());
    EXPECT_TRUE(start.x <= 0.01f || start.x >= 0.99f || start.y >= 0.99f) << start.x << " " << start.y;
    harness.Run(0.6);
    // After 0.6 seconds the flight is over but the burst is not: the star is on its target and
    // still counts as animating. The sky reports the end later.
    EXPECT_NEAR(glm::distance(star->transform->Position(), star->targetPosition), 0, 1e-4);
    EXPECT_TRUE(star->IsAnimating());
    ASSERT_TRUE(harness.RunUntil([&] { return finished == 1; }, 3));
    EXPECT_FALSE(sky().IsAnimating());
}

/// One trial for each word.
constexpr const char* WORDS = "template: StarGame\ncontentType: Words\nadaptation: PseudoRandomAdaptation\n"
                              "minItems: 3\nmaxItems: 3\nadaptationParams: itemOccurs=1\n{}content:\n{}";

class StarGameTest : public GameFixture {
protected:
    explicit StarGameTest(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    StarGame& stars() const { return game<StarGame>(); }
    StarPattern& sky() const { return *stars().starPattern; }

    void StartWords(int trials = 4, const std::string& settings = "") {
        // The words are taken by index, so trials must not exceed the eight listed here.
        constexpr std::string_view LIST[] = {"kala", "sika", "mato", "uni", "talo", "kissa", "auto", "sana"};
        std::string content;
        for (int i = 0; i < trials; ++i)
            content += std::string(LIST[i]) + "\n";
        // Fewer than three words still show three answers.
        for (int i = trials; i < 3; ++i)
            content += std::string(LIST[i]) + " itemType=\"DISTRACTOR\"\n";
        // The settings are pasted directly before the content line, so a caller's text must end
        // with a line break. With one trial, kala is asked for while sika and mato serve as wrong
        // answers.
        StartLevelText(fmt::format(fmt::runtime(WORDS), settings, content));
    }

    /// Plays one trial and waits until its star, if it earned one, is in place.
    void PlayAndWatch(std::string_view answer) {
        Play(answer);
        // The level's hold and the sky's own movement are separate states, so both must be over
        // before a count is compared.
        WaitUntil([&] { return !stars().levelAnimPlaying() && !sky().IsAnimating(); }, "the sky to settle", 20);
    }
};

// Three of the four trials count: a right one gives 1, the wrong start leaves 1, the next right
// one gives 2, and the trial played by PlayToTheEnd gives 3.
TEST_F(StarGameTest, ALevelIsPlayedByPointerToItsSummaryAndEveryTrialRightAtOnceAddsAStar) {
    StartWords(4);
    EXPECT_EQ(sky().Progress(), 0);
    const std::string pattern = sky().PatternId();
    EXPECT_FALSE(pattern.empty());
    harness.Run(0.5);
    harness.SaveScreenshot("star-start");
    PlayAndWatch("R");
    EXPECT_EQ(sky().Progress(), 1);
    PlayAndWatch("W");
    EXPECT_EQ(sky().Progress(), 1);
    // Answered without PlayAndWatch, so that the picture taken 0.3 seconds later shows the star on
    // its way.
    Answer(true);
    harness.Run(0.3);
    harness.SaveScreenshot("star-flying");
    WaitUntil([&] { return !stars().levelAnimPlaying(); }, "the star");
    EXPECT_EQ(sky().Progress(), 2);
    PlayToTheEnd();
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(2);
    harness.SaveScreenshot("star-end");
    EXPECT_EQ(sky().Progress(), 3);
    // Both values must be in the player's progress before the level is left, as the next level's
    // sky is built from them.
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::starGameProgress, 0), 3);
    EXPECT_EQ(progress().GetSetting<std::string>(ProgressID::starGamePatterId, ""), pattern);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();

    // The next level's sky is the one this level left.
    StartWords(2);
    EXPECT_EQ(sky().PatternId(), pattern);
    EXPECT_EQ(sky().Progress(), 3);
}

// The night sky, its faint stars and the hills stand still, so they are shown from a picture painted once for the view:
// on every shape of screen, with the stars twinkling and the moon rocking between them, it must be what they would
// paint themselves.
TEST_F(StarGameTest, TheStillNightSkyIsWhatItsGradientFaintStarsAndHillsWouldPaint) {
    StartWords(2);
    ASSERT_TRUE(WaitForAnswers());
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, *SceneObject::Find("Sky")->GetComponent<StillBackdrop>());
}

// Where right trials get no feedback, a star for right ones alone would give the result away, so
// two wrong trials bring two stars.
TEST_F(StarGameTest, WithoutFeedbackForRightTrialsEveryTrialEarnsAStar) {
    StartWords(3, "moduleParams: TrialCorrectFeedback=NoFeedback\n");
    PlayAndWatch("W");
    PlayAndWatch("W");
    EXPECT_EQ(sky().Progress(), 2);
}

TEST_F(StarGameTest, AWholeConstellationLightsItsLinesAndTheNextTrialWaitsUntilItsStarsHaveBurst) {
    StartWords(3);
    sky().SetPatternId("kite");
    // One star is left missing, so the next right answer completes the kite: from an empty sky
    // StarsLeft is 7 and the count becomes 6.
    sky().SetProgress(sky().StarsLeft() - 1);
    Answer(true);
    WaitUntil([&] { return !sky().Lines().empty(); }, "the lines");
    EXPECT_EQ(sky().Lines().size(), 2u);
    EXPECT_TRUE(stars().levelAnimPlaying());
    harness.Run(2.5);
    harness.SaveScreenshot("star-constellation");
    EXPECT_GT(sky().LineAlpha(), 0.1f);
    // Nothing is answered in the next two seconds. An unchanged number and a state other than
    // Active show that the level is holding the next trial back.
    const int number = stars().trialNumber();
    harness.Run(2);
    EXPECT_EQ(number, stars().trialNumber());
    EXPECT_NE(trial().trialState(), TrialState::Active);
    WaitUntil([&] { return sky().Progress() == 0 && !stars().levelAnimPlaying(); }, "the burst", 10);
    EXPECT_NE(sky().PatternId(), "kite");
    EXPECT_TRUE(sky().Lines().empty());
    EXPECT_TRUE(WaitForAnswers());
}

// The level leaves the whole count in the progress, not 0. Brought back, that count wraps as in
// SetProgress, where as many as the pattern has stars gives 0, so the same fish starts again
// empty.
TEST_F(StarGameTest, WhenTheLastTrialCompletesAConstellationTheNextLevelStartsItsSkyEmpty) {
    StartWords(1);
    sky().SetPatternId("fish");
    sky().SetProgress(sky().StarsLeft() - 1);
    const int whole = static_cast<int>(sky().StarPositions().size());
    Play("R");
    LeaveLevel();
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::starGameProgress, 0), whole);
    EXPECT_EQ(progress().GetSetting<std::string>(ProgressID::starGamePatterId, ""), "fish");
    StartWords(1);
    EXPECT_EQ(sky().PatternId(), "fish");
    EXPECT_EQ(sky().Progress(), 0);
}

TEST_F(StarGameTest, TheSatelliteCrossesTheSkyOnceAndBurstsWhenTapped) {
    StartWords(8);
    Sputnik& sputnik = *stars().sputnik;
    EXPECT_FALSE(sputnik.Enabled());
    WaitUntil([&] { return sputnik.Enabled(); }, "the satellite", 16);
    harness.Run(1.5);
    const Vec3 seen = Camera::Main()->WorldToViewportPoint(sputnik.transform->Position());
    EXPECT_GT(seen.y, 0.7f);
    EXPECT_LT(seen.y, 1);
    EXPECT_GT(seen.x, 0);
    const Vec3 before = sputnik.transform->Position();
    // A second call during the flight must not send the satellite back to its start: one frame
    // later it has to be further right than before.
    sputnik.StartFlyingOnce();
    harness.Step();
    EXPECT_GT(sputnik.transform->Position().x, before.x);
    harness.SaveScreenshot("star-satellite");
    int bursts = 0;
    sputnik.ExplosionObservers.Add([&] { ++bursts; });
    // Its picture, which its blinking light and its burst reach beyond.
    harness.Click(Vec2(Camera::Main()->WorldToScreenPoint(sputnik.transform->Position())));
    // The tap ends the flight at once while the burst runs on, so the satellite is disabled and
    // still exploding. The observer hears of it at the end of the burst.
    EXPECT_FALSE(sputnik.Enabled());
    EXPECT_TRUE(sputnik.IsExploding());
    harness.Run(0.2);
    harness.SaveScreenshot("star-satellite-burst");
    WaitUntil([&] { return bursts == 1; }, "the end of the burst", 3);
    EXPECT_FALSE(GameObjectExtensions::IsClickable(sputnik.sceneObject));
}

TEST_F(StarGameTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartWords(4); });
    // Growth is counted from the third reading, so that what the first levels load and keep is not
    // taken for a leak.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(StarGameTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("StarGame");
    ASSERT_TRUE(WaitForAnswers());
    // Opened without a chosen level, the scene falls back on test values, and its log line shows
    // that this happened once.
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
    EXPECT_GT(sky().Progress(), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

// GetParam is static in googletest, so its value can already be passed to the base constructor.
struct StarEditions : testing::WithParamInterface<GameID>, GameFixture {
    StarEditions() : GameFixture(GetParam()) {}
};

TEST_P(StarEditions, EveryShippedStarLevelIsPlayedToItsSummary) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::StarGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        // A trial with a target to be found is started with a wrong answer, one without with a
        // right one.
        Play(trial().GetTargetAnswerObject(false) ? "W" : "R");
        PlayToTheEnd();
        // Waiting for a summary where the reward settings have none would run into the time limit.
        if (GameSettings::rewardSettings.levelSummary != LevelSummaryType::None)
            WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        EXPECT_GT(game<StarGame>().starPattern->Progress(), 0);
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Both editions ship one star level. The exact count also catches a filter above that skips
    // everything, and has to be raised when a level is added.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, StarEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

struct Shape {
    int width, height;
};

struct StarShapes : testing::WithParamInterface<Shape>, StarGameTest {
    StarShapes() : StarGameTest(GetParam().width, GetParam().height) {}
};

TEST_P(StarShapes, TheAnswersTheConstellationTheChildAndTheTelescopeAreAllInSightAndApart) {
    StartWords(3);
    sky().SetPatternId("house");
    // Two stars are left out, so the constellation is nearly full when positions are compared and
    // can be completed within the three trials.
    sky().SetProgress(sky().StarsLeft() - 2);
    harness.Run(0.5);
    const std::string shape = fmt::format("{}x{}", GetParam().width, GetParam().height);
    harness.SaveScreenshot("star-start-" + shape);
    const auto inView = [](Vec3 world) {
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(world);
        return seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1;
    };
    // Viewport height 1 is the top edge, so a star in view replaces it and the loop ends with the
    // lowest one.
    float lowestStar = 1;
    for (const auto& [place, star] : sky().Stars()) {
        EXPECT_TRUE(inView(star->transform->Position()));
        lowestStar = std::min(lowestStar, Camera::Main()->WorldToViewportPoint(star->transform->Position()).y);
    }
    for (const char* part : {"Stargazer/Avatar", "Stargazer/Telescope"})
        EXPECT_TRUE(inView(harness.Find(part)->transform->Position())) << part;
    for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
        // An answer's upper edge must lie under the lowest star and its lower edge above the
        // avatar's position. With the lowest star at 0.6, an upper edge at 0.59 passes and one at
        // 0.6 does not.
        const Bounds box = answer->GetComponent<SpriteRenderer>()->WorldBounds();
        EXPECT_LT(Camera::Main()->WorldToViewportPoint(box.Max()).y, lowestStar) << "under the constellation";
        EXPECT_GT(Camera::Main()->WorldToViewportPoint(box.Min()).y,
                  Camera::Main()->WorldToViewportPoint(harness.Find("Stargazer/Avatar")->transform->Position()).y);
    }
    Play("R");
    harness.Run(0.25);
    harness.SaveScreenshot("star-middle-" + shape);
    PlayToTheEnd();
    harness.Run(1.5);
    harness.SaveScreenshot("star-end-" + shape);
}

// The shapes are 4:3, 16:9 and 20:9, so the layout is tried from a narrow view to a very wide one.
INSTANTIATE_TEST_SUITE_P(Screens, StarShapes, testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1600, 720}));

}
}

/*
 * Checks the pirate game from its arithmetic up to whole levels. The first tests call aiming,
 * projectiles, the flip book and the slot layout directly, with at most a tiny scene around them.
 * The fixtures then play levels in which a right answer bursts a balloon, and the balance of right
 * and wrong trials decides between two endings. Hits, endings and the summary come some time after
 * the answer that causes them, so these tests wait for a state with a time limit before they check
 * it. The last two suites repeat the play on several screen sizes and editions.
 */
#include "adaptation/Trial.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/base/Palette.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/games/pirate/Cannon.h"
#include "ingame/games/pirate/HotAirBalloon.h"
#include "ingame/games/pirate/PirateGame.h"
#include "ingame/games/pirate/PirateItems.h"
#include "ingame/games/pirate/PirateProps.h"
#include "ingame/games/pirate/Projectiles.h"
#include "ingame/games/pirate/Shooter.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <cmath>

namespace WendraGame::pirategame {
namespace {

TEST(PirateAiming, TheCannonTurnsAndTiltsAsBallisticsAsk) {
    // Straight ahead is no turn, and to the right is positive.
    EXPECT_FLOAT_EQ(Cannon::HorizontalAngle({0, 0.5f, 1}), 0);
    // The angles are in degrees: as much to the side as ahead gives 45, and the sign tells right
    // from left.
    EXPECT_NEAR(Cannon::HorizontalAngle(glm::normalize(Vec3(1, 0, 1))), 45, 1e-3);
    EXPECT_NEAR(Cannon::HorizontalAngle(glm::normalize(Vec3(-1, 0, 1))), -45, 1e-3);

    // Flat ground at 10 units and 10 units a second: the two angles of a shot, and one out of reach.
    const float g = glm::length(Physics::gravity);
    // On flat ground a shot reaches speed² · sin(2 · angle) / g. With g = 9.81 the sine must be
    // 0.981, which gives about 39.4 degrees for the direct shot and 50.6 for the steep one. The
    // function returns radians, and the two always add up to a right angle.
    const float direct = Shooter::ShootingAngle(10, 0, 10, true), steep = Shooter::ShootingAngle(10, 0, 10, false);
    EXPECT_NEAR(std::sin(2 * direct) * 100 / g, 10, 1e-3);
    EXPECT_NEAR(direct + steep, Math::PI / 2, 1e-4);
    EXPECT_LT(direct, steep);
    // At this speed no shot gets beyond 100 / g, roughly 10 units. Minus infinity stands for "no
    // such angle", so a caller has to test for it before turning anything by the result.
    EXPECT_EQ(Shooter::ShootingAngle(100, 0, 10, true), -Math::INFINITE);
}

TEST(PirateAiming, AnAreaOfNoSizeAlwaysYieldsItsCentre) {
    // With no width and height the random range is empty, and each draw must give exactly the
    // centre.
    const Shooter::ShootingArea point({1, 2, 3}, 0, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(point.RandomPosition(), Vec3(1, 2, 3));
    // The rectangle is held relative to its centre: width 2 and height 1 start at -1 and -0.5.
    // Depth is not spread, so z stays 5.
    const Shooter::ShootingArea area({0, 0, 5}, 2, 1);
    EXPECT_EQ(area.area.x, -1);
    EXPECT_EQ(area.area.y, -0.5f);
    for (int i = 0; i < 50; ++i) {
        const Vec3 at = area.RandomPosition();
        EXPECT_TRUE(std::abs(at.x) <= 1 && std::abs(at.y) <= 0.5f && at.z == 5) << at.x << " " << at.y;
    }
}

TEST(PirateProjectiles, AdjustedFlightsShortenBelowTheirFullRiseAndLandAtOnceBelowTheStart) {
    Harness harness;
    harness.StartSceneText("- {name: Shot, BaseProjectile: {}}\n");
    const Ref<BaseProjectile> shot = harness.Find("Shot")->GetComponent<BaseProjectile>();
    const AnimationCurve arc = AnimationCurve::Smooth({{0, 0}, {0.5f, 1}, {1, 0}});
    // 1.25 units up: half the time, 0.5^1.5 of the height.
    shot->ShootProjectile({0, 0, 0}, {4, 1.25f, 0}, 2, arc, 1, true);
    // The flight asked for 2 seconds and gets 1, and the height multiplier of 1 shrinks to 0.3536.
    EXPECT_FLOAT_EQ(shot->flightDuration, 1);
    EXPECT_NEAR(shot->trajectoryHeightMultiplier, 0.3536f, 1e-4);

    // At or below the start the flight has no length: it lands on its end point at once, and says so.
    int landings = 0;
    shot->ProjectileFlightFinishedListener = [&] { ++landings; };
    // The end lies one unit below the start. This shot replaces the first, which has not moved yet
    // because no step was run, so the one landing counted can only be its own.
    shot->ShootProjectile({0, 2, 0}, {3, 1, 1}, 2, arc, 1, true);
    harness.Step();
    EXPECT_FALSE(shot->IsFlying());
    EXPECT_EQ(landings, 1);
    // A flight of zero length invites a division by zero, hence the check for finite numbers
    // before the exact end point.
    const Vec3 at = shot->transform->Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_EQ(at, Vec3(3, 1, 1));
}

TEST(PirateProps, AFlipBookPirateGoesForwardAndBack) {
    Pirate pirate;
    pirate.animationTextures = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    const auto& frames = pirate.animationTextures;
    // Two pictures make the cycle 0, 1, 0: the turning picture is shown once, and the way back
    // ends on the first.
    EXPECT_EQ(pirate.Cycle(), (std::vector<std::shared_ptr<Sprite>>{frames[0], frames[1], frames[0]}));
}

TEST(PirateLayout, TargetsComeFirstAndTheSlotsAlternateHighAndLow) {
    Trial trial;
    for (const char* text : {"a", "b", "c", "d", "e"})
        trial.AddItem(TrialItem::FromText(text));
    // The fourth item, "d", becomes the target. It must move to the front, while the others keep
    // their order and "c" and "e" drop out.
    trial.items[3]->SetTarget(true);
    const TrialItems kept = PirateGameItemFactory::ItemsThatFit(trial, 3);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0]->PlainText(), "d");
    EXPECT_EQ(kept[1]->PlainText(), "a");
    EXPECT_EQ(kept[2]->PlainText(), "b");

    // Three items at most make four slots; eight is the limit.
    EXPECT_EQ(PirateGameItemFactory::SlotCount(3, 1, 8), 4);
    // The expected counts 4, 8 and 2 are all even, which suits slots that take turns between left
    // and right.
    EXPECT_EQ(PirateGameItemFactory::SlotCount(5, 2, 8), 8);
    EXPECT_EQ(PirateGameItemFactory::SlotCount(2, 1, 8), 2);

    Harness harness;
    harness.StartSceneText("- {name: Camera, tag: MainCamera, position: [0, 1, -5], Camera: {fieldOfView: 45}}\n");
    const Camera& camera = *Camera::Main();
    const Vec3 cloud{0, 0, 15};
    const float high = cloud.y + 7, low = cloud.y + 2.5f;
    // Even slots lie on the left and odd ones on the right. Read by side, the left goes high, low,
    // high, low and the right low, high, low, high, so neighbours on a side never share a height.
    const float expected[] = {high, low, low, high, high, low, low, high};
    for (int i = 0; i < 8; ++i) {
        const Vec3 at = PirateGameItemFactory::SlotPosition(i, 8, camera, cloud);
        EXPECT_FLOAT_EQ(at.y, expected[i]) << i;
        EXPECT_EQ(at.x < 0, i % 2 == 0) << i << " lies on the " << (at.x < 0 ? "left" : "right");
    }
    // Slot 2 lies farther left than slot 0, so on this side the second slot is placed outside the
    // first.
    EXPECT_LT(PirateGameItemFactory::SlotPosition(2, 8, camera, cloud).x,
              PirateGameItemFactory::SlotPosition(0, 8, camera, cloud).x);
}

class Pirates : public GameFixture {
protected:
    // The edition is a parameter so that the suite over editions can reuse these helpers.
    explicit Pirates(GameID edition = GameID::Pimora) : GameFixture(edition) {}

    /// Each letter is one trial's target, the others its distractors.
    void Start(const std::string& settings, int trials = 6) {
        std::string content;
        // The number of letters is the number of trials: 4 takes "aius", the default 6 takes
        // "aiusem".
        for (const char letter : std::string_view("aiusemotkl").substr(0, trials))
            content += fmt::format("{}\n", letter);
        // The caller's settings come after the defaults, so a key given again there, such as
        // maxItems, has to win over the 3 set here.
        StartLevelText("template: PirateGame\nadaptationSettings.adaptation: PseudoRandomAdaptation\n"
                       "adaptationSettings.maxItems: 3\n" +
                       settings + "\ncontent:\n" + content);
        // ASSERT_TRUE compiles only in a function that returns void, so this one has to stay void.
        ASSERT_TRUE(WaitForAnswers());
    }

    // Leaves the level as well, so a test can start another one right after it. Whatever is to be
    // checked in the level must be checked before this call.
    void ExpectTheSummary() {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 90);
        LeaveLevel();
    }

    PirateGame& pirates() const { return game<PirateGame>(); }
};

TEST_F(Pirates, ARightPickBurstsTheBalloonAndTheAnswersAreLargeEnough) {
    Start("");
    for (const Ref<BaseTrialObject>& answer : game().trialItemFactory()->activeTrialObjects)
        EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
    harness.SaveScreenshot("PirateGameStart");
    // Fetched before the answer, because afterwards the trial may have moved on to another target.
    const Ref<HotAirBalloon> picked = trial().GetTargetAnswerObject(true)->GetComponent<HotAirBalloon>();
    Answer(true);
    // The answer only sets off the shot; the balloon counts as hit when the ball gets there.
    WaitUntil([&] { return picked->isHit; }, "the cannon ball", 5);
    harness.Run(0.15);
    harness.SaveScreenshot("PirateGameHit");
    // Shortly after the hit either sign will do: the cannon still firing or the balloon already
    // dropping.
    EXPECT_TRUE(pirates().cannon->IsStillFiring() || picked->IsDropping());
    PlayToTheEnd();
    ExpectTheSummary();
}

// The boat hangs far off in the pirates' perspective view, facing the camera, and its sky and deck are shown from a
// picture painted once: while the sea rocks and the balloons float, it must be what they would paint themselves. The
// sky is drawn as bands of its colours, each within a step of a read of its picture, both whole and around the sea,
// so the two may differ by two steps.
TEST_F(Pirates, TheStillDeckIsWhatItsLayersWouldPaintInThePiratesView) {
    Start("");
    // Lets the sea and the balloons move for a while, so the painted picture is compared after
    // motion and not just at the start.
    harness.Run(3);
    const Ref<SceneObject> backdrop = SceneObject::Find("Backdrop");
    ASSERT_TRUE(backdrop);
    StillBackdrop& still = *backdrop->GetComponent<StillBackdrop>();
    EXPECT_FALSE(Camera::Main()->orthographic);
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still, 0, 2);
    EXPECT_TRUE(Camera::Main()->stillBackground);
}

TEST_F(Pirates, MoreRightThanWrongShootsTheCaptainDownAndATieLoses) {
    Start("", 4);
    // Three right against one wrong is a majority, so the captain must be hit.
    Play("RRRW");
    WaitUntil([&] { return pirates().pirateCaptain->isHit; }, "the captain's fall", 30);
    harness.Run(1.5);
    harness.SaveScreenshot("PirateGameWon");
    // Winning also cuts the rope loose, so its joint to the avatar must be gone.
    EXPECT_FALSE(pirates().cannon->GetComponent<CannonBreaking>()->rope->ropeJointToAvatar);
    ExpectTheSummary();

    Start("", 4);
    // Two against two is no majority, and the ending must be the lost one.
    Play("RRWW");
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 60);
    // Noted once the level has ended, so the wait below sees a movement of the tube that belongs
    // to the ending.
    const Vec3 tubeAt = pirates().cannon->cannonTube->transform->LocalPosition();
    WaitUntil([&] { return pirates().cannon->cannonTube->transform->LocalPosition() != tubeAt; },
              "the cannon falling apart", 30);
    harness.Run(1);
    harness.SaveScreenshot("PirateGameLost");
    EXPECT_FALSE(pirates().pirateCaptain->isHit) << "a tie loses";
    ExpectTheSummary();
}

TEST_F(Pirates, EachEndingReachesTheSummaryUnderEveryWrongAnswerMode) {
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        for (const bool win : {true, false}) {
            SCOPED_TRACE(mode + (win ? " won" : " lost"));
            Start("moduleParams: TrialWrongFeedback=" + mode, 4);
            // Three right of four wins, two of four is a tie and loses. The wrong answer comes
            // first in both, so each mode also has to carry play on after it.
            Play(win ? "WRRR" : "WRWR");
            EXPECT_EQ(pirates().wrongTrialsInLevel(), win ? 1 : 2);
            // Waits here instead of calling ExpectTheSummary, which would leave the level before
            // the captain can be looked at.
            WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 90);
            EXPECT_EQ(pirates().pirateCaptain->isHit, win);
            LeaveLevel();
        }
    }
}

TEST_F(Pirates, AScreenWithFewerSlotsThanAnswersStillShowsTheTarget) {
    Start("adaptationSettings.minItems: 5\nadaptationSettings.maxItems: 5");
    // Two slots for the five answers of each trial: it is distractors that stay out.
    game().currentLevel()->adaptationSettings().maxItems = 2;
    // The first trial was dealt before the limit was lowered. This answer brings on the first one
    // that is laid out with two slots.
    Play("R");
    // Covers the other five of the six trials, and stops early if no more answers are awaited.
    for (int trials = 0; trials < 5 && WaitForAnswers(); ++trials) {
        const TrialObjects shown = game().trialItemFactory()->activeTrialObjects;
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_TRUE(std::ranges::any_of(shown, [](const Ref<BaseTrialObject>& answer) { return answer->IsTarget(); }));
        Play("R");
    }
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Pirates, AMissLetsGoOfTheLevelOnceAndNotAgainWhenAnotherHoldsIt) {
    Start("moduleParams: TrialWrongFeedback=DisableAnswer");
    const Ref<HotAirBalloon> picked = trial().GetTargetAnswerObject(false)->GetComponent<HotAirBalloon>();
    Answer(false);
    // The miss has given up its own hold here; only then can a hold taken by someone else be told
    // apart from it.
    WaitUntil([&] { return !game().levelAnimPlaying(); }, "the misfire's end", 10);
    // Someone else holds the level now, while the pirate still laughs and shoots.
    game().SetLevelAnimPlaying(true);
    harness.Run(6);
    EXPECT_TRUE(game().levelAnimPlaying()) << "the miss let go a second time";
    // The test took this hold and must give it back, so that the level can be played on.
    game().SetLevelAnimPlaying(false);
    EXPECT_FALSE(picked->isHit) << "a miss bursts nothing";
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Pirates, APauseFreezesTheBalloonsAndTheRopeAndAResumeGoesOn) {
    Start("");
    harness.Run(1);
    // Collects the positions anew at each call, from the balloons and from each link of the rope,
    // so that poses can be compared over time.
    const auto pose = [&] {
        std::vector<Vec3> at;
        for (const Ref<BaseTrialObject>& answer : game().trialItemFactory()->activeTrialObjects)
            at.push_back(answer->GetComponent<HotAirBalloon>()->contentWrapper->transform->Position());
        for (const Ref<Transform>& link : pirates().rope->GetComponent<RopeLine>()->links)
            at.push_back(link->Position());
        return at;
    };
    ExpectAPauseHolds(pose);
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Pirates, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { Start("", 4); });
    // The last level is measured against the third, so what the first levels load once and keep
    // does not count as growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

struct PirateAspects : testing::WithParamInterface<Vec2>, GameFixture {
    // The sizes are kept as floats in a Vec2 and turned into whole pixels here.
    PirateAspects() : GameFixture(GameID::WendraLearnEditable, int(GetParam().x), int(GetParam().y)) {}
};

TEST_P(PirateAspects, TheAnswersStayReadableAndInSightFromStartToEnd) {
    const std::string size = fmt::format("{}x{}", GetParam().x, GetParam().y);
    StartLevelText("template: PirateGame\nadaptationSettings.adaptation: PseudoRandomAdaptation\n"
                   "adaptationSettings.maxItems: 4\nadaptationSettings.trialCount: 3\ncontent:\nsat\npin\ntap\nmad\n");
    // Run for two different trials, and therefore asks for the active answers each time instead of
    // keeping them.
    const auto expectReadable = [&] {
        for (const Ref<BaseTrialObject>& answer : game().trialItemFactory()->activeTrialObjects) {
            EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
            const Ref<SpriteRenderer> sign =
                answer->text->sceneObject->FindChild("Sign")->GetComponent<SpriteRenderer>();
            // The sign's tint multiplies the paper colour, so the product is what the letters are
            // seen against.
            EXPECT_GE(ContrastRatio(answer->text->color, Palette::PAPER * sign->color), 7.f);
            const Rect letters = GameObjectExtensions::GetScreenRect(answer->text->sceneObject, *Camera::Main());
            EXPECT_TRUE(letters.x >= 0 && letters.y >= 0 && letters.Max().x <= float(Screen::Width()) &&
                        letters.Max().y <= float(Screen::Height()))
                << answer->text->text << " is cut at " << size;
            // The captain's balloon, farther off, stays in sight beside the answers.
            const Ref<SceneObject> envelope = answer->sceneObject->FindDescendant("Balloon");
            const Rect captain = GameObjectExtensions::GetScreenRect(
                game<PirateGame>().pirateCaptain->sceneObject->FindDescendant("Balloon"), *Camera::Main());
            const Rect answerEnvelope = GameObjectExtensions::GetScreenRect(envelope, *Camera::Main());
            const Rect shared = answerEnvelope.Intersection(captain);
            // Some overlap is allowed: of a captain's balloon 100 by 100 in size, an answer may
            // cover less than 1000 of the 10000.
            EXPECT_LT(shared.width * shared.height, 0.1f * captain.width * captain.height)
                << answer->text->text << " covers the captain at " << size;
        }
    };
    harness.Run(0.5);
    expectReadable();
    harness.SaveScreenshot("PirateStart" + size);
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    expectReadable();
    harness.SaveScreenshot("PirateMiddle" + size);
    Answer(false);
    harness.Run(1.6);
    harness.SaveScreenshot("PirateMiss" + size);
    PlayToTheEnd();
    // One trial is answered wrongly and the others rightly. Two to one over three trials is still
    // a majority, so the captain falls.
    WaitUntil([&] { return game<PirateGame>().pirateCaptain->isHit; }, "the captain's fall", 30);
    harness.Run(1.5);
    harness.SaveScreenshot("PirateEnd" + size);
    WaitUntil([&] { return game().levelState() == LevelState::StartingReward; }, "the reward", 60);
}

// GoogleTest accepts only letters, digits and underscores in these names. Whole sizes print
// without a decimal point, as in 1024x768.
INSTANTIATE_TEST_SUITE_P(Screens, PirateAspects, testing::Values(Vec2(1024, 768), Vec2(1280, 720), Vec2(1600, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

struct PirateEditions : testing::WithParamInterface<GameID>, Pirates {
    PirateEditions() : Pirates(GetParam()) {}
};

TEST_P(PirateEditions, EveryShippedPirateLevelIsPlayedToItsSummary) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        // The test for settings has to come first, since moduleSettings is read only for levels
        // that have them.
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::PirateGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        for (const Ref<BaseTrialObject>& answer : game().trialItemFactory()->activeTrialObjects)
            EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
        // A trial without distractors offers no wrong answer to give, so such a level is started
        // with two right ones.
        Play(trial().GetTargetAnswerObject(false) ? "WR" : "RR");
        PlayToTheEnd();
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Without this an edition that lists no pirate level would pass with nothing played.
    EXPECT_GT(played, 0);
}

TEST_P(PirateEditions, TheRobotPlaysTheTestLevel) {
    harness.StartScene("PirateGame");
    ASSERT_TRUE(WaitForAnswers());
    // Switched on only when answers are awaited; from here on the robot plays alone, up to the
    // reward.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    // After the ending and the summary, where the edition shows one.
    WaitUntil([&] { return game().levelState() == LevelState::StartingReward; }, "the reward", 180);
}

// Names each run after its edition, so a failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Editions, PirateEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}
}

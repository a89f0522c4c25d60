/*
 * Tests the bird of the balloon game first alone and then within the game's opening and ending.
 * The first fixture puts the bird, a camera and one balloon in a bare scene, where flights and
 * dashes can be timed by stepping frames. The second launches a whole level, catches the opening
 * in its first frame and wraps its end listener to count the calls. Most checks sample positions
 * at set moments, so the order and length of the runs between them are part of each test. The last
 * suite repeats a level on three widths of screen.
 */
#include "core/sound/SoundEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Transform.h"
#include "ingame/games/balloon/BalloonGame.h"
#include "ingame/games/balloon/BalloonGameCinematic.h"
#include "ingame/games/balloon/BirdScript.h"
#include "support/game/GameFixture.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/cameras/CameraMotion.h"

namespace WendraGame {

namespace balloongame {
namespace {

// Returns an assertion result instead of a bool, so that a failed check prints both points. The
// tolerance is a distance in world units, not a limit for each axis.
testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    if (glm::distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("{} is not {}", actual, expected);
}

/// The bird of the game on its own, under a camera that sees 4 by 2 units.
class Bird : public testing::Test {
protected:
    void SetUp() override {
        harness.StartSceneText(R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}
- {template: games/balloon/Bird, name: Bird}
- {name: Balloon, position: [0.6, 0.3, 0]}
)");
        bird = harness.Find("Bird")->GetComponent<BirdScript>();
        balloon = harness.Find("Balloon");
        harness.Step();
    }

    // Drops the depth, since the flights are compared in the plane only.
    Vec2 Position() const { return bird->transform->Position(); }

    Harness harness;
    Ref<BirdScript> bird;
    Ref<SceneObject> balloon;
};

// Notes the target's x each time the target changes, which gives one entry for each leg: 0 for the
// climb, then the right, left and right bounds.
TEST_F(Bird, ItFliesUpFirstAndThenToEitherSideInTurnFacingWhereItGoes) {
    bird->SetCinematicState(false);
    bird->SetFlying(true);
    std::vector<float> sides;
    Vec3 target = bird->TargetPosition();
    // Long enough for four legs of the longest flight.
    const int frames = static_cast<int>(60 * (4 * bird->flyTimeInDirectionMax + 1));
    for (int frame = 0; frame < frames; ++frame) {
        harness.Step();
        if (bird->TargetPosition() != target) {
            target = bird->TargetPosition();
            sides.push_back(target.x);
            EXPECT_GE(target.y, bird->flightBoundMinY - 1e-4f);
            EXPECT_LE(target.y, bird->flightBoundMaxY + 1e-4f);
        }
        // Flipped means facing right. Within 0.01 of the target the direction no longer says
        // anything, so the facing is not checked there.
        if (std::abs(Position().x - target.x) > 0.01f) ASSERT_EQ(bird->Flipped(), Position().x < target.x);
    }
    const float side = bird->flightBoundX;
    ASSERT_GE(sides.size(), 4u);
    EXPECT_EQ(std::vector(sides.begin(), sides.begin() + 4), (std::vector<float>{0, side, -side, side}));
}

// Keeps the smallest height of the eye over 240 frames, because a blink is too short to be caught
// by a look at one moment. The last check reads the eye after those four seconds, when it must be
// open.
TEST_F(Bird, ItBlinksNowAndThen) {
    const Ref<Transform> eye = harness.Find("Bird/Sprite/Face/Eye")->transform;
    float narrowest = 1;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        harness.Step();
        narrowest = std::min(narrowest, eye->LocalScale().y);
    }
    EXPECT_LT(narrowest, 0.3f);
    EXPECT_NEAR(eye->LocalScale().y, 1, 0.01f) << "and opens its eye again";
}

TEST_F(Bird, ItChirpsOnlyIntoSilence) {
    // Any sound still playing would hold back the first chirp and spoil the count.
    SoundEngine::Instance()->StopAllSounds(true);
    int chirps = 0;
    SoundEngine::Instance()->OnPlayingStarted.Add(&*bird, [&](const PlayingSound&) { ++chirps; });
    bird->ChirpOnce();
    bird->ChirpOnce();
    EXPECT_EQ(chirps, 1) << "the first chirp is still heard";
    harness.Run(1);
    bird->ChirpOnce();
    EXPECT_EQ(chirps, 2);
}

// The dash is given a delay of 0.5 s. The first look, at 0.45 s, falls just before it sets off;
// the second, 0.5 s plus the dash time later, falls about 0.45 s after it arrives.
TEST_F(Bird, ADashReachesTheBalloonAndThenItFliesBackHome) {
    bird->SetFlying(true);
    std::vector<Vec2> reports, arrivals;
    bird->Dash(
        balloon, true,
        [&](Ref<SceneObject> hit, Vec2 direction) {
            reports.push_back(direction);
            // The place is noted inside the callback because by the time the test looks again the
            // bird has already left the balloon.
            arrivals.push_back(Position());
        },
        0.5f);
    EXPECT_FALSE(bird->Flying());
    harness.Run(0.45);
    EXPECT_TRUE(Near(Position(), {0, 0}, 0.001f)) << "it waits before it sets off";
    EXPECT_TRUE(reports.empty());
    harness.Run(0.5 + bird->dashTime);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Near(arrivals.front(), {0.6f, 0.3f}));
    EXPECT_TRUE(bird->Flying());

    // Home is where it started, clear of the balloons, and not where the balloon was.
    const Vec2 offset = Vec2(bird->TargetPosition());
    EXPECT_LE(std::abs(offset.x), bird->flightBoundX + 1e-4f);
    EXPECT_GE(offset.y, bird->flightBoundMinY - 1e-4f);
    EXPECT_LE(offset.y, bird->flightBoundMaxY + 1e-4f);
}

// The balloon is destroyed halfway through the dash. The bird then has to end the dash without
// calling back, and stay put: its place is noted one dash time later and compared after three more
// seconds.
TEST_F(Bird, ABalloonThatGoesDuringTheDashIsNotReportedAndTheBirdWaitsWhereItStopped) {
    int reports = 0;
    bird->Dash(balloon, true, [&](Ref<SceneObject>, Vec2) { ++reports; }, 0);
    harness.Run(bird->dashTime / 2);
    Destroy(balloon);
    harness.Run(bird->dashTime);
    const Vec2 stop = Position();
    harness.Run(3);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(bird->Flying());
    EXPECT_FALSE(bird->Dashing());
    EXPECT_TRUE(Near(Position(), stop, 1e-4f));
}

// The dash with false as its second argument stands for a wrong pick, and its callback starts the
// dazed animation as the hit happens. The loop then watches every frame of the daze, since the
// reeling and the two flips are over when it ends.
TEST_F(Bird, AfterAWrongBumpItSpinsThenFlipsAndFliesOnUpright) {
    bird->SetCinematicState(false);
    bird->Dash(balloon, false, [&](Ref<SceneObject>, Vec2) { bird->StartRoutine(bird->WrongAnswerAnimation()); }, 0);
    ASSERT_TRUE(harness.RunUntil([&] { return bird->Dazed(); }));
    const double bumped = Time::time;
    const Vec2 bump = Position();
    float tilt = 0;
    std::vector<double> flips;
    bool flipped = bird->Flipped();
    // Stops 0.02 s early, a little more than one frame, so that the turn back to normal at the end
    // of the daze is not counted as a flip.
    while (Time::time - bumped < bird->dazedAfterWrong - 0.02) {
        harness.Step();
        const double since = Time::time - bumped;
        const float upright = bird->transform->Up().y;
        // One minus the upward part of the bird's up direction is 0 when upright, 1 when lying on
        // its side and 2 when upside down. A result above 0.5 means that it leaned by more than 60
        // degrees.
        if (since < bird->dazedAfterWrong / 2 - 0.02) tilt = std::max(tilt, 1 - upright);
        if (bird->Flipped() != flipped) flips.push_back(since);
        // Updated every frame after the comparison, so each change of side is noted once, at the
        // frame where it happens.
        flipped = bird->Flipped();
    }
    EXPECT_GT(tilt, 0.5f) << "it reels in the first half";
    ASSERT_EQ(flips.size(), 2u) << "it flips at once in the second half and again after blinkRate";
    EXPECT_NEAR(flips[0], bird->dazedAfterWrong / 2, 0.04);
    EXPECT_NEAR(flips[1] - flips[0], bird->blinkRate, 0.04);
    EXPECT_GT(glm::distance(Position(), bump), 0.01f) << "it bounces back";

    harness.Run(0.1);
    EXPECT_FALSE(bird->Dazed());
    EXPECT_TRUE(bird->Flying());
    EXPECT_NEAR(bird->transform->Up().y, 1, 1e-4f);
}

// Runs the two steps of the ending one after the other. The bird must be flying again after the
// charge before the last dash begins, and after the dash it must not wander off.
TEST_F(Bird, AtTheEndItChargesAheadCallsTheFlockAndFliesToItsLastPlace) {
    bird->SetCinematicState(false);
    bird->StartRoutine([this]() -> Routine { co_await bird->ChargeAhead(); });
    harness.Run(0.5 + bird->dashTime + 0.6);
    // The view is 4 by 2 units around the origin, so this is x = -2 + 0.3 * 4 = -0.8 and y = -1 +
    // 0.6 * 2 = 0.2. The depth of 10 brings the point from the camera at z = -10 to the plane of
    // the game.
    const Vec2 charge = Camera::Main()->ViewportToWorldPoint({0.3f, 0.6f, 10});
    EXPECT_TRUE(Near(Position(), charge));
    EXPECT_TRUE(harness.Find("Bird/Exclamation"));
    EXPECT_FALSE(bird->Flying());
    harness.Run(1.5);
    EXPECT_TRUE(bird->Flying());

    bird->StartRoutine([this]() -> Routine { co_await bird->EndDash({0.5f, -0.5f, 0}, 2, -1); });
    EXPECT_TRUE(bird->CinematicRunning());
    harness.Run(2.1);
    EXPECT_TRUE(Near(Position(), {0.5f, -0.5f}, 1e-3f));
    EXPECT_FALSE(bird->Flipped());
    EXPECT_FALSE(bird->Flying());
    harness.Run(2);
    // Two more seconds must not move it by more than a thousandth of a unit, which a bird in free
    // flight would do.
    EXPECT_TRUE(Near(Position(), {0.5f, -0.5f}, 1e-3f)) << "it hovers by the figure";
}

/// The balloon game with its opening, at a shape of screen.
class BalloonCinematic : public GameFixture {
protected:
    explicit BalloonCinematic(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    /// Returns during the opening's first frame, with the count of calls of its end listener.
    void Launch(const std::string& kind = "BalloonGame", const std::string& settings = "") {
        LoadLevels("#Test:Level\ntemplate: " + kind +
                   "\nadaptationSettings.adaptation: PseudoRandomAdaptation\nadaptationSettings.trialCount: 4\n" +
                   settings + "\ncontent:\na\ni\nu\ns\ne\no\n");
        LaunchLevel("Test:Level");
        ASSERT_TRUE(cinematic().StartCinematicPlaying());
        // Noted before any fade starts, as the ending is later compared with half of this volume.
        musicVolume = cinematic().GetComponent<AudioSource>()->volume;
        // Takes the game's own listener out and calls it from the wrapper after counting. Without
        // that call the opening would be counted, but the game would not hear that it is over.
        const auto listener = std::exchange(cinematic().cinematicEndListener, nullptr);
        cinematic().cinematicEndListener = [this, listener] {
            ++openingEnded;
            listener();
        };
    }

    BalloonGame& balloons() const { return game<BalloonGame>(); }
    BalloonGameCinematic& cinematic() const { return *FindComponent<BalloonGameCinematic>(); }
    BirdScript& bird() const { return *balloons().aidingBird; }
    Camera& camera() const { return *Camera::Main(); }
    Vec2 CameraPosition() const { return camera().transform->Position(); }
    // Gives an empty reference when there is no such button, which the tests use to check that it
    // has gone.
    static Ref<SceneObject> SkipButton() { return GameObjectExtensions::FindApproximate("SkipCinematicButton"); }

    // The view of normal play: the camera at the origin with a half height of 1, so that two units
    // fill the screen from bottom to top.
    void ExpectTheGamesView() {
        EXPECT_TRUE(Near(CameraPosition(), {0, 0}, 1e-3f));
        EXPECT_NEAR(camera().orthographicSize, 1, 1e-3f);
    }

    int openingEnded = 0;
    float musicVolume = 0;
};

// Steps through the opening by its own three times, so changed times do not break the test. The
// runs add up to the middle of the cry, then the middle of the retreat, then 0.05 s past the end.
TEST_F(BalloonCinematic, TheOpeningComesCloseToTheCryingBirdAndThenShowsTheWholeGame) {
    Launch();
    const auto [flight, cry, retreat] = cinematic().startCinematicTimes;
    // A fifth of the half height in play, so the view starts as a close-up only 0.4 units high.
    EXPECT_NEAR(camera().orthographicSize, 0.2f, 1e-4f);
    EXPECT_TRUE(bird().CinematicRunning());
    const Ref<AudioSource> music = cinematic().GetComponent<AudioSource>();
    EXPECT_TRUE(music->IsPlaying());
    harness.Run(flight + cry / 2);
    EXPECT_TRUE(Near(bird().transform->Position(), {-0.5f, -0.25f}, 0.01f));
    EXPECT_TRUE(Near(CameraPosition(), Vec2(bird().transform->Position()) - Vec2(0.1f, 0), 0.05f));
    EXPECT_TRUE(bird().sceneObject->FindChild("Text")->ActiveSelf());
    harness.SaveScreenshot("BalloonOpening");

    harness.Run(cry / 2 + retreat / 2);
    harness.SaveScreenshot("BalloonOpeningRetreat");
    harness.Run(retreat / 2 + 0.05);
    EXPECT_EQ(openingEnded, 1);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(cinematic().StartCinematicPlaying());
    ExpectTheGamesView();
    EXPECT_TRUE(bird().Flying());
    EXPECT_FALSE(bird().CinematicRunning());
    EXPECT_FALSE(SkipButton());
    EXPECT_TRUE(WaitForAnswers());
    // Asked a second time once the answers are there, to catch an end that is reported again
    // later.
    EXPECT_EQ(openingEnded, 1);
}

// Launches the level three times and skips at a different step each time. What matters is both the
// jump to the game's view and that nothing left over from the opening disturbs it afterwards.
TEST_F(BalloonCinematic, ASkipInAnyStepShowsTheGameAtOnceAndForGood) {
    // Into the first step, the cry, and the camera's retreat.
    for (const float skipAfter : {0.3f, 1.5f, 2.3f}) {
        SCOPED_TRACE(skipAfter);
        Launch();
        harness.Run(skipAfter);
        ASSERT_TRUE(SkipButton());
        harness.Click(SkipButton());
        EXPECT_EQ(openingEnded, 1);
        EXPECT_FALSE(SkipButton());
        ExpectTheGamesView();
        EXPECT_FALSE(bird().sceneObject->FindChild("Text")->ActiveSelf());
        EXPECT_TRUE(bird().Flying());
        EXPECT_FALSE(bird().CinematicRunning());

        // The rest of the opening's routine, and the bird's flight, move the camera no more.
        for (int second = 0; second < 4; ++second) {
            harness.Run(1);
            ExpectTheGamesView();
        }
        EXPECT_TRUE(WaitForAnswers());
        EXPECT_EQ(openingEnded, 1);
        // As in a scene without the opening, the cinematic is on, and so is the ending's fade to silence.
        cinematic().SetEnabled(true);
        PlayToTheEnd();
        WaitUntil([&] { return cinematic().EndCinematicPlaying(); }, "the ending");
        harness.Run(cinematic().endSoundFadingTime + 0.05);
        EXPECT_TRUE(SoundEngine::Instance()->IsPlaying()) << "the fanfare comes after the silence";
        LeaveLevel();
        // The counter belongs to the fixture and would carry over into the next round, where it
        // must again reach exactly 1.
        openingEnded = 0;
    }
}

// Walks through the whole ending in order: fade of the music, arrival of the flock, one dash after
// another, last pop, landing, and the bird's place beside the figure. Each wait starts from the
// moment where the one before ended, so the steps cannot be reordered.
TEST_F(BalloonCinematic, AFlockPopsTheBalloonsLeftAndTheFigureLandsAsTheMusicFades) {
    Launch("BalloonGameContinuous", "adaptationSettings.maxItems: 5");
    Answer(false);
    WaitUntil([&] { return bird().Dashing(); }, "the dash");
    harness.Run(bird().dashTime / 2);
    harness.SaveScreenshot("BalloonBirdDash");
    WaitUntil([&] { return bird().Dazed(); }, "the bump");
    harness.Run(0.7);
    harness.SaveScreenshot("BalloonBirdDazed");
    PlayToTheEnd();
    ASSERT_EQ(balloons().balloons.size(), 5u);

    WaitUntil([&] { return cinematic().EndCinematicPlaying(); }, "the ending");
    const Ref<AudioSource> music = cinematic().GetComponent<AudioSource>();
    harness.Run(1);
    // The fade is even and takes two seconds. A volume of 0.4 would be 0.2 after the first second
    // and 0 after the second.
    EXPECT_NEAR(music->volume, musicVolume / 2, 0.01f);
    harness.Run(1.02);
    EXPECT_NEAR(music->volume, 0, 0.01f);
    EXPECT_FALSE(SoundEngine::Instance()->IsPlaying());

    // One bird for each of the five balloons that are left.
    WaitUntil([&] { return cinematic().FlockBirds().size() == 5; }, "the flock");
    const double charged = Time::time;
    // The top left corner of the view. With a half height of 1 its y is 1, so each member must
    // start at 0.5 plus the upper flight bound or higher, with 0.01 to spare.
    const Vec3 top = camera().ViewportToWorldPoint({0, 1, 10});
    for (const Ref<BirdScript>& member : cinematic().FlockBirds())
        EXPECT_GE(member->transform->Position().y, top.y - 0.5f + bird().flightBoundMaxY - 0.01f);
    // Each sets off in turn, the last when the flock's time is up.
    std::vector<double> setOff(5, -1);
    for (int frame = 0; frame < 60 * 3.5; ++frame) {
        harness.Step();
        for (size_t i = 0; i < setOff.size(); ++i)
            if (setOff[i] < 0 && cinematic().FlockBirds()[i]->Dashing()) setOff[i] = Time::time - charged;
        if (frame == 100) harness.SaveScreenshot("BalloonFlock");
    }
    EXPECT_TRUE(std::ranges::is_sorted(setOff));
    // 0.75 / 5 / 1.25 is 0.12, so the first bird has to wait for at least 0.12 of the flock's
    // duration, less 0.02 s for the frames.
    EXPECT_GT(setOff.front(), 0.75 * cinematic().birdFlockDuration / 5 / 1.25 - 0.02);
    EXPECT_NEAR(setOff.back(), cinematic().birdFlockDuration, 0.03);

    WaitUntil([&] { return balloons().balloons.empty(); }, "the last pop", 2);
    // The wide tolerance of 0.2 is for a figure that is still coming down when the last balloon
    // pops.
    EXPECT_NEAR(harness.Find("Hanger")->transform->Position().y, balloons().groundLevelTarget->Position().y, 0.2f);
    WaitUntil(
        [&] {
            return std::ranges::all_of(cinematic().FlockBirds(),
                                       [](const Ref<BirdScript>& member) { return !member->CinematicRunning(); });
        },
        "the flock to fly freely", 3);
    harness.Run(2.5);
    // The bird ends a little to the right of and above the hanger, wherever that has landed, so
    // the expected place is worked out from the hanger and not fixed.
    EXPECT_TRUE(
        Near(bird().transform->Position(), Vec2(balloons().characterHanger->Position()) + Vec2(0.3f, 0.1f), 0.08f));
    EXPECT_FALSE(bird().Flipped());
    harness.SaveScreenshot("BalloonEnding");
    LeaveLevel();
}

/// The shapes of screen that the game must suit.
class BalloonScreens : public BalloonCinematic, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    BalloonScreens() : BalloonCinematic(GetParam().first, GetParam().second) {}
};

TEST_P(BalloonScreens, TheBirdStaysInViewFromTheOpeningToTheEnding) {
    const std::string shape = fmt::format("{}x{}", GetParam().first, GetParam().second);
    Launch("BalloonGameContinuous", "adaptationSettings.maxItems: 5");
    harness.Run(1.5);
    harness.SaveScreenshot("BalloonOpening" + shape);
    ASSERT_TRUE(WaitForAnswers());
    // Turns the bounds of the bird into viewport coordinates, where 0 to 1 is the screen on both
    // axes. The lower and the upper corner together show whether any edge sticks out.
    const auto inView = [&] {
        const Bounds bounds = GameObjectExtensions::GetBounds(bird().sceneObject, true, true);
        const Vec3 low = camera().WorldToViewportPoint(bounds.Min());
        const Vec3 high = camera().WorldToViewportPoint(bounds.Max());
        return low.x >= 0 && low.y >= 0 && high.x <= 1 && high.y <= 1;
    };
    // Looks every sixth frame for 12 seconds, 120 times in all, and stops at the first failure so
    // that the message names the moment when the bird left the view.
    for (int frame = 0; frame < 60 * 12; frame += 6) {
        harness.Step(6);
        ASSERT_TRUE(inView()) << frame / 60.0 << " s after the opening";
    }
    harness.SaveScreenshot("BalloonGame" + shape);
    Play("RW");
    PlayToTheEnd();
    WaitUntil([&] { return cinematic().EndCinematicPlaying(); }, "the ending");
    harness.Run(4.8);
    harness.SaveScreenshot("BalloonFlock" + shape);
    WaitUntil([&] { return balloons().balloons.empty(); }, "the last pop", 3);
    harness.Run(4);
    harness.SaveScreenshot("BalloonEnding" + shape);
    LeaveLevel();
}

// The height is the same for all three, so the width alone tells the names apart. A second shape
// with one of these widths would need the height in its name as well, since test names must
// differ.
INSTANTIATE_TEST_SUITE_P(Shapes, BalloonScreens,
                         testing::Values(std::pair(960, 720), std::pair(1280, 720), std::pair(1600, 720)),
                         [](const auto& info) { return fmt::format("W{}", info.param.first); });

}
}

}

#include "avatar/BaseAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StillOverlays.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/text/Label.h"
#include "ingame/games/hurdling/HurdlingGame.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/timing/HourGlass.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/scenery/TravellingBackdrop.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

class HurdlingTest : public GameFixture {
protected:
    explicit HurdlingTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    HurdlingGame& race() const { return game<HurdlingGame>(); }
    Runner& player() const { return *race().runners.front(); }

    /// One trial for each letter that it names.
    void StartRace(const std::string& settings = "", std::string_view letters = "aisu") {
        std::string content;
        for (const char letter : letters)
            content += fmt::format("{}\n", letter);
        StartLevelText(
            fmt::format("template: HurdlingGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\n"
                        "maxItems: 3\nadaptationParams: itemOccurs=1\n{}\ncontent:\n{}e itemType=\"DISTRACTOR\"",
                        settings, content));
    }
    /// The hurdles of the child's lane that lie down.
    int FallenInLaneZero() const {
        return static_cast<int>(std::ranges::count_if(
            race().hurdles, [](const Ref<Hurdle>& hurdle) { return hurdle->Index == 0 && hurdle->FallenDown; }));
    }
    /// Answers one trial by pointer, right or wrong and then right while the trial goes on, and follows the child's
    /// runner until it has cleared or knocked over its hurdle. Returns whether it jumped.
    bool RunTrial(char answer) {
        EXPECT_TRUE(WaitForAnswers());
        const int fallen = FallenInLaneZero();
        const int number = game().trialNumber();
        Answer(answer == 'R');
        harness.Step();
        while (trial().trialState() == TrialState::Active && game().trialNumber() == number && Answer(true))
            harness.Step();
        bool jumped = false;
        WaitUntil(
            [&] {
                jumped = jumped || player().State == RunnerState::Jumping;
                return jumped || FallenInLaneZero() > fallen;
            },
            "the hurdle", 30);
        return jumped;
    }
};

// While they run, the figures are seen from the side and in motion, and take the coarser forms of smaller ones; at
// the end they turn to the camera, which comes near.
TEST_F(HurdlingTest, TheRaceSlowsForEachTrialAndAllRightAnswersJumpEveryHurdleAndWin) {
    const auto shownAs = [&] {
        std::vector<float> shown;
        for (const Ref<Runner>& runner : race().runners)
            for (const Ref<FigureDetail>& figure : runner->GetComponentsInChildren<FigureDetail>(Inactive::Include))
                shown.push_back(figure->shownAs);
        return shown;
    };
    StartRace();
    EXPECT_EQ(race().raceState, RaceState::InTrial);
    EXPECT_EQ(race().runners.size(), 4u);
    EXPECT_THAT(shownAs(), testing::AllOf(testing::SizeIs(4), testing::Each(testing::Lt(1.0f))));
    harness.Run(1.5);
    EXPECT_NEAR(race().currentBulletTime, HurdlingGame::BULLET_TIME_SCALE, 0.02f) << "the race eases to a tenth";
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(RunTrial('R')) << "hurdle " << i;
    EXPECT_EQ(FallenInLaneZero(), 0);
    EXPECT_TRUE(race().PlayerMustWin);
    EXPECT_TRUE(race().finishLine->ActiveSelf());
    WaitUntil([&] { return race().raceState == RaceState::Finished; }, "every runner to stop", 60);
    ASSERT_TRUE(race().Winner());
    EXPECT_TRUE(race().Winner()->IsPlayer());
    EXPECT_NEAR(race().currentBulletTime, 1, 0.01f);
    EXPECT_FALSE(race().raceTimer->Enabled()) << "the clock stopped at the line";
    EXPECT_THAT(shownAs(), testing::Each(1.0f));
    LeaveLevel();
}

// The figures' limbs are shown on the frame pacer's steady beat, so at full speed they are posed on every other frame
// of a run on driven clocks, and in slow motion, where they move a tenth as fast and mostly calmly, on its calm beat,
// every sixth; no time of their clips is lost in between.
TEST_F(HurdlingTest, TheFiguresArePosedThirtyTimesASecondAndTenInSlowMotionWithAllTheTimeOfTheirClips) {
    StartRace();
    const Ref<Animator> animator = player().GetAnimator();
    ASSERT_TRUE(animator);
    const auto clipTime = [&] { return animator->CurrentState().normalizedTime * animator->CurrentState().length; };
    const auto expectPosed = [&](int times, const char* when) {
        const float start = clipTime();
        float raced = 0;
        int posed = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const float was = clipTime();
            harness.Step();
            raced += race().currentBulletTime * Time::deltaTime;
            posed += clipTime() != was;
        }
        EXPECT_NEAR(posed, times, 1) << when;
        // Less than a pose's share may wait at either end for the next pose.
        EXPECT_NEAR(clipTime() - start, raced, raced / static_cast<float>(times)) << when << ": a second of the race";
    };
    harness.Run(1.5);
    ASSERT_LT(race().currentBulletTime, 0.2f);
    expectPosed(10, "in slow motion");
    EXPECT_TRUE(RunTrial('R'));
    harness.Run(1.5);
    ASSERT_GT(race().currentBulletTime, 0.95f);
    ASSERT_EQ(race().raceState, RaceState::Running);
    expectPosed(30, "at full speed");
}

// The race goes on only on the frames on which the figures are posed: the runners and the camera that follows them
// keep their places in between, so that in slow motion the group does not drift against the field by a calm step on a
// frame of its own, nor at full speed does anything of the race move between two of the frame pacer's steady beats;
// over a second the child's runner covers the way that the race's time gives it.
TEST_F(HurdlingTest, TheRunnersAndTheCameraMoveOnlyWhenTheFiguresArePosed) {
    StartRace();
    const Ref<Animator> animator = player().GetAnimator();
    ASSERT_TRUE(animator && race().trackCamera);
    const auto places = [&] {
        std::vector<float> all{race().trackCamera->transform->Position().x};
        for (const Ref<Runner>& runner : race().runners)
            all.push_back(runner->transform->Position().x);
        return all;
    };
    const auto expectMovedWithPoses = [&](int poses, const char* when) {
        ASSERT_EQ(player().State, RunnerState::Running) << when;
        const float start = player().transform->Position().x;
        float raced = 0;
        int posed = 0, moved = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const float pose = animator->CurrentState().normalizedTime;
            const std::vector<float> before = places();
            harness.Step();
            raced += race().currentBulletTime * Time::deltaTime;
            const bool posedNow = animator->CurrentState().normalizedTime != pose;
            posed += posedNow;
            moved += places() != before;
            if (!posedNow) EXPECT_EQ(places(), before) << when << ", frame " << frame;
        }
        EXPECT_NEAR(posed, poses, 1) << when;
        EXPECT_NEAR(moved, posed, 1) << when;
        const float way = player().Speed * player().SpeedMul * raced;
        EXPECT_NEAR(player().transform->Position().x - start, way, way / 5) << when << ": a second of the race";
    };
    harness.Run(1.5);
    ASSERT_LT(race().currentBulletTime, 0.2f);
    expectMovedWithPoses(10, "in slow motion");
    EXPECT_TRUE(RunTrial('R'));
    WaitUntil([&] { return player().State == RunnerState::Running && race().currentBulletTime > 0.95f; },
              "full speed after the landing", 5);
    ASSERT_EQ(race().raceState, RaceState::Running);
    expectMovedWithPoses(30, "at full speed");
}

// In slow motion the race clock's hundredths and the hourglass's fill turn only on the frames on which the figures are
// posed, so that the frame pacer draws their steps with the figures rather than on frames of their own in between;
// stopped, the clock shows the time it stopped at.
TEST_F(HurdlingTest, InSlowMotionTheClockAndTheHourglassTurnOnlyWhenTheFiguresArePosed) {
    StartRace("trialTimeout: 30\nhourglassVisible: true");
    harness.Run(1.5);
    ASSERT_LT(race().currentBulletTime, 0.2f);
    ASSERT_TRUE(game().hourGlass());
    ASSERT_GT(game().hourGlass()->CurrentTime(), 0) << "the trial's time runs";
    const Ref<Slider> fill = SceneObject::Find(HourGlass::INSTANCE_NAME)->GetComponent<Slider>();
    const Ref<Animator> animator = player().GetAnimator();
    ASSERT_TRUE(fill && animator && race().raceTimer->timerText);
    const std::string& clock = race().raceTimer->timerText->text;
    int posed = 0, filled = 0, ticked = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float pose = animator->CurrentState().normalizedTime, value = fill->Value();
        const std::string shown = clock;
        harness.Step();
        const bool posedNow = animator->CurrentState().normalizedTime != pose;
        posed += posedNow;
        filled += fill->Value() != value;
        ticked += clock != shown;
        EXPECT_TRUE(posedNow || (fill->Value() == value && clock == shown)) << "frame " << frame;
    }
    EXPECT_NEAR(posed, 10, 1);
    EXPECT_NEAR(filled, 10, 1) << "the fill runs down on every pose";
    EXPECT_GE(ticked, 8) << "the hundredths turn ten times a second of slow motion";
    race().raceTimer->StopTimer();
    char stopped[9];
    EXPECT_EQ(clock, std::string(stopped, static_cast<size_t>(RunningTimer::Format(race().raceTimer->timer, stopped))));
}

// The runners blink, glance at their hurdles and get over their feelings on the face's own clock, at the game's speed
// also in slow motion, but what the face shows changes only on the frames on which the figures are posed: a blink or a
// smile wearing off between poses would have the heads drawn anew in frames of their own.
TEST_F(HurdlingTest, TheFacesBlinkGlanceAndRelaxOnlyWhenTheFiguresArePosed) {
    StartRace("trialTimeout: 30");
    harness.Run(1.5);
    ASSERT_LT(race().currentBulletTime, 0.2f);
    const Ref<Animator> animator = player().GetAnimator();
    ASSERT_TRUE(animator);
    struct Eyes {
        Ref<MeshRenderer> head;
        Ref<Transform> pupil;
    };
    std::vector<Eyes> eyes;
    for (const Ref<Runner>& runner : race().runners) {
        const Ref<EyeFollower> follower = runner->GetComponentInChildren<EyeFollower>(Inactive::Include);
        ASSERT_TRUE(follower && follower->headModel && follower->leftEye);
        eyes.push_back({follower->headModel->GetComponent<MeshRenderer>(), follower->leftEye});
        // A laugh held a moment, which then wears off over some seconds.
        const Ref<BaseAvatarExpressions> face =
            runner->GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include);
        ASSERT_TRUE(face);
        face->SetCurrentExpression(ExpressionName::Laugh, 0.5f);
    }
    const auto shown = [&] {
        std::vector<std::tuple<float, float, Vec3, bool>> all;
        for (const Eyes& each : eyes)
            all.emplace_back(each.head->BlendShapeWeight(BaseAvatar::EyesClosed),
                             each.head->BlendShapeWeight(BaseAvatar::Happy), each.pupil->LocalPosition(),
                             each.pupil->GetComponent<Renderer>()->Enabled());
        return all;
    };
    const float laughing = std::get<1>(shown().front());
    int posed = 0, changed = 0, blinks = 0;
    // Each runner blinks at least once in ten seconds.
    for (int frame = 0; frame < 11 * 60; ++frame) {
        const float pose = animator->CurrentState().normalizedTime;
        const auto before = shown();
        harness.Step();
        const auto after = shown();
        const bool posedNow = animator->CurrentState().normalizedTime != pose;
        posed += posedNow;
        changed += after != before;
        for (size_t i = 0; i < eyes.size(); i++)
            blinks += std::get<0>(before[i]) == 0 && std::get<0>(after[i]) > 0;
        if (!posedNow) EXPECT_EQ(after, before) << "frame " << frame;
    }
    ASSERT_LT(race().currentBulletTime, 0.2f) << "still in slow motion";
    EXPECT_NEAR(posed, 11 * 10, 11);
    EXPECT_GE(blinks, static_cast<int>(eyes.size()));
    EXPECT_GT(changed, posed / 2) << "the pupils follow the hurdles";
    EXPECT_GT(laughing, 0);
    EXPECT_LT(std::get<1>(shown().front()), laughing) << "the laugh wore off";
}

// The far hills end just below where the grass in front of them hides them, during the race on every shape of
// screen and while the camera comes down to the winner at the end.
TEST_F(HurdlingTest, TheHillsEndOnlyWhereTheGrassHidesThem) {
    StartRace();
    const Ref<SpriteRenderer> hills = harness.Find("Backdrop/Hills")->GetComponent<SpriteRenderer>();
    const std::shared_ptr<Sprite> ending = hills->sprite;
    ASSERT_LT(ending->UvRect().height, 0.8f);
    const std::shared_ptr<Sprite> whole = Sprite::Create(ending->texture, {0.5f, 1}, ending->pixelsPerUnit);
    // The hills draw themselves, not their picture, so that their own sprite shows.
    const Ref<TravellingBackdrop> painted = harness.Find("Track")->GetComponent<TravellingBackdrop>();
    painted->SetEnabled(false);
    const auto expectTheSame = [&](const std::string& when) {
        // Just after the finish, two pictures of one moment can differ at a few pixels; the second is as the next.
        // The screen's canvases, still again, are laid over the frame from their layer within a few frames, which
        // may differ from their drawing by a few steps of 8 bits where they are see-through.
        for (int frame = 0; frame <= StillOverlays::SETTLE_FRAMES; frame++)
            Rendering::Screenshot();
        const Picture shown = Rendering::Screenshot();
        hills->sprite = whole;
        const Picture drawnWhole = Rendering::Screenshot();
        hills->sprite = ending;
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnWhole, 1), 0) << when;
    };
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.2);
        expectTheSame(fmt::format("at {}x{}", size.width, size.height));
    }
    for (int i = 0; i < 4; ++i)
        RunTrial('R');
    WaitUntil([&] { return race().raceState == RaceState::Finished; }, "every runner to stop", 60);
    for (int second = 0; second < 6 && hills; ++second) {
        harness.Run(1);
        expectTheSame(fmt::format("{} s after the finish", second + 1));
    }
}

// The hills, the grass and the track are painted once into a picture of the view, which holds all along the race
// while the camera goes with the runners, on every shape of screen. What the frame shows from it is what they paint
// themselves, but for a pixel row at the feet of the hurdles and runners, which the track's surface covered.
TEST_F(HurdlingTest, TheTrackAndTheHillsArePaintedOnceForTheWholeRaceAndLookAsTheyWouldThemselves) {
    StartRace();
    const Ref<TravellingBackdrop> painted = harness.Find("Track")->GetComponent<TravellingBackdrop>();
    const auto expectTheSame = [&](const std::string& when) {
        ASSERT_TRUE(painted->Standing()) << when;
        for (const Ref<SpriteRenderer>& layer : painted->layers)
            EXPECT_FALSE(layer->Enabled()) << layer->sceneObject->name << " " << when;
        const Picture shown = Rendering::Screenshot();
        painted->SetEnabled(false);
        const Picture drawn = Rendering::Screenshot();
        painted->SetEnabled(true);
        harness.Step();
        EXPECT_LT(PixelsDifferingByMoreThan(shown, drawn, 1), shown.width * shown.height / 500) << when;
    };
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.2);
        expectTheSame(fmt::format("in a trial at {}x{}", size.width, size.height));
    }
    RunTrial('R');
    const float from = race().trackCamera->transform->Position().x;
    int held = 0, frames = 0;
    for (; frames < 120; ++frames, harness.Step())
        held += painted->Standing();
    EXPECT_GT(race().trackCamera->transform->Position().x, from + 1) << "the camera went along";
    EXPECT_GE(held, frames - 1) << "it was painted anew at most once";
    expectTheSame("while running");
}

// Of the stands and trees along the field, only those that the camera can see are switched on, on every shape of
// screen, as the race goes along and while the camera comes down to the winner: the picture is the same with all on.
TEST_F(HurdlingTest, OnlyTheStandsAndTreesInViewAreSwitchedOn) {
    StartRace();
    const auto expectTheSame = [&](const std::string& when) {
        std::vector<Ref<SceneObject>> off;
        size_t pieces = 0;
        for (const char* holder : {"Field/Stands", "Field/Trees"}) {
            for (const Ref<SceneObject>& piece : harness.Find(holder)->Children()) {
                pieces++;
                if (!piece->ActiveSelf()) off.push_back(piece);
            }
        }
        EXPECT_GT(off.size(), pieces * 3 / 4) << when;
        EXPECT_LT(off.size(), pieces - 1) << when << ": a stand and a tree are in view";
        for (int frame = 0; frame <= StillOverlays::SETTLE_FRAMES; frame++)
            Rendering::Screenshot();
        const Picture shown = Rendering::Screenshot();
        for (const Ref<SceneObject>& piece : off)
            piece->SetActive(true);
        const Picture all = Rendering::Screenshot();
        for (const Ref<SceneObject>& piece : off)
            piece->SetActive(false);
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, all, 0), 0) << when;
    };
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.2);
        expectTheSame(fmt::format("in a trial at {}x{}", size.width, size.height));
    }
    for (int i = 0; i < 3; ++i) {
        RunTrial('W');
        expectTheSame(fmt::format("at hurdle {}", i + 1));
    }
    RunTrial('R');
    WaitUntil([&] { return race().raceState == RaceState::Finished; }, "every runner to stop", 60);
    for (int second = 0; second < 6; ++second) {
        harness.Run(1);
        expectTheSame(fmt::format("{} s after the finish", second + 1));
    }
}

TEST_F(HurdlingTest, AWrongAnswerKnocksTheHurdleOverUnderEveryWrongAnswerMode) {
    for (const std::string mode : {"ForceCorrect", "EndShowCorrect", "EndNoFeedback", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        StartRace("moduleParams: TrialWrongFeedback=" + mode);
        EXPECT_FALSE(RunTrial('W'));
        EXPECT_EQ(FallenInLaneZero(), 1);
        EXPECT_EQ(player().State, RunnerState::HittingHurdle);
        EXPECT_TRUE(RunTrial('R'));
        EXPECT_FALSE(RunTrial('W'));
        EXPECT_TRUE(RunTrial('R'));
        EXPECT_FALSE(race().PlayerMustWin) << "a race with a miss is not arranged";
        EXPECT_EQ(game().correctTrialsInLevel(), 2);
        WaitUntil([&] { return race().raceState == RaceState::Finished; }, "every runner to stop", 60);
        EXPECT_TRUE(race().Winner());
        LeaveLevel();
        harness.Run(5.5);
    }
}

TEST_F(HurdlingTest, RowsBehindTheCameraMoveToTheFrontOnlyWhileTrialsRemain) {
    StartRace("", "ai");
    const float first = race().currentHurdlePos;
    Play("R");
    WaitUntil([&] { return race().currentHurdlePos > first; }, "a row to move to the front", 60);
    EXPECT_FLOAT_EQ(race().currentHurdlePos, first + race().hurdleSpacing);
    Play("R");
    // The finish stands where the next row would have stood.
    EXPECT_FLOAT_EQ(race().FinishLinePos().x, race().currentHurdlePos);
    WaitUntil([&] { return race().raceState == RaceState::Finished; }, "every runner to stop", 60);
    const int standing = static_cast<int>(std::ranges::count_if(race().hurdles, [&](const Ref<Hurdle>& hurdle) {
        return hurdle->sceneObject->ActiveSelf() && hurdle->transform->Position().x > race().FinishLinePos().x;
    }));
    EXPECT_EQ(standing, 0);
    LeaveLevel();
}

TEST(RunningTimer, ShowsMinutesSecondsAndHundredths) {
    const struct {
        float seconds;
        std::string_view shown;
    } cases[] = {
        {0, "00:00.00"},   {7.25f, "00:07.25"},    {59.999f, "00:59.99"},
        {760, "12:40.00"}, {7385.5f, "123:05.50"}, {60000 * 60.0f, "999:00.00"},
    };
    for (const auto& [seconds, shown] : cases) {
        char buffer[9];
        const int length = RunningTimer::Format(seconds, buffer);
        EXPECT_EQ(std::string_view(buffer, length), shown) << seconds;
    }
}

TEST_F(HurdlingTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("HurdlingGame");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
}

TEST_F(HurdlingTest, TenRacesInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel("First sounds:Hurdles m d"); });
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

/// The shipped race of an edition, on one screen.
class HurdlingScreens : public testing::WithParamInterface<std::tuple<GameID, int, int>>, public HurdlingTest {
protected:
    HurdlingScreens() : HurdlingTest(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())) {}

    std::string LevelName() const {
        return std::get<0>(GetParam()) == GameID::Pimora ? "Words:Syllables Hurdles" : "First sounds:Hurdles m d";
    }
    void Picture(std::string_view moment) const {
        const auto [edition, width, height] = GetParam();
        harness.SaveScreenshot(fmt::format("hurdling-{}-{}x{}-{}", EnumName(edition), width, height, moment));
    }
    /// A capital is 0.71 of the em high.
    static float CapitalShare(Label& label) {
        label.GetLayout();
        const Vec3 from = Camera::Main()->WorldToScreenPoint(label.transform->TransformPoint(Vec3(0)));
        const Vec3 to =
            Camera::Main()->WorldToScreenPoint(label.transform->TransformPoint(Vec3(0, 0.71f * label.fontSize, 0)));
        return glm::distance(Vec2(from), Vec2(to)) / static_cast<float>(Screen::Height());
    }
};

TEST_P(HurdlingScreens, TheShippedRaceShowsReadableAnswersAndIsPlayedToItsSummary) {
    StartLevel(LevelName());
    harness.Run(1);
    Picture("start");
    for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
        const Ref<Label> label = answer->GetComponentInChildren<Label>();
        ASSERT_TRUE(label);
        EXPECT_GE(CapitalShare(*label), 0.06f) << label->text;
        const Vec3 at = Camera::Main()->WorldToViewportPoint(answer->transform->Position());
        EXPECT_TRUE(at.x > 0.05f && at.x < 0.95f && at.y > 0.05f && at.y < 0.95f) << label->text;
    }
    Play("W");
    harness.Run(1);
    Picture("middle");
    PlayToTheEnd();
    WaitUntil([&] { return race().raceState == RaceState::Finished; }, "every runner to stop", 60);
    harness.Run(4);
    Picture("end");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried(LevelName()), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, HurdlingScreens,
                         testing::Values(std::tuple(GameID::Pimora, 1024, 768),
                                         std::tuple(GameID::WendraLearnEditable, 1280, 720),
                                         std::tuple(GameID::Pimora, 1600, 720)));

}
}

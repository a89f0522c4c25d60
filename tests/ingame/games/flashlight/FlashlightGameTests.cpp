/*
 * Plays torchlight reading levels and checks what the player would see: the light's path over the
 * wall text, the camera and avatar that follow it, the answers that come afterwards and the
 * reading speed they change. A test typically loads a level, waits for the light, waits for the
 * answers, gives them and leaves the level. Two tests compare screenshots to prove that cropping
 * the wall and not clearing the view leave the frame as it was. The later suites repeat the play
 * on other screen shapes and in another edition.
 */
#include "engine/base/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/text/WorldLabel.h"
#include "ingame/GameHandler.h"
#include "ingame/games/flashlight/FlashlightGame.h"
#include "ingame/games/flashlight/FlashlightMotion.h"
#include "ingame/games/flashlight/LitWall.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/ProgressID.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/layout/ZoomFill.h"

namespace WendraGame {
namespace {

// The two lengths select the two layouts. The first fits a 1280 by 720 screen and stays centred;
// the second does not fit, so the camera travels along it and the light takes longer to cross.
constexpr const char* SHORT_TEXT = "Sam has a lamp.";
constexpr const char* LONG_TEXT = "The frog and the duck sat on a rock and had a picnic in the sun.";

/// A level of texts to read by torchlight, each with a yes-or-no question.
std::string ByTorchlight(std::initializer_list<const char*> texts, const std::string& settings = "") {
    // The settings go between the template and the content, so the caller's string has to end with
    // its own line break, or "content:" would be glued to the last setting.
    std::string level = "template: FlashlightGameDialog\n" + settings + "content:\n";
    // Each text becomes one group: the text as preview, the question, the right answer "yes" and
    // the wrong answer "no". Two texts make two trials, so a test that passes two has to answer
    // twice.
    for (const char* text : texts)
        level += std::string("group:\n") + text +
                 " itemType=\"PREVIEW\"\nIs that so? itemType=\"MODEL\"\nyes target=\"true\"\nno\n";
    return level;
}

// Runs at 1280 by 720 in the Pimora edition unless a derived fixture passes something else to the
// constructor.
class FlashlightTest : public GameFixture {
protected:
    explicit FlashlightTest(GameID id = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(id, width, height) {}

    FlashlightGame& flashlight() const { return game<FlashlightGame>(); }
    // Read afresh from the player's progress at each call, so a test can compare the speed before
    // and after an answer. 0.35 stands in when no speed is stored.
    float Speed() const { return progress().GetSetting(ProgressID::AdaptiveReadingSpeed, 0.35f); }
    Vec3 CameraAt() const { return Camera::Main()->transform->Position(); }
    Vec3 AvatarAt() const { return flashlight().playerFollow->transform->Position(); }

    /// Answers each trial right or wrong once its answers are on show: the trial is active a moment before that.
    void Answers(std::string_view answers) {
        // 'R' answers right and other letters answer wrong, so "WRR" is one wrong answer and then
        // two right ones. A failed ASSERT leaves this helper but not the test that called it.
        for (const char answer : answers) {
            ASSERT_TRUE(WaitForAnswers());
            // Text levels show the dialog and picture levels the image selection, so either one
            // being active will do.
            WaitUntil(
                [&] { return flashlight().dialogContainer->ActiveSelf() || flashlight().imageSelection->ActiveSelf(); },
                "the answers on show");
            ASSERT_TRUE(Answer(answer == 'R'));
        }
    }

    // The header line added here gives the level the name it is then launched by. Callers read the
    // light's start and the camera's position right after this returns, so it waits until the
    // light is enabled.
    void LaunchText(const std::string& lines) {
        LoadLevels("#Test:Level\n" + lines);
        LaunchLevel("Test:Level");
        WaitUntil([&] { return flashlight().lightTarget->Enabled(); }, "the light");
    }
};

TEST_F(FlashlightTest, AShortTextIsCentredAndOnlyTheLightMovesAcrossItThenTheDialogComes) {
    LaunchText(ByTorchlight({SHORT_TEXT}));
    EXPECT_TRUE(flashlight().textFits);
    EXPECT_EQ(harness.CountLogged("The text DOES fit the screen!"), 1);
    WorldLabel& text = *flashlight().wallText;
    EXPECT_EQ(text.text, SHORT_TEXT);
    EXPECT_EQ(text.transform->Position().x, 0);
    // The label stands at x 0, so its line's extents can be compared with world positions
    // directly. The middle is x plus half the width: a line starting at -3 and 6 wide is centred
    // on 0.
    const Rect line = text.GetLayout().lines.front().extents;
    EXPECT_NEAR(line.x + line.width / 2, 0, 0.01) << "centred";
    MoveLightTarget& light = *flashlight().lightTarget;
    // The light sets off before the first letter and stops beyond the last one, so the ends of the
    // line get light as well.
    EXPECT_NEAR(light.start.x, line.x - FlashlightGame::LIGHT_LEAD_IN, 0.01);
    EXPECT_NEAR(light.end.x, line.x + line.width + FlashlightGame::LIGHT_LEAD_OUT, 0.01);
    // The expected time is worked out from the text's length, 15 characters here, instead of being
    // written down, so the check follows the speed calculation.
    const float showTime = ReadingSpeedAjuster().GetValue(static_cast<int>(Text::Length(SHORT_TEXT)), 4);
    EXPECT_NEAR(light.moveTime, showTime, 0.05f);
    EXPECT_TRUE(flashlight().spotLightMask->sceneObject->ActiveSelf());
    EXPECT_TRUE(flashlight().flashlightHalo->ActiveSelf());
    harness.SaveScreenshot("flashlight-short");

    // Taken before time runs on, so that the comparison half way across shows whether anything
    // besides the light has moved.
    const Vec3 camera = CameraAt(), avatar = AvatarAt();
    const double started = Time::realTime;
    harness.Run(showTime / 2);
    EXPECT_GT(light.transform->Position().x, light.start.x + 0.5f) << "the light moves";
    EXPECT_EQ(CameraAt(), camera) << "the camera stands still";
    EXPECT_NEAR(glm::distance(AvatarAt(), avatar), 0, 0.01) << "and so does the avatar";
    WaitUntil([&] { return !light.Enabled(); }, "the light's arrival");
    // The time counts from before the half-way run, so it covers the whole crossing.
    EXPECT_NEAR(Time::realTime - started, showTime, 0.1);
    EXPECT_NEAR(light.transform->Position().x, light.end.x, 0.1);
    EXPECT_FALSE(text.renderer->Enabled()) << "the wall goes dark";
    EXPECT_FALSE(flashlight().spotLightMask->sceneObject->ActiveSelf());
    // There is a short gap between the trial becoming active and the dialog showing. This looks
    // into that gap, which is also why Answers waits for both.
    harness.Run(0.15);
    EXPECT_EQ(trial().trialState(), TrialState::Active) << "active before the dialog shows";
    EXPECT_FALSE(flashlight().dialogContainer->ActiveSelf());
    WaitUntil([&] { return flashlight().dialogContainer->ActiveSelf(); }, "the dialog", 1);
    Answers("R");
    LeaveLevelAndItsScreens();
}

// The same text is used twice, so the second trial can be compared with the first: camera and
// floor should look just as they did, although the floor has been moved in between.
TEST_F(FlashlightTest, ALongTextStartsAtZeroTheCameraAndAvatarFollowTheLightAndTheFloorIsShiftedBack) {
    LaunchText(ByTorchlight({LONG_TEXT, LONG_TEXT}));
    EXPECT_FALSE(flashlight().textFits);
    EXPECT_EQ(harness.CountLogged("The text does NOT fit the screen!"), 1);
    const Rect line = flashlight().wallText->GetLayout().lines.front().extents;
    // The line's left edge is in the label's own space and has to be turned into a world position
    // before it can be compared with 0.
    EXPECT_NEAR(flashlight().wallText->transform->TransformPoint(Vec3(line.x, 0, 0)).x, 0, 0.01) << "starts at 0";
    const float cameraStart = CameraAt().x;
    // The camera keeps a fixed offset from the light, so its first position follows from the
    // light's start. The same holds for the avatar below, with its own offset.
    EXPECT_NEAR(cameraStart, flashlight().lightTarget->start.x + flashlight().cameraFollow->offset.x, 0.01);
    harness.Run(2);
    harness.SaveScreenshot("flashlight-long");
    EXPECT_GT(CameraAt().x, cameraStart + 1) << "the camera walks with the light";
    EXPECT_GT(AvatarAt().x, flashlight().lightTarget->start.x + flashlight().playerFollow->offset.x + 1)
        << "and so does the avatar";
    ASSERT_TRUE(WaitForAnswers());
    // Where the floor's tiles lie under the camera, from 0 to one tile.
    const auto phaseNow = [&] {
        // fmod keeps the sign of its first argument, so one tile is added and the remainder taken
        // again. With a tile of 4, a difference of -1 gives -1, then 3, then 3; a difference of 9
        // gives 1, then 5, then 1.
        const float tile = flashlight().groundTileSize;
        return std::fmod(std::fmod(flashlight().ground->transform->Position().x - CameraAt().x, tile) + tile, tile);
    };
    const float phase = phaseNow();
    Answers("R");
    WaitUntil([&] { return flashlight().lightTarget->Enabled(); }, "the second light");
    EXPECT_NEAR(CameraAt().x, cameraStart, 0.01) << "back at the start";
    const float ground = flashlight().ground->transform->Position().x;
    // The floor may have moved back, but by whole tiles: a shift that left the phase different
    // would show as a jump in the pattern.
    EXPECT_LE(ground, flashlight().originalGroundX);
    EXPECT_NEAR(phaseNow(), phase, 0.01) << "the floor's tiles lie where they lay under the camera";
    Answers("R");
    LeaveLevelAndItsScreens();
}

// While the dark covers the cave, only the spot's square of the wall is drawn; the frame is the one that the whole wall
// gives, on every shape of screen, while the camera walks along a long line, and from the frame in which the dark goes.
TEST_F(FlashlightTest, TheWallIsDrawnOnlyUnderTheSpotAndTheFrameIsTheSameAsWithTheWholeWall) {
    LaunchText(ByTorchlight({LONG_TEXT}, "moduleParams: FlashlightSize=6\n"));
    const Ref<LitWall> wall = SceneObject::Find("Wall")->GetComponent<LitWall>();
    // Takes the frame with the cropped wall, then with LitWall switched off so that the whole wall
    // is drawn. No step runs between the two screenshots, so both show the same moment. The step
    // at the end lets the wall be looked after again before the next check.
    const auto expectTheSame = [&](const std::string& when) {
        const Picture shown = Rendering::Screenshot();
        wall->SetEnabled(false);
        const Picture whole = Rendering::Screenshot();
        wall->SetEnabled(true);
        harness.Step();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, whole, 1), 0) << when;
    };
    // The resolution changes while the light is moving, so the crop has to follow the new shape.
    // The long text matters here: the light must still be on after three runs of 0.3.
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.3);
        ASSERT_TRUE(flashlight().lightTarget->Enabled());
        EXPECT_TRUE(wall->Cropped());
        expectTheSame(fmt::format("under the light at {}x{}", size.width, size.height));
    }
    // The line ends late in a frame, after the wall was cropped for it: that frame shows the whole wall already.
    WaitUntil([&] { return !flashlight().lightTarget->Enabled(); }, "the end of the line", 60);
    EXPECT_FALSE(wall->Cropped()) << "the dark has gone";
    // Called with no step after the wait, so this is the very frame in which the light stopped.
    // The call after it sees the frame one step later.
    expectTheSame("as the dark goes");
    expectTheSame("with the answers");
}

TEST_F(FlashlightTest, UnderTheDarkAndAfterItTheViewIsNotClearedFirstAndTheFrameIsTheSameAsWithTheClear) {
    LaunchText(ByTorchlight({LONG_TEXT}, "moduleParams: FlashlightSize=6\n"));
    const Ref<Camera> camera = Camera::Main();
    const Ref<SceneObject> dark = SceneObject::Find("SpotHolder");
    const Ref<SceneObject> wall = SceneObject::Find("Wall");
    ASSERT_TRUE(camera && dark && wall);
    // With what covers the view hidden, and the background magenta: that is what the screen holds where nothing is
    // drawn over it.
    const auto expectCoveredAndTheSame = [&](const Ref<SceneObject>& cover, const std::string& when) {
        ASSERT_TRUE(camera->coveredView) << when;
        const Color background = std::exchange(camera->backgroundColor, Color::MAGENTA);
        // An empty coveredView makes the camera clear first, which is what paints the magenta.
        const std::optional<Mat4> covered = std::exchange(camera->coveredView, std::nullopt);
        cover->SetActive(false);
        Rendering::DrawFrame();
        cover->SetActive(true);
        camera->backgroundColor = background;
        camera->coveredView = covered;
        const Picture uncleared = Rendering::Screenshot();
        EXPECT_EQ(std::ranges::count(uncleared.pixels, Color32::From(Color::MAGENTA)), 0) << when;
        camera->coveredView.reset();
        EXPECT_TRUE(Rendering::Screenshot().pixels == uncleared.pixels) << when;
        camera->coveredView = covered;
    };
    for (const Resolution size : {Resolution{800, 600}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.3);
        expectCoveredAndTheSame(dark, fmt::format("under the dark at {}x{}", size.width, size.height));
    }
    WaitUntil([&] { return !flashlight().lightTarget->Enabled(); }, "the end of the line", 60);
    harness.Step();
    // Once the dark has gone, the wall itself has to cover the view, so it takes the role of the
    // cover.
    expectCoveredAndTheSame(wall, "the whole wall, once the dark has gone");
    // Without LitWall nothing vouches for the wall's cover any more, so coveredView has to be
    // empty and the view is cleared again.
    wall->GetComponent<LitWall>()->SetEnabled(false);
    EXPECT_FALSE(camera->coveredView) << "the wall no longer looked after";
}

TEST_F(FlashlightTest, TheSpotsSizeAndHeightAreKeptWithinTheirBounds) {
    // Size is held between 2 and 10 and height between 0 and 1: 1 becomes 2, 25 becomes 10, height
    // 2 becomes 1 and -1 becomes 0. The last case gives no size and so checks the default too.
    const struct {
        const char* params;
        float size;
        float height;
    } cases[] = {{"FlashlightSize=1|FlashlightHeight=2", 2, 1},
                 {"FlashlightSize=25|FlashlightHeight=0.5", 10, 0.5f},
                 {"FlashlightHeight=-1", 3.3333f, 0}};
    for (const auto& [params, size, height] : cases) {
        LaunchText(ByTorchlight({SHORT_TEXT}, std::string("moduleParams: ") + params + "\n"));
        EXPECT_FLOAT_EQ(flashlight().flashlightSize, size) << params;
        ZoomFill& mask = *flashlight().spotLightMask;
        // The zoom comes from the curve at the bounded size, not at the size written in the level.
        EXPECT_FLOAT_EQ(mask.zoom, flashlight().spotlightSizeCurve.Evaluate(size)) << params;
        EXPECT_FLOAT_EQ(mask.scaleMul.y, height) << params;
        Answers("R");
        LeaveLevelAndItsScreens();
        harness.Run(6);
    }
}

// The scene started by itself plays its own test level, whose spot is drawn from the seeded random source: a seeded
// run, as a benchmark is, shows the same spot every time.
TEST_F(FlashlightTest, TheSceneStartedByItselfShowsTheSameSpotForTheSameSeed) {
    std::vector<std::pair<float, float>> spots;
    for (int run = 0; run < 2; ++run) {
        // With no current level the scene falls back on its own test level. The seed is set before
        // the scene starts, because the spot is drawn while it starts up.
        GameHandler::Instance().CurrentLevel = nullptr;
        Random::Seed(7);
        harness.StartScene("FlashlightGame");
        WaitUntil([&] { return flashlight().lightTarget->Enabled(); }, "the light");
        spots.emplace_back(flashlight().flashlightSize, flashlight().spotLightMask->scaleMul.y);
        harness.Run(8);
    }
    EXPECT_EQ(spots[0], spots[1]);
}

TEST_F(FlashlightTest, TheLevelIsPlayedToItsSummaryAndTheSpeedFollowsTheAnswers) {
    LaunchLevel("Fluency:Flashlight");
    WaitUntil([&] { return flashlight().lightTarget->Enabled(); }, "the light");
    harness.Run(0.6);
    ExpectTidyScreen(Vec2(1280, 720), "the reading");
    harness.SaveScreenshot("flashlight-start");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    ExpectTidyScreen(Vec2(1280, 720), "the answers");
    harness.SaveScreenshot("flashlight-middle");
    const float before = Speed();
    Answers("R");
    // The first answer is checked by itself, so that a rise is seen before the later answers blur
    // it.
    WaitUntil([&] { return Speed() != before; }, "the speed to rise", 10);
    EXPECT_NEAR(Speed(), before + 0.025f, 1e-5);
    Answers("WRR");
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    // A right answer adds 0.025 and a wrong one takes off 0.05. R, W, R, R therefore ends 0.025
    // above the start, the same as after the first answer alone.
    EXPECT_NEAR(Speed(), before + 0.025f - 0.05f + 0.025f + 0.025f, 1e-5);
    harness.Run(4);
    harness.SaveScreenshot("flashlight-end");
    EXPECT_EQ(game().correctTrialsInLevel(), 3);
    LeaveLevelAndItsScreens();
}

TEST_F(FlashlightTest, WithPicturesTheyComeAtOnceAndUnderForceCorrectAWrongAnswerWaits) {
    LaunchText("template: FlashlightGameImages\nmoduleParams: TrialWrongFeedback=ForceCorrect\ncontent:\n"
               "group:\nA red apple. itemType=\"PREVIEW\"\nWhich one? itemType=\"MODEL\"\n"
               "apple image=\"emoji/red-apple\" target=\"true\"\nbear image=\"emoji/teddy-bear\"\n");
    WaitUntil([&] { return !flashlight().lightTarget->Enabled(); }, "the light's arrival");
    // Checked with no step after the light's arrival, unlike the dialog, which comes a moment
    // later.
    EXPECT_TRUE(flashlight().imageSelection->ActiveSelf()) << "at once";
    ASSERT_TRUE(WaitForAnswers());
    harness.SaveScreenshot("flashlight-pictures");
    Answers("W");
    harness.Run(1);
    // The wrong answer does not close the trial. The right one that follows ends the level, but
    // the trial does not count as correct, hence 0 below.
    EXPECT_EQ(trial().trialState(), TrialState::Active);
    Answers("R");
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    EXPECT_EQ(game().correctTrialsInLevel(), 0);
    LeaveLevelAndItsScreens();
}

TEST_F(FlashlightTest, StartedDirectlyTheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("FlashlightGame");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

TEST_F(FlashlightTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLevel("Fluency:Flashlight"); });
    // The first two levels may still fill caches, so growth is measured from the third.
    EXPECT_LT(resident.back() - resident.at(2), 4) << "MiB from the third level to the tenth";
}

class FlashlightAspect : public FlashlightTest, public testing::WithParamInterface<ScreenShape> {
protected:
    // GetParam is static, so it can be used here before the parameter base is constructed.
    FlashlightAspect() : FlashlightTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(FlashlightAspect, TheWallAndTheAnswersAreTidy) {
    const std::string size = GetParam().name;
    const Vec2 screen(GetParam().width, GetParam().height);
    // The editions name their flashlight level differently.
    LaunchLevel(GetParam().edition == GameID::Pimora ? "Fluency:Flashlight" : "Reading on:Flashlight");
    WaitUntil([&] { return flashlight().lightTarget->Enabled(); }, "the light");
    harness.Run(0.8);
    ExpectTidyScreen(screen, "the reading");
    harness.SaveScreenshot("flashlight-" + size + "-reading");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(0.5);
    ExpectTidyScreen(screen, "the answers");
    for (const Ref<BaseTrialObject>& row : game().ShownTrialObjects())
        EXPECT_GE(CapitalShare(*row->text), 0.06f) << row->text->text;
    harness.SaveScreenshot("flashlight-" + size + "-answers");
    PlayToTheEnd();
    // The summary is awaited in this edition only; in the others the screenshot is taken straight
    // after the last answer.
    if (GetParam().edition == GameID::Pimora) {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(3);
    }
    harness.SaveScreenshot("flashlight-" + size + "-end");
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, FlashlightAspect, EveryEditionAndShape(), ShapeName);

class FlashlightEnglish : public FlashlightTest {
protected:
    FlashlightEnglish() : FlashlightTest(GameID::WendraLearnEditable) {}
};

TEST_F(FlashlightEnglish, TheCourseLevelIsPlayedWithRightAndWrongAnswersToItsEnd) {
    StartLevel("Reading on:Flashlight");
    Answers("RWRW");
    // Four answers use up the level's trials, so no further answers come. Two of the four were
    // right.
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 2);
    LeaveLevelAndItsScreens();
}

}
}

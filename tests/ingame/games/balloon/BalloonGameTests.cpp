/*
 * Tests the balloon game from its layout arithmetic up to whole shipped levels. Helpers turn world
 * bounds into pixels, and a component placed in the running game watches the bird in every frame.
 * The fixture writes a level from a kind, some settings and a number of letters, and can also
 * change the level or the game module before the scene starts. Tests then answer by strings of R
 * and W and wait for the next answers before they count, because pops, replacements and the bird's
 * dash come after the click. Suites with parameters repeat the checks of layout and bird over
 * screen shapes and the play of levels over editions.
 */
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/physics/Joint2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/text/Label.h"
#include "ingame/GameHandler.h"
#include "ingame/games/balloon/Balloon.h"
#include "ingame/games/balloon/BalloonGame.h"
#include "ingame/games/balloon/BirdScript.h"
#include "ingame/games/balloon/CharacterHangerHinge.h"
#include "ingame/items/effects/ItemHighlighter.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/visuals/geometry/GradientMesh.h"
#include "ui/visuals/lighting/LightmapManager.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {

namespace balloongame {
namespace {

/// In pixels from the bottom left corner.
Rect ScreenRect(const Bounds& bounds) {
    const Ref<Camera> camera = Camera::Main();
    const Vec3 low = camera->WorldToScreenPoint(bounds.Min());
    const Vec3 high = camera->WorldToScreenPoint(bounds.Max());
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

/// Looks in every frame whether any part of the bird is drawn over the letters of an answer on show, and whether the
/// bird, while it flutters, makes for a place where it would sit in front of a balloon.
class BirdWatch : public Component {
public:
    static void Describe(Description<BirdWatch>&) {}

    Ref<BalloonGame> game;
    int frames = 0;
    std::vector<std::string> faults;

private:
    void OnLateUpdate() override {
        // Frames are counted only while a game is set and its level runs. A count that stays low
        // therefore tells a test that the watch has seen too little to prove anything.
        if (!game || game->levelEnded()) return;
        ++frames;
        // A copy, because the picked balloon is added to it and the game's own list must not
        // change.
        std::vector<Ref<SceneObject>> shown = game->balloons;
        // A balloon picked right is no longer in the game's list, but its letters are still on
        // show until the pop and must stay uncovered too.
        if (game->targetBalloon) shown.push_back(game->targetBalloon);
        const Ref<BirdScript> bird = game->aidingBird;
        const Ref<SpriteRenderer> body = bird->sceneObject->FindChild("Sprite")->GetComponent<SpriteRenderer>();
        // Where its body will be at the end of the leg that it is flying.
        Rect atRest = ScreenRect(body->WorldBounds());
        const Ref<Camera> camera = Camera::Main();
        const Vec2 ahead = Vec2(camera->WorldToScreenPoint(bird->TargetPosition()) -
                                camera->WorldToScreenPoint(bird->transform->Position()));
        // Moves the box of the body by the rest of the flight in pixels. In the game's view at 720
        // pixels high a unit is 360 pixels, so a target half a unit to the right shifts it by 180.
        atRest.x += ahead.x;
        atRest.y += ahead.y;
        for (const Ref<SceneObject>& balloon : shown) {
            if (!balloon) continue;
            const Ref<SpriteRenderer> face = balloon->GetComponent<SpriteRenderer>();
            // A balloon just picked right has left the bunch, and the bird pops it.
            if (std::ranges::count(game->balloons, balloon) && bird->Flying() && !bird->Dashing() && !bird->Dazed() &&
                atRest.Overlaps(ScreenRect(face->WorldBounds())))
                Fault("its flight leads in front of a balloon");
            const auto answer = balloon->GetComponent<BaseTrialObject>();
            // Balloons without an answer, or with their text hidden, have no letters that could be
            // covered.
            if (!answer->Item() || !answer->TextEnabled()) continue;
            const Rect letters = ScreenRect(answer->text->WorldTextBounds());
            for (const Ref<SpriteRenderer>& part : bird->GetComponentsInChildren<SpriteRenderer>()) {
                if (!part->Enabled() || !ScreenRect(part->WorldBounds()).Overlaps(letters)) continue;
                // Only a part in the same layer with a lower order is surely behind the balloon.
                // With the face at order 5, a part at 4 passes and one at 5 is a fault; another
                // layer counts as a fault whatever its order.
                if (part->sortingLayer != face->sortingLayer || part->sortingOrder >= face->sortingOrder)
                    Fault(part->sceneObject->name + " covers " + answer->text->text);
            }
        }
    }

    void Fault(std::string what) {
        // The same fault would come back in every frame that it lasts, so only the first five are
        // kept for the message.
        if (faults.size() < 5) faults.push_back(fmt::format("at {:.2f} s: {}", Time::time, what));
    }
};

WENDRA_COMPONENT(BirdWatch);

/// Every answer on show, at its balloon's full size.
void ExpectReadableAnswers(const BalloonGame& game) {
    for (const Ref<SceneObject>& balloon : game.balloons)
        if (const auto answer = balloon->GetComponent<BaseTrialObject>(); answer->Item())
            EXPECT_GE(CapitalShare(*answer->text) / balloon->GetComponent<Balloon>()->Scale() * game.BalloonScale(),
                      0.06f)
                << answer->text->text;
}

// Each list of rows adds up to the count, and a zero stands for a row that fits but is not needed:
// five balloons in a width of 1.2 give {2, 3, 0}. A narrower view makes the balloons smaller, from
// 0.20 to 0.18 for ten of them.
TEST(BalloonRows, TakeTheLargestBalloonsThatFitAndShareThemOutOverTheRows) {
    const struct {
        int count;
        float width, radius;
        std::vector<int> structure;
    } cases[] = {{1, 3, 0.22f, {1, 0}},        {3, 3, 0.22f, {2, 1}},        {5, 3, 0.22f, {2, 3}},
                 {8, 3, 0.22f, {3, 5}},        {10, 3, 0.20f, {2, 4, 4}},    {20, 3, 0.15f, {4, 7, 9}},
                 {25, 3, 0.14f, {4, 6, 8, 7}}, {10, 1.2f, 0.18f, {3, 5, 2}}, {5, 1.2f, 0.20f, {2, 3, 0}}};
    const BalloonRows rows;
    for (const auto& [count, width, radius, structure] : cases) {
        float found = 0;
        std::vector<int> shared;
        rows.CalculateBalloonRowStructure(count, width, found, shared);
        EXPECT_NEAR(found, radius, 1e-4) << count << " in " << width;
        EXPECT_EQ(shared, structure) << count << " in " << width;
    }
    std::vector<int> capacities;
    // At radius 0.2 in a width of 3 the rows hold 3 + 6 + 8 = 17. That is why ten balloons still
    // get this radius, shared out as 2, 4 and 4.
    EXPECT_EQ(rows.GetMaxBalloonCount(capacities, 0.2f, 3), 17);
    EXPECT_EQ(capacities, (std::vector<int>{3, 6, 8}));
    // The smallest radius tried is 0.11, whose rows hold 51.
    float radius = 0;
    EXPECT_THROW(rows.CalculateBalloonRowStructure(52, 3, radius, capacities), InvalidOperationException);
}

// Works on a single balloon without a game, so that its size and colours change only by what the
// test does.
TEST(BalloonLook, InflatesEvenlySqueezesAndLosesOnlyItsAnswerInAReset) {
    Harness harness;
    harness.StartSceneText("- template: games/balloon/Answer\n");
    const Ref<SceneObject> object = harness.Find("Balloon");
    const Ref<Balloon> balloon = object->GetComponent<Balloon>();
    balloon->StartRoutine(balloon->Inflate(0.1f, 1.2f, 0.75f));
    harness.Run(0.375);
    // Halfway through the 0.75 s the scale is 0.1 + (1.2 - 0.1) / 2 = 0.65. The tolerance covers a
    // frame more or less.
    EXPECT_NEAR(balloon->Scale(), 0.65f, 0.03f);
    harness.Run(0.5);
    EXPECT_FLOAT_EQ(balloon->Scale(), 1.2f);
    balloon->SetScale(1.20005f);
    // A difference of 0.00005 is ignored, and the old value stays as it was.
    EXPECT_FLOAT_EQ(balloon->Scale(), 1.2f) << "too small a change";

    // A second squeeze while the first holds remembers the squeezed size.
    balloon->StartRoutine(balloon->BalloonDownScaling());
    harness.Step();
    balloon->StartRoutine(balloon->BalloonDownScaling());
    harness.Run(0.5);
    // The second squeeze began at 1.2 * 0.85 = 1.02 and goes back to that, so the balloon does not
    // return to 1.2.
    EXPECT_NEAR(balloon->Scale(), 1.2f * 0.85f, 1e-4);

    const Ref<BalloonTrialObject> answer = object->GetComponent<BalloonTrialObject>();
    answer->SetItem(TrialItem::FromText("kuu"));
    object->name = "kuu";
    balloon->hilighter->SetSpriteColors(Color::GREEN);
    answer->text->color.a = 0.3f;
    // The reset has to undo each of the changes made just above: the item, the name, the highlight
    // and the faded text.
    answer->ResetTrialObject();
    EXPECT_FALSE(answer->Item());
    EXPECT_EQ(object->name, "Balloon");
    EXPECT_EQ(object->GetComponent<SpriteRenderer>()->color, balloon->OriginalColor);
    EXPECT_FALSE(answer->text->sceneObject->ActiveSelf() && answer->text->Enabled());
    EXPECT_EQ(answer->text->color.a, 1);
}

class Balloons : public GameFixture {
protected:
    explicit Balloons(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    /// Each letter of the content is one trial.
    static std::string Level(const std::string& kind, const std::string& settings, int trials = 8) {
        // The 26 letters are all different, so no answer appears twice. More than 26 trials would
        // still give 26 lines, as the cut stops at the end of the text.
        std::string content;
        for (const char letter : std::string_view("aiusemotklnprvhjydgbfcwqxz").substr(0, trials))
            content += fmt::format("{}\n", letter);
        return "template: " + kind + "\nadaptationSettings.adaptation: PseudoRandomAdaptation\n" + settings +
               "\ncontent:\n" + content;
    }

    void Start(const std::string& kind, const std::string& settings, int trials = 8) {
        StartLevelText(Level(kind, settings, trials));
    }

    /// For what a levels file cannot say: the level is changed, and the game before its scene starts.
    void Start(const std::string& kind, const std::string& settings, const std::function<void(GameLevel&)>& level,
               const std::function<void(BalloonGame&)>& game = {}, int trials = 8) {
        LoadLevels("#Test:Level\n" + Level(kind, settings, trials));
        // The changes go into a copy, so the level in the shared list stays as it was loaded.
        const auto copy = GameLevels::Instance().GetLevel("Test:Level")->DeepCopy();
        level(*copy);
        ASSERT_TRUE(GameHandler::Instance().StartLevel(copy));
        WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BalloonGame>()); }, "the balloon game");
        // This has to come between finding the module and waiting for the answers. Settings such
        // as the tint or the missing opening are read when the scene starts, and would come too
        // late afterwards.
        if (game) game(balloons());
        ASSERT_TRUE(WaitForAnswers());
    }

    // Plays the rest of the level and looks at the landing before the summary. The 2.5 seconds
    // after the last pop let the figure settle, since its height is compared to within 0.01. The
    // level is left at the end, so a test that goes on must start a new one.
    void ExpectALanding(std::string_view screenshot) {
        PlayToTheEnd();
        WaitUntil([&] { return balloons().balloons.empty(); }, "the last pop");
        harness.Run(2.5);
        harness.SaveScreenshot(screenshot);
        EXPECT_NEAR(balloons().characterHanger->Position().y, balloons().groundLevelTarget->Position().y, 0.01);
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(6);
        harness.SaveScreenshot(fmt::format("{}Summary", screenshot));
        LeaveLevel();
    }

    /// The one that the anchor is farthest from, of those that carry an answer.
    Ref<SceneObject> FarthestAnswer() const {
        Ref<SceneObject> farthest;
        float most = -1;
        for (const Ref<SceneObject>& balloon : balloons().balloons) {
            if (!balloon->GetComponent<BaseTrialObject>()->Item()) continue;
            const float distance =
                glm::length(balloon->transform->Position() - balloons().characterAnchor->transform->Position());
            if (distance > most) std::tie(most, farthest) = std::tuple(distance, balloon);
        }
        return farthest;
    }

    BalloonGame& balloons() const { return game<BalloonGame>(); }
};

// Ten letters make ten balloons, of which three carry answers at a time. The target is checked
// before each pick, as the bunch is arranged anew when a balloon has gone.
TEST_F(Balloons, EachRightAnswerPopsOneUntilTheFigureLands) {
    Start("BalloonGame", "adaptationSettings.minItems: 3", 10);
    const size_t atStart = balloons().balloons.size();
    EXPECT_EQ(atStart, 10u);
    harness.SaveScreenshot("BalloonsStart");
    // Only the three answers stand out; the balloons for the trials to come wait under a pale veil.
    for (const Ref<SceneObject>& balloon : balloons().balloons)
        EXPECT_EQ(balloon->GetComponent<Balloon>()->Waiting(), !balloon->GetComponent<BaseTrialObject>()->Item());
    EXPECT_EQ(std::ranges::count_if(
                  balloons().balloons,
                  [](const Ref<SceneObject>& balloon) { return !balloon->GetComponent<Balloon>()->Waiting(); }),
              3);
    for (const char answer : std::string_view("RWR")) {
        ASSERT_TRUE(WaitForAnswers());
        const Ref<SceneObject> farthest = FarthestAnswer();
        ASSERT_TRUE(farthest);
        EXPECT_TRUE(farthest->GetComponent<BaseTrialObject>()->IsTarget()) << "the first target goes on top";
        Play(std::string(1, answer));
    }
    ASSERT_TRUE(WaitForAnswers());
    // The wrong pick pops a balloon too, so R, W and R leave 10 - 3 = 7.
    EXPECT_EQ(balloons().balloons.size(), atStart - 3);
    EXPECT_EQ(balloons().wrongTrialsInLevel(), 1);
    harness.SaveScreenshot("BalloonsMiddle");
    ExpectALanding("BalloonsEnd");
}

// Seven balloons for five trials come from the required minimum of three answers: after four pops
// the last trial must still have 7 - 4 = 3. In the second case the limit of 20 cuts off five of
// the 25 letters.
TEST_F(Balloons, TheClassicKindMakesABalloonForEachTrial) {
    const struct {
        int trials;
        std::string settings;
        size_t balloons;
    } cases[] = {
        {5, "adaptationSettings.minItems: 3\nmoduleParams: RequireMinimumItemCount=true", 7},
        {25, "adaptationSettings.maximumTrialCount: 20", 20},
        // Two rows would fit, and the outer one is left empty.
        {1, "adaptationSettings.minItems: 1\nadaptationSettings.maxItems: 1", 1},
    };
    for (const auto& [trials, settings, count] : cases) {
        SCOPED_TRACE(settings);
        Start("BalloonGame", settings, trials);
        EXPECT_EQ(balloons().balloons.size(), count);
        EXPECT_EQ(balloons().balloonsAtStart, static_cast<int>(count));
        harness.SaveScreenshot(fmt::format("BalloonsClassicStart{}", count));
        ExpectALanding(fmt::format("BalloonsClassic{}", count));
    }
}

// Tries a delay that is longer than the dash and one meant to be shorter, so that both sides of
// the maximum are met. With a delay of 2 s the pop waits for the delay, and with 0.1 s for the
// bird.
TEST_F(Balloons, ThePopComesAtTheTrialsEndingDelayOrTheDashWhicheverIsLonger) {
    for (const float delay : {2.f, 0.1f}) {
        SCOPED_TRACE(delay);
        Start("BalloonGame", fmt::format("moduleParams: MinimumTrialEndingDelay={}", delay));
        const float dash = balloons().aidingBird->dashTime;
        const float expected = std::max(delay, dash);
        const size_t before = balloons().balloons.size();
        ASSERT_TRUE(WaitForAnswers());
        const Ref<SceneObject> picked = trial().GetTargetAnswerObject(true)->sceneObject;
        Answer(true);
        const double clicked = Time::time;
        // The pick takes its balloon out of the bunch at once; the pop comes when the bird arrives.
        EXPECT_EQ(balloons().balloons.size(), before - 1);
        // The reference turns empty once its balloon is destroyed, and the test takes that moment
        // as the pop.
        WaitUntil([&] { return !picked; }, "the pop");
        EXPECT_NEAR(Time::time - clicked, expected, 0.05);
        PlayToTheEnd();
        LeaveLevel();
    }
}

// The daze starts only when the bump has happened, so its time is added to the longer of delay and
// dash. Answers count as back when they can be clicked and no level animation is playing any more;
// one of the two alone could come earlier.
TEST_F(Balloons, UnderForceCorrectTheAnswersWaitForTheDazedBird) {
    Start("BalloonGame", "moduleParams: TrialWrongFeedback=ForceCorrect");
    const BirdScript& bird = *balloons().aidingBird;
    const double expected = std::max(balloons().MinimumTrialEndingDelay(), bird.dashTime) + bird.dazedAfterWrong;
    const size_t before = balloons().balloons.size();
    Answer(false);
    const double clicked = Time::time;
    WaitUntil([&] { return trial().ItemsClickableStatus && !game().levelAnimPlaying(); }, "the answers again");
    EXPECT_NEAR(Time::time - clicked, expected, 0.1);
    EXPECT_EQ(balloons().balloons.size(), before) << "a bump pops nothing";
    PlayToTheEnd();
    LeaveLevel();
}

// Each popped balloon is replaced, so after four answers there are still five. They go only at the
// end, when the flock pops them.
TEST_F(Balloons, TheContinuousKindReplacesThemAndAFlockEndsIt) {
    Start("BalloonGameContinuous", "adaptationSettings.trialCount: 6\nadaptationSettings.maxItems: 5");
    Play("RRWR");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(balloons().balloons.size(), 5u);
    harness.SaveScreenshot("BalloonsContinuous");
    ExpectALanding("BalloonsFlock");
}

// With one balloon there is a moment at each replacement when nothing may hold the figure.
// Afterwards the anchor must be active and tied by exactly one rope, neither none nor the old one
// beside the new.
TEST_F(Balloons, ASingleBalloonIsReplacedAndStillHoldsTheFigure) {
    Start("BalloonGameContinuous",
          "adaptationSettings.trialCount: 3\nadaptationSettings.maxItems: 1\nadaptationSettings.minItems: 1");
    Play("RR");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(balloons().balloons.size(), 1u);
    EXPECT_TRUE(balloons().characterAnchor->ActiveSelf());
    EXPECT_EQ(balloons().characterAnchor->GetComponent<CharacterHangerHinge>()->joints.size(), 1u);
    ExpectALanding("BalloonsSingle");
}

// Four answers times a multiplier of 2 ask for eight balloons, and the screen limit cuts them to
// six. The limit is set on the level itself, as the levels file has no line for it.
TEST_F(Balloons, AScreenFullOfBalloonsStillOffersTheTarget) {
    const auto screenOfSix = [](GameLevel& level) { level.settings->moduleSettings.maxItemsOnScreen = 6; };
    Start("BalloonGameContinuous",
          "adaptationSettings.trialCount: 6\nadaptationSettings.maxItems: 4\nadaptationSettings.itemCountMultiplier: 2",
          screenOfSix);
    EXPECT_EQ(harness.CountLogged("BalloonGame can only show 6 balloons, limiting from 8"), 1);
    EXPECT_EQ(balloons().balloons.size(), 6u);
    Play("RR");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(balloons().balloons.size(), 6u);
    PlayToTheEnd();
    LeaveLevel();

    // Eight answers for six balloons: two distractors stay out, and the target never does.
    Start("BalloonGameContinuous",
          "adaptationSettings.trialCount: 6\nadaptationSettings.minItems: 8\nadaptationSettings.maxItems: 8",
          screenOfSix);
    for (int trial = 0; trial < 6; ++trial) {
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(game().GetActiveIngameObjectsCount(), 6);
        // A right pick works only if the target is among the six on show, so six picks in a row
        // prove that it was not the one left out.
        Play("R");
    }
}

TEST_F(Balloons, WithoutAnOpeningTheInstructionsStartTheLevel) {
    Start("BalloonGame", "", [](GameLevel&) {}, [](BalloonGame& game) { game.showStartCinematic = false; });
    Play("RR");
    EXPECT_EQ(balloons().correctTrialsInLevel(), 2);
}

TEST_F(Balloons, EveryWrongAnswerModeLetsPlayGoOn) {
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        Start("BalloonGame", "moduleParams: TrialWrongFeedback=" + mode, 5);
        const size_t atStart = balloons().balloons.size();
        // With five balloons, two mistakes leave three in the modes where something pops, and all
        // five under EndShowCorrect.
        Play("WW");
        ASSERT_TRUE(WaitForAnswers());
        // Under EndNoFeedback the wrong pick pops, under EndShowCorrect nothing does, and else the right one.
        EXPECT_EQ(balloons().balloons.size(), atStart - (mode == "EndShowCorrect" ? 0 : 2));
        PlayToTheEnd();
        EXPECT_EQ(balloons().wrongTrialsInLevel(), 2);
        LeaveLevel();
    }
}

// Follows the colours of the picked balloon through the whole flash in steps of 0.05 s. The red
// has to show on the rim, while the contrast between letters and face never falls below 7.
TEST_F(Balloons, AWrongPickShowsARedRimWhileItsLettersStayReadable) {
    Start("BalloonGame", "moduleParams: TrialWrongFeedback=ForceCorrect");
    ASSERT_TRUE(WaitForAnswers());
    const Ref<SceneObject> picked = trial().GetTargetAnswerObject(false)->sceneObject;
    const Ref<Label> letters = picked->GetComponent<BaseTrialObject>()->text;
    const Ref<SpriteRenderer> face = picked->GetComponent<SpriteRenderer>();
    const Ref<SpriteRenderer> rim = picked->FindChild("Rim")->GetComponent<SpriteRenderer>();
    const Color own = face->color;
    harness.Click(picked);
    // The flash lasts the bird's dash, and the letters stay as clear on the face all through it.
    float least = 21;
    bool rimShown = false;
    // Runs 0.3 s past the dash, so that the rim has had time to go out before the checks below.
    for (double end = Time::time + balloons().aidingBird->dashTime + 0.3; Time::time < end;) {
        harness.Run(0.05);
        least = std::min(least, ContrastRatio(letters->color, face->color));
        if (rim->Enabled() && rim->color.r > 0.8f && rim->color.g < 0.3f) {
            if (!rimShown) harness.SaveScreenshot("BalloonWrongFlash");
            rimShown = true;
        }
    }
    EXPECT_GE(least, 7.f);
    EXPECT_TRUE(rimShown) << "a red rim shows the mistake";
    EXPECT_FALSE(rim->Enabled()) << "and goes with the flash";
    EXPECT_EQ(face->color, own);
    PlayToTheEnd();
    LeaveLevel();
}

// Covers the ropes in three steps on one level: their length, their rest during a pause, and the
// cut after a pop. There is one rope for each of the four balloons.
TEST_F(Balloons, TheRopesGoStillInAPauseAndEachPopCutsItsOwn) {
    Start("BalloonGame", "", 4);
    const Ref<CharacterHangerHinge> hinge = balloons().characterAnchor->GetComponent<CharacterHangerHinge>();
    ASSERT_EQ(hinge->joints.size(), 4u);
    // A balloon a unit above the hand, of radius 0.2, is tied by its bottom with a rope of 0.8.
    const Ref<SceneObject> first = balloons().balloons.front();
    const Vec3 wasAt = first->transform->Position();
    first->transform->SetPosition(hinge->transform->Position() + Vec3(0, 1, 0));
    // Handing in the present joint ties the balloon with that one, so the number of ropes does not
    // grow. The length is the distance of 1 less the radius of 0.2.
    const Ref<DistanceJoint2D> rope = hinge->AttachBalloon(first, 0.2f, hinge->joints.front().As<DistanceJoint2D>());
    EXPECT_NEAR(rope->distance, 0.8f, 1e-5);
    EXPECT_FALSE(rope->autoConfigureDistance);
    first->transform->SetPosition(wasAt);
    // Ties all of them again with the real radius, after the balloon is back in its place, so the
    // trial length of 0.8 does not stay for the rest of the test.
    hinge->AttachToBalloons(balloons().BalloonRadius());
    EXPECT_EQ(hinge->joints.size(), 4u) << "the ropes are reused";

    Game::SetPaused(true, PauseCause::game);
    for (const Ref<Joint2D>& joint : hinge->joints)
        EXPECT_FALSE(joint->Enabled());
    // Nothing floats off while the ropes are slack: the pause stops the clock too.
    const Vec3 before = balloons().balloons.front()->transform->Position();
    harness.Run(1);
    EXPECT_EQ(balloons().balloons.front()->transform->Position(), before);
    Game::SetPaused(false, PauseCause::game);
    for (const Ref<Joint2D>& joint : hinge->joints)
        EXPECT_TRUE(joint->Enabled());

    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    ASSERT_EQ(hinge->joints.size(), 3u);
    // Three ropes for three balloons could still mean two on one and none on another, so each body
    // is looked up among the joints.
    for (const Ref<SceneObject>& balloon : balloons().balloons)
        EXPECT_EQ(std::ranges::count(hinge->joints, balloon->GetComponent<RigidBody2D>(),
                                     [](const Ref<Joint2D>& joint) { return joint->connectedBody; }),
                  1);
}

TEST_F(Balloons, TheLightsTintTheBalloonsAndTheBirdAndColourTheSky) {
    // Static, so the lambda below can use it without capturing it.
    static constexpr Color DUSK{0.8f, 0.6f, 0.5f, 1};
    Start(
        "BalloonGame", "", [](GameLevel&) {},
        [](BalloonGame&) { FindComponent<LightmapManager>()->globalTint = DUSK; });
    EXPECT_EQ(balloons().balloonColorTint, DUSK);
    for (const Ref<SceneObject>& balloon : balloons().balloons) {
        const Ref<Balloon> look = balloon->GetComponent<Balloon>();
        const Color shown = balloon->GetComponent<SpriteRenderer>()->color;
        EXPECT_EQ(shown, look->OriginalColor);
        // A colour is multiplied by the tint and has no channel above 1, so no channel can end up
        // brighter than the tint's own.
        EXPECT_LE(shown.r, DUSK.r);
        EXPECT_LE(shown.g, DUSK.g);
        EXPECT_LE(shown.b, DUSK.b);
    }
    // The bird is tinted twice over.
    for (const Ref<SpriteRenderer>& sprite : balloons().aidingBird->GetComponentsInChildren<SpriteRenderer>()) {
        // Twice the tint means at most 0.6 * 0.6 = 0.36 in green and 0.5 * 0.5 = 0.25 in blue.
        EXPECT_LE(sprite->color.g, DUSK.g * DUSK.g + 1e-5f);
        EXPECT_LE(sprite->color.b, DUSK.b * DUSK.b + 1e-5f);
    }
    EXPECT_TRUE(FindComponent<GradientMesh>()->Enabled());
}

// The gradient sky, the sun, the hills and the clouds are shown from a picture painted for the view, and painted anew
// where a cloud has drifted a pixel: on every shape of screen, and while the clouds drift, it must be what they would
// paint themselves.
TEST_F(Balloons, TheStillSkyHillsAndDriftingCloudsAreWhatTheyWouldPaintThemselves) {
    Start("BalloonGame", "", 4);
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
    EXPECT_TRUE(still.Shows(*FindComponent<GradientMesh>()->GetComponent<Renderer>()));
    EXPECT_TRUE(still.Shows(*harness.Find("Landscape/Hills")->GetComponent<Renderer>()));
    const Ref<Transform> cloud = harness.Find("Landscape/Cloud1")->transform;
    EXPECT_TRUE(still.Shows(*cloud->GetComponent<Renderer>()));
    // The drift goes on at its own pace, and the cloud takes it in steps no larger than a pixel of the view: 1/360 of
    // a unit at 720 pixels high.
    const Ref<Transform> drift = harness.Find("Landscape/Drift1")->transform;
    const float from = cloud->Position().x;
    for (int second = 0; second < 3; second++) {
        harness.Run(1);
        // Half a pixel is allowed on top of the one-pixel step. The check after the loop asks for
        // more than three pixels of travel in three seconds, so a cloud that stands still does not
        // pass.
        EXPECT_LE(std::abs(cloud->Position().x - drift->Position().x), 1.5f / 360) << second;
    }
    EXPECT_GT(cloud->Position().x - from, 3.0f / 360);
    // Compared again after the drift, because a picture painted only once would match at the start
    // and be out of date now.
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
}

// The scale is changed in place, each axis on its own: 1.5 and 2 come down to 1.25, while 1.1 is
// under the limit and stays. The same values for the head are left alone, and the call returns
// true for both.
TEST_F(Balloons, TheFigureMayGrowOnlyAQuarter) {
    Start("BalloonGame", "", 2);
    Vec3 whole{1.5f, 1.1f, 2};
    EXPECT_TRUE(balloons().OnAvatarScale(whole, AvatarBodyPart::Avatar));
    EXPECT_EQ(whole, Vec3(1.25f, 1.1f, 1.25f));
    Vec3 head{1.5f, 1.1f, 2};
    EXPECT_TRUE(balloons().OnAvatarScale(head, AvatarBodyPart::Head));
    EXPECT_EQ(head, Vec3(1.5f, 1.1f, 2));
}

class BalloonShapes : public testing::WithParamInterface<std::pair<int, int>>, public GameFixture {
protected:
    BalloonShapes() : GameFixture(GameID::Pimora, GetParam().first, GetParam().second) {}

    // Needs the answers of a trial on show. The screen edges are given one or two pixels of slack
    // for rounding, while the letters must lie fully within the sides of their balloon.
    void ExpectAnswersReadableApartAndInView() {
        const auto [width, height] = GetParam();
        const float hand =
            Camera::Main()->WorldToScreenPoint(game<BalloonGame>().characterAnchor->transform->Position()).y;
        std::vector<Rect> letters;
        for (const Ref<SceneObject>& balloon : game<BalloonGame>().balloons) {
            const Rect face = ScreenRect(balloon->GetComponent<SpriteRenderer>()->WorldBounds());
            EXPECT_GE(face.x, -1.f);
            EXPECT_LE(face.Max().x, float(width) + 1);
            EXPECT_LE(face.Max().y, float(height) + 2) << "below the top edge";
            const auto answer = balloon->GetComponent<BaseTrialObject>();
            if (!answer->Item()) continue;
            EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
            // A face more than 5% wider than high counts as an oval. It may not hang lower than
            // the anchor, where its wider sides could reach the figure.
            if (face.width > face.height * 1.05f) EXPECT_GE(face.y, hand) << "an oval clear of the figure";
            // The letters as drawn, on their own balloon's face and clear of every other answer's.
            const Rect drawn = ScreenRect(answer->text->WorldTextBounds());
            EXPECT_GE(drawn.x, face.x) << answer->text->text;
            EXPECT_LE(drawn.Max().x, face.Max().x) << answer->text->text;
            for (const Rect& other : letters)
                EXPECT_FALSE(drawn.Overlaps(other)) << answer->text->text;
            // Added after the comparison, so each answer is checked against those before it and
            // every pair is met once.
            letters.push_back(drawn);
        }
    }
};

// The number of balloons comes from the trials in the classic kind and from the four items in the
// continuous one. LongWords4 has six words but shows four balloons.
TEST_P(BalloonShapes, EveryLengthOfAnswerShowsCapitalsOfSixPercentOnTheScreenUncutAndApart) {
    const auto [width, height] = GetParam();
    // Syllables on six and twelve balloons; the five-letter words of the classic levels on the fullest bunch that a
    // shipped level makes; and the longest words of the Finnish word list, with their syllable marks, on the four
    // balloons of its sky level.
    const struct {
        std::string name, kind;
        int count;
        std::vector<std::string> answers;
    } cases[] = {
        {"Syllables6", "BalloonGame", 6, {"sa", "ku", "oo", "qu", "ai", "ee"}},
        {"Syllables12", "BalloonGame", 12, {"sa", "ku", "oo", "qu", "ai", "ee", "sh", "ch", "oa", "mi", "ne", "to"}},
        {"Words14",
         "BalloonGame",
         14,
         {"toast", "sukka", "point", "light", "kukka", "matto", "kissa", "pallo", "right", "sheep", "down", "join",
          "town", "tree"}},
        {"LongWords4",
         "BalloonGameContinuous",
         4,
         {"lu·mi·pal·lo", "sa·tu·kir·ja", "len·to·ko·ne", "tu·li·vuo·ri", "pa·lo·au·to", "o·pet·ta·ja"}},
    };
    for (const auto& [name, kind, count, answers] : cases) {
        SCOPED_TRACE(name);
        std::string content;
        for (const std::string& answer : answers)
            content += answer + "\n";
        StartLevelText(fmt::format("template: {}\nadaptation: PseudoRandomAdaptation\nminItems: 4\nmaxItems: 4\n"
                                   "trialCount: {}\ncontent:\n{}",
                                   kind, count, content));
        EXPECT_EQ(std::ssize(game<BalloonGame>().balloons), count);
        // In the first trial, and in the next, after the bunch has lost a balloon or grown a new one.
        for (const int trial : {1, 2}) {
            harness.Run(1);
            harness.SaveScreenshot(fmt::format("BalloonsAt{}x{}{}Trial{}", width, height, name, trial));
            ExpectAnswersReadableApartAndInView();
            Play("R");
            ASSERT_TRUE(WaitForAnswers());
        }
        PlayToTheEnd();
        LeaveLevel();
    }
}

/// The bird is watched also in the narrow window of a small laptop.
class BalloonBird : public BalloonShapes {};

// The three levels run in turn, each with a fresh watch. The long strings of answers make the bird
// dash, reel and return to its flight many times, which are the moments when it could pass in
// front of the letters.
TEST_P(BalloonBird, NeverCoversAnAnswerInAWholeLevel) {
    const auto [width, height] = GetParam();
    // Right and wrong picks under each mode in which the bird bumps a balloon and the trial goes on or ends.
    const struct {
        std::string kind, settings, answers;
    } cases[] = {
        {"BalloonGame", "moduleParams: TrialWrongFeedback=ForceCorrect", "RWRRWR"},
        {"BalloonGame", "moduleParams: TrialWrongFeedback=EndShowCorrect", "WRRWRR"},
        {"BalloonGameContinuous", "trialCount: 8\nmoduleParams: TrialWrongFeedback=ForceCorrect", "RRWRWRRR"},
    };
    for (const auto& [kind, settings, answers] : cases) {
        SCOPED_TRACE(kind + " " + settings);
        std::string content;
        for (const char letter : std::string_view("aiusemotkl"))
            content += fmt::format("{}\n", letter);
        StartLevelText(fmt::format("template: {}\nadaptation: PseudoRandomAdaptation\nminItems: 3\nmaxItems: 4\n{}\n"
                                   "content:\n{}",
                                   kind, settings, content));
        const Ref<BirdWatch> watch = game().sceneObject->AddComponent<BirdWatch>();
        // The watch does nothing until it is given its game.
        watch->game = GameModule::FindModule<BalloonGame>();
        Play(answers);
        harness.SaveScreenshot(fmt::format("BalloonBirdAt{}x{}{}", width, height, kind));
        PlayToTheEnd();
        // More than 600 frames, ten seconds at 60 a second, must have been looked at, or an empty
        // list of faults would mean little.
        EXPECT_GT(watch->frames, 60 * 10);
        // Compared with an empty list, so that a failure prints the faults themselves.
        EXPECT_EQ(watch->faults, std::vector<std::string>{});
        LeaveLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BalloonShapes,
                         testing::Values(std::pair(800, 700), std::pair(1024, 768), std::pair(1280, 720),
                                         std::pair(1600, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

// BalloonBird is a suite of its own and gets no parameters from the one it derives from, so the
// shapes are given again.
INSTANTIATE_TEST_SUITE_P(Shapes, BalloonBird,
                         testing::Values(std::pair(800, 700), std::pair(1024, 768), std::pair(1280, 720),
                                         std::pair(1600, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

// The view is two units high, so 1080 by 720 pixels makes it 2 * 1080 / 720 = 3 units wide, the
// width used in the tests of the rows.
struct ThreeUnitView : Balloons {
    ThreeUnitView() : Balloons(1080, 720) {}
};

TEST_F(ThreeUnitView, TenBalloonsGetTheLayoutsRadiusAndRows) {
    // The scene's own bounds are tighter than the defaults, which this uses.
    Start(
        "BalloonGame", "", [](GameLevel&) {},
        [](BalloonGame& game) {
            game.minBalloonDistance = 0.5f;
            game.maxBalloonDistance = 1.5f;
        },
        10);
    EXPECT_NEAR(balloons().RowWidth(), 3, 1e-4);
    EXPECT_NEAR(balloons().BalloonRadius(), 0.2f, 1e-4);
    // The same radius and rows that the bare layout gives for ten balloons in a width of 3, which
    // shows that the game passes its own width and bounds on to it.
    EXPECT_EQ(balloons().GetBalloonRowStructure(10), (std::vector<int>{2, 4, 4}));
    EXPECT_EQ(balloons().balloons.size(), 10u);
}

struct BalloonEditions : testing::WithParamInterface<GameID>, GameFixture {
    BalloonEditions() : GameFixture(GetParam()) {}
};

// Goes through the levels of the edition and skips those without settings or of another kind. A
// new balloon level is covered without a change here.
TEST_P(BalloonEditions, EveryShippedBalloonLevelIsPlayedToItsSummary) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        if (!level->settings) continue;
        const IngameModule kind = level->moduleSettings().gameModule;
        if (kind != IngameModule::BalloonGameClassic && kind != IngameModule::BalloonGameContinuous) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        ExpectReadableAnswers(game<BalloonGame>());
        // A first trial may offer the target alone.
        Play(trial().GetTargetAnswerObject(false) ? "W" : "R");
        PlayToTheEnd();
        // The landing is checked for the classic kind only, where each trial takes its own
        // balloon. The wait for the last pop has to come first, as the end of play does not mean
        // that the bird has arrived.
        if (kind == IngameModule::BalloonGameClassic) {
            WaitUntil([&] { return game<BalloonGame>().balloons.empty(); }, "the last pop");
            harness.Run(2.5);
            EXPECT_NEAR(game<BalloonGame>().characterHanger->Position().y,
                        game<BalloonGame>().groundLevelTarget->Position().y, 0.01);
        }
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Without this the test would also pass when the loop found no balloon level at all.
    EXPECT_GT(played, 0);
}

TEST_P(BalloonEditions, TheRobotPlaysTheTestLevelOfTheEditionsKind) {
    harness.StartScene("BalloonGame");
    ASSERT_TRUE(WaitForAnswers());
    // The edition decides the kind of the test level: balloons are replaced in all editions but
    // Pimora.
    EXPECT_EQ(game<BalloonGame>().regenerateBalloons, GetParam() != GameID::Pimora);
    // Three trials with a balloon each, or three answers at most.
    EXPECT_EQ(game<BalloonGame>().balloonsAtStart, 3);
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
    WaitUntil([&] { return game<BalloonGame>().balloons.empty(); }, "the last pop");
}

struct FinnishSkyLevel : GameFixture {
    FinnishSkyLevel() : GameFixture(GameID::Pimora) {}

    // Takes the text of the first label of that name below the holder, which must exist.
    std::string Shown(const Ref<SceneObject>& holder, std::string_view label) const {
        return holder->FindDescendant(label)->GetComponent<Label>()->text;
    }
};

// Compares the same numbers in four places: the result, the counter in the game, the summary and
// the saved progress. The answers played hold six R and four W, which is where the 4 and the 6
// below come from; whatever is played after them can only add right ones.
TEST_F(FinnishSkyLevel, TheCounterTheSummaryAndTheSavedCoinsAgreeAndTheSummaryCountsEveryCountedTrial) {
    // The shipped level that pays a coin for each first right answer, with quick and slow mistakes among the answers.
    StartLevel("Practice:Letters Sky");
    Play("RWRRWWRWRR");
    PlayToTheEnd();
    const Ref<SceneObject> counter = harness.Find("CoinCollector");
    const Ref<LevelSummaryBase> summary = WaitForTheSummarysButton();
    const LevelResultStats& stats = *game().resultStats();
    harness.SaveScreenshot("SkySummary");
    EXPECT_EQ(CoinsShown(counter), std::to_string(stats.rewardCoins)) << "the counter";
    EXPECT_EQ(CoinsShown(summary->sceneObject), std::to_string(stats.rewardCoins)) << "the summary's chest";
    EXPECT_EQ(Shown(summary->sceneObject->FindDescendant("Correct"), "Count"), std::to_string(stats.answersCorrect));
    EXPECT_EQ(Shown(summary->sceneObject->FindDescendant("Wrong"), "Count"), std::to_string(stats.answersWrong));
    // The summary counts the trials the level counts: its mistakes, and at least the right first answers played.
    EXPECT_EQ(stats.answersWrong, 4);
    EXPECT_GE(stats.answersCorrect, 6);
    // A coin for each right first answer, and one taken back for each mistake judged too quick to be read (the level
    // has no practice trials, which would pay without being counted).
    EXPECT_EQ(stats.rewardCoins, stats.answersCorrect - stats.speedClickedCount);
    // Copied before the level is left, because the statistics are reached through the game that is
    // about to go.
    const int coins = stats.rewardCoins;
    LeaveLevel();
    EXPECT_EQ(progress().GetSetting(ProgressID::pendingCoins, 0), coins) << "what is saved for the child";
}

INSTANTIATE_TEST_SUITE_P(Editions, BalloonEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}
}

}

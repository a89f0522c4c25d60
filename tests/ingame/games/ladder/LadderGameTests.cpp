/*
 * Plays a tower game where answers hang at ladders and a ghost climbs one floor for each finished
 * trial, and checks above all where things stand on the screen. Most tests start a level with a
 * fixed number of answers, wait for them, compare the boxes of the signs with the screen and with
 * one another, and then answer to bring the ghost up. The wait for the answers has to come before
 * a look at the ghost or the signs, as both change between trials. Some tests change the
 * resolution while the level runs, so the layout has to follow.
 */
#include "adaptation/Trial.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/text/Label.h"
#include "ingame/games/ladder/LadderGame.h"
#include "ingame/games/ladder/Props.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame::laddergame {
namespace {

class LadderGameTest : public GameFixture {
protected:
    LadderGame& ladder() const { return game<LadderGame>(); }

    // The same number goes into minItems and maxItems, so the size of a trial is not left to
    // chance. Eight letters are there for eight trials, and `kind` picks the template.
    void StartFixedLevel(const std::string& kind, int items) {
        StartLevelText(fmt::format("template: {0}\nadaptation: PseudoRandomAdaptation\ntrialCount: 8\nminItems: {1}\n"
                                   "maxItems: {1}\ncontent:\na\ni\nu\ns\nt\ne\nn\no",
                                   kind, items));
    }

    /// Every answer is wholly on the screen and clear of the others, and the right one is among them.
    void ExpectAnswersInView() {
        // The signs get time to settle first, since a box measured on the way in would say nothing
        // about where it ends.
        harness.Run(0.8);
        std::vector<Bounds> boxes;
        for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
            const Bounds box = GameObjectExtensions::GetBounds(answer->sceneObject, false, false);
            // The viewport runs from 0 to 1 both ways; with the lowest and the highest corner
            // inside it, the box between them is inside too.
            for (const Vec3& corner : {box.Min(), box.Max()})
                EXPECT_TRUE(Rect(0, 0, 1, 1).Contains(Camera::Main()->WorldToViewportPoint(corner)));
            // Each box is compared with those before it, which covers every pair once: three
            // answers make 0 + 1 + 2 = 3 comparisons.
            for (const Bounds& other : boxes)
                EXPECT_FALSE(box.Intersects(other));
            boxes.push_back(box);
        }
        EXPECT_TRUE(trial().GetTargetAnswerObject(true));
    }
};

TEST_F(LadderGameTest, EachRightAnswerLiftsTheGhostAFloorAndTheLevelEndsWithTheBell) {
    StartFixedLevel("LadderGame", 3);
    harness.Run(1);
    harness.SaveScreenshot("ladder-start");
    // The climb is measured from here, so the test does not depend on the height at which the
    // tower stands.
    const float ground = ladder().ghost->transform->Position().y;
    Play("RR");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_NEAR(ladder().ghost->transform->Position().y - ground, 2 * Floor::logicalHeight, 0.001f);

    Answer(false);
    harness.Run(1);
    harness.SaveScreenshot("ladder-fall");
    ASSERT_TRUE(WaitForAnswers());
    // Two right answers brought the ghost to floor 2, and the mistake alone does not move it up or
    // down.
    EXPECT_EQ(ladder().CurrentFloorId, 2);
    EXPECT_TRUE(ladder().ghost->GhostIdle());

    PlayToTheEnd();
    EXPECT_TRUE(ladder().GetFloor(ladder().CurrentFloorId)->IsLastFloor);
    // Eight trials climb eight floors above the ground, so nine is the most there may be; hidden
    // floors are counted too.
    EXPECT_LE(FindComponents<Floor>(Inactive::Include).size(), 9u);
    harness.Run(1);
    harness.SaveScreenshot("ladder-bell");
    // Checked before the click, so that the rocking found afterwards comes from the click and was
    // not there already.
    EXPECT_FALSE(FindComponent<BellRocker>());
    harness.Click("Bell");
    EXPECT_TRUE(FindComponent<BellRocker>());
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Test:Level"), 1);
}

// Between climbs the tower, the stars behind its windows and the rocking moon are shown from a picture painted for the
// view, painted anew around the moon as it rocks a pixel at a time: on every shape of screen it must be what they would
// paint themselves, while the moon rocks and after a climb too.
TEST_F(LadderGameTest, TheTowerStandingStillIsShownFromOnePictureThatLooksAsItWouldDrawItself) {
    StartFixedLevel("LadderGame", 3);
    ASSERT_TRUE(WaitForAnswers());
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    const Renderer& stars = *harness.Find("Camera/Sky/Stars")->GetComponent<Renderer>();
    const Ref<Transform> moon = harness.Find("Camera/Sky/Moon")->transform;
    const Ref<Transform> swing = harness.Find("Camera/Sky/MoonSwing")->transform;
    // At 800x600 one pixel of the star button's rim comes out 2/255 apart.
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still, 1);
    EXPECT_TRUE(still.Shows(stars));
    EXPECT_TRUE(still.Shows(*moon->GetComponent<Renderer>()));
    // The moon rocks at its own pace, and follows it a pixel at a time: its box is some 217 pixels wide at 720 high,
    // so a pixel at its corners is about 0.37 degrees.
    const float from = moon->EulerAngles().z;
    for (int second = 0; second < 3; second++) {
        harness.Run(1);
        // The difference is taken as an angle, since plain numbers would jump at the full turn:
        // 359.8 and 0.2 are 0.4 degrees apart. The limit of 0.5 leaves a little room above one
        // step of about 0.37.
        EXPECT_LE(std::abs(Math::DeltaAngle(moon->EulerAngles().z, swing->EulerAngles().z)), 0.5f) << second;
    }
    // More than one step of 0.37 degrees, so the moon has really moved and the comparison below
    // looks at a picture painted anew.
    EXPECT_GT(std::abs(Math::DeltaAngle(moon->EulerAngles().z, from)), 0.4f);
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still, 1);
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(1);
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still, 1);
    EXPECT_TRUE(still.Shows(stars));
    EXPECT_TRUE(still.Shows(*moon->GetComponent<Renderer>()));
}

TEST_F(LadderGameTest, AFloorShowsNoMoreAnswersThanItHasLaddersFor) {
    StartFixedLevel("LadderGame", 5);
    // Each trial asks for five answers, but the number shown follows the floor: 2, 3, 5, 3 and 2
    // on the first five. The right one must be among them even where only two fit.
    for (const int expected : {2, 3, 5, 3, 2}) {
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(game().GetActiveIngameObjectsCount(), expected);
        ExpectAnswersInView();
        harness.SaveScreenshot(fmt::format("ladder-{}", expected));
        Play("R");
    }
}

TEST_F(LadderGameTest, EveryTargetGetsAPlaceEvenWhenTheLaddersAreTooFew) {
    StartFixedLevel("LadderGame", 2);
    const TrialItems target = game().activeTrial()->GetTargets();
    for (int targets = 2; targets <= 6; ++targets) {
        // The trial starts with one target and gets one more each round, so the first round has 2
        // and the last 6. The list was taken before the loop; asking for it anew would add more
        // each time.
        game().activeTrial()->AddItems(target);
        // The factory is reset so that the items are handed out from the beginning for the trial
        // generated next.
        game().trialItemFactory()->ResetTrialItems();
        // The level asks for only two answers, yet the count follows the targets: none is dropped,
        // even at 6.
        EXPECT_EQ(std::ssize(*game().GenerateTrial()), targets);
        ExpectAnswersInView();
    }
}

TEST_F(LadderGameTest, TwoRowsOfAnswersFitEveryScreen) {
    StartFixedLevel("LadderGameModern", 8);
    for (const Resolution size : {Resolution{1024, 768}, Resolution{1600, 720}}) {
        // The size changes while the level is running, so the signs have to be laid out for a
        // shape that came later.
        Screen::SetResolution(size.width, size.height, false);
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(game().GetActiveIngameObjectsCount(), 8);
        ExpectAnswersInView();
        harness.SaveScreenshot(fmt::format("ladder-rows-{}", size.width));
        Play("R");
    }
}

TEST_F(LadderGameTest, TheLowerRowOfSignsLeavesTheGhostInSightWhereverItStands) {
    StartFixedLevel("LadderGameModern", 5);
    const auto expectGhostInSight = [&](std::string_view moment) {
        ASSERT_TRUE(WaitForAnswers());
        ExpectAnswersInView();
        // As seen from the front: they stand at different depths.
        const auto face = [](const Bounds& box) { return Rect::FromMinMax(Vec2(box.Min()), Vec2(box.Max())); };
        const Rect ghost = face(GameObjectExtensions::GetBounds(ladder().ghost->sceneObject, true, true));
        for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
            const Rect shared =
                face(GameObjectExtensions::GetBounds(answer->sceneObject, false, false)).Intersection(ghost);
            // Both sides must be positive for a real overlap; boxes that only touch at an edge
            // share no area and pass.
            EXPECT_FALSE(shared.width > 0 && shared.height > 0) << answer->text->text << " " << moment;
        }
        harness.SaveScreenshot(fmt::format("ladder-five-{}", moment));
    };
    // The ghost starts in the middle, and then stands at the ladder that it climbed.
    expectGhostInSight("start");
    for (const Resolution size : {Resolution{1024, 768}, Resolution{1280, 720}, Resolution{1600, 720}}) {
        // Set before the answer, so the climb and the signs of the next trial both belong to the
        // new size.
        Screen::SetResolution(size.width, size.height, false);
        Play("R");
        expectGhostInSight(std::to_string(size.width));
    }
}

TEST_F(LadderGameTest, AfterAMistakeEveryKindOfFeedbackEndsOneFloorUp) {
    StartFixedLevel("LadderGameModern", 4);
    int floor = 0;
    // Goes through the values of the enum itself, so a kind of feedback added later is tried as
    // well.
    for (const TrialWrongFeedback mode : EnumValues<TrialWrongFeedback>()) {
        // Set on the trial at hand while it waits for its answer, and set again for each new one.
        trial().feedback.wrong = mode;
        Play("W");
        ASSERT_TRUE(WaitForAnswers());
        EXPECT_EQ(ladder().CurrentFloorId, ++floor) << EnumName(mode);
    }
}

TEST_F(LadderGameTest, WithoutASingleClickTheGhostStillReachesTheTopAndTheBellRingsItself) {
    harness.StartScene("LadderGame");
    // Each trial is ended without an answer; the loop stops when no more answers come, which is
    // when the level is over.
    while (WaitForAnswers())
        trial().EndTrial();
    EXPECT_TRUE(ladder().GetFloor(ladder().CurrentFloorId)->IsLastFloor);
    WaitUntil([] { return static_cast<bool>(FindComponent<BellRocker>()); }, "the bell", 4);
}

TEST_F(LadderGameTest, WhenTheLevelsTimeRunsOutTheGhostStaysWhereItIsAndNoBellIsShown) {
    // Written out because StartFixedLevel() has no place for a time limit. Eight trials are far
    // more than two seconds allow.
    StartLevelText("template: LadderGame\nadaptation: PseudoRandomAdaptation\ntrialCount: 8\nminItems: 3\n"
                   "maxItems: 3\nlevelTimeOut: 2\ncontent:\na\ni\nu\ns\nt");
    Play("R");
    harness.Run(2.5);
    // The time has run out while the second trial stood open; its answer is still taken, and the
    // level ends after it.
    Answer(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    EXPECT_EQ(harness.CountLogged("Level timeout"), 1);
    // As long as the bell is given to ring by itself in the test above, so a bell that came late
    // would be seen here.
    harness.Run(4);
    harness.SaveScreenshot("ladder-timeout");
    // One climb before the time ran out and one for the trial that was open then make 2 of 8
    // floors.
    EXPECT_EQ(ladder().CurrentFloorId, 2);
    EXPECT_FALSE(ladder().GetFloor(ladder().CurrentFloorId)->IsLastFloor);
    EXPECT_FALSE(SceneObject::Find("Bell"));
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Test:Level"), 1);
}

TEST_F(LadderGameTest, ATapLowOnASignIsTakenAlsoWhereTheSignsOfTheTrialBeforeFadeAway) {
    // The signs of a trial fade where they stood, one floor lower than the next trial's once the ghost has climbed:
    // just where the lower edge of the next signs comes.
    StartLevel("Words:Words Tower");
    int trials = 0, ignored = 0;
    while (WaitForAnswers()) {
        // The count is compared before it goes up, so the screen changes at the seventh trial, and
        // both shapes are tapped in one level.
        if (trials++ == 6) Screen::SetResolution(1024, 768, false);
        // Kept short so that the tap comes while the old signs may still be fading over the new
        // ones.
        harness.Run(0.3);
        const Ref<BaseTrialObject> sign = trial().GetTargetAnswerObject(true);
        ASSERT_TRUE(sign);
        const Bounds face = GameObjectExtensions::GetBounds(sign->sceneObject, false, false);
        const int number = game().trialNumber();
        // The point lies in the middle of the sign's width and 12 percent of its height above the
        // lower edge.
        harness.Tap(Vec2(Camera::Main()->WorldToScreenPoint(face.Min() + face.size * Vec3(0.5f, 0.12f, 0))));
        // A tap counts as taken when the trial has moved on or the sign no longer takes clicks;
        // the second shows sooner.
        if (!harness.RunUntil(
                [&] { return game().trialNumber() != number || !GameObjectExtensions::IsClickable(sign->sceneObject); },
                1.5)) {
            ADD_FAILURE() << "a tap low on " << sign->text->text << " in trial " << trials << " was not taken";
            ++ignored;
            // A tap that was missed is made good with a proper answer, so the loop goes on and
            // counts every miss in the level.
            Play("R");
        }
    }
    // Without this a level that ended at once would pass, as no trials also means no missed taps.
    EXPECT_GE(trials, 10);
    EXPECT_EQ(ignored, 0);
}

TEST_F(LadderGameTest, TheShippedLevelsOfLettersAndLongWordsCanBePlayedThrough) {
    StartLevel("Practice:Letters Ladders");
    PlayToTheEnd();
    LeaveLevel();

    StartLevel("Fluency:Long words Tower");
    // The signs are measured after three climbs, away from the ground floor where the level
    // starts.
    Play("RRR");
    ASSERT_TRUE(WaitForAnswers());
    ExpectAnswersInView();
    harness.SaveScreenshot("ladder-words");
    PlayToTheEnd();
    LeaveLevel();
}

}
}

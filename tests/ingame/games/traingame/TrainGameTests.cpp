/*
 * Plays train levels in a running game by clicking carts with the pointer, then checks the trial's
 * counters, its result and the screen. The fixture starts a level, finds a cart that can be
 * clicked and taps it, and a larger helper built on that search plays one trial through. The train
 * keeps rolling, so a cart is looked up again for each tap and game time must be stepped for a new
 * one to arrive. A second, parameterised fixture repeats a shipped level on several editions and
 * screen sizes.
 */
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/text/Label.h"
#include "ingame/games/traingame/TrainGame.h"
#include "ingame/games/traingame/TrainGameItems.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {
namespace {

using Cart = Ref<TrainTrialObject>;

class TrainGameTest : public GameFixture {
protected:
    /// The English course is the one with a train level.
    explicit TrainGameTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    TrainGame& train() const { return game<TrainGame>(); }

    // The parameters are pasted after "moduleParams: " on a single line of the level text. With
    // the default, three right carts are needed to finish a trial.
    void StartLetters(const std::string& moduleParams = "correctAnswersRequired=3") {
        StartLevelText("template: TrainGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\nmaxItems: 3\n"
                       "moduleParams: " +
                       moduleParams + "\nadaptationParams: itemOccurs=1\ncontent:\na\ni\ns\nu");
    }
    /// A cart well inside the screen that carries the target, or not.
    Cart OnScreen(bool target) const {
        // The first match in train order wins. Marked carts are skipped so that one cart isn't
        // tapped twice, and the 100 pixel margin keeps clicks off the edges: on a 1280 wide screen
        // x must lie between 100 and 1180.
        for (const Cart& cart : train().train) {
            const float x = harness.ScreenPointOf(cart->sceneObject).x;
            if (cart->IsTarget() == target && !cart->Marked && x > 100 && x < Screen::Width() - 100 &&
                GameObjectExtensions::IsClickable(cart->sceneObject))
                return cart;
        }
        // Null is an ordinary result: no suitable cart is in reach at this moment, and the caller
        // has to let time pass and ask again.
        return nullptr;
    }
    void Tap(bool target) {
        Cart cart;
        // The condition also stores its find, so the cart clicked below is the one seen by the
        // last poll, before the train has moved on.
        WaitUntil([&] { return static_cast<bool>(cart = OnScreen(target)); }, "a cart to tap");
        harness.Click(cart->sceneObject);
        harness.Step();
    }
    /// Taps right carts until the trial ends; a wrong one first when asked.
    void PlayTrial(bool wrongFirst) {
        // A failed assertion in this void helper returns from the helper only; the calling test
        // goes on.
        ASSERT_TRUE(WaitForAnswers());
        const int number = game().trialNumber();
        const TrialItems& items = game().activeTrial()->items;
        // A trial made up only of targets has no wrong cart, and Tap(false) would then wait for
        // one that can't come.
        if (wrongFirst && std::ranges::any_of(items, [](const TrialItemPtr& item) { return !item->IsTarget(); }))
            Tap(false);
        // Tap would go on waiting for a right cart even if the trial ended meanwhile, so this loop
        // looks once per step and rereads the state. Both branches step, otherwise the train would
        // stand still and the loop could spin forever.
        while (trial().trialState() == TrialState::Active) {
            Cart cart = OnScreen(true);
            if (cart) {
                harness.Click(cart->sceneObject);
                harness.Step();
            } else {
                harness.Step();
            }
        }
        // Leaving the Active state is not yet the next trial. The level's end is accepted too,
        // because no further trial follows the last one.
        WaitUntil([&] { return game().trialNumber() > number || game().levelEnded(); }, "the next trial");
    }
};

TEST_F(TrainGameTest, AShippedLevelIsPlayedByPointerToItsEnd) {
    StartLevel("First sounds:Train i n");
    harness.Run(0.5);
    harness.SaveScreenshot("train-start");
    int trials = 0, right = 0;
    for (; WaitForAnswers(); ++trials) {
        // Trials 0, 2, 4 are played cleanly and 1, 3, 5 begin with a wrong cart. The count of
        // right trials is copied after each one, as the game may be gone once the level is over.
        PlayTrial(trials % 2 == 1);
        right = game().correctTrialsInLevel();
        if (trials == 2) harness.SaveScreenshot("train-middle");
    }
    EXPECT_GT(trials, 2);
    EXPECT_EQ(right, trials) << "one wrong cart still leaves a trial right";
    harness.Run(2);
    harness.SaveScreenshot("train-end");
    if (GameModule::FindModule<BaseTrialGame>()) LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("First sounds:Train i n"), 1);
}

// The meadow stands still once the camera has come to rest, so it is shown from a picture painted once for the view:
// on every shape of screen, with the train rolling through in front, it must be what the meadow would paint itself.
TEST_F(TrainGameTest, TheStillMeadowIsWhatItsLandscapeWouldPaintWhileTheTrainRolls) {
    StartLetters();
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(4);
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, *SceneObject::Find("Meadow")->GetComponent<StillBackdrop>());
}

// The single letters of StartLetters select the short carts, and nine of them make up the train.
TEST_F(TrainGameTest, ShortAnswersGetNineShortCarts) {
    StartLetters();
    EXPECT_TRUE(train().trainFactory()->UseShortTrainCarts);
    EXPECT_EQ(train().train.size(), 9u);
}

TEST_F(TrainGameTest, LongAnswersGetSevenLongCarts) {
    StartLevelText("template: TrainGame\nadaptation: PseudoRandomAdaptation\nmaxItems: 3\n"
                   "adaptationParams: itemOccurs=1\ncontent:\nmato\nsusi\naasi");
    EXPECT_FALSE(train().trainFactory()->UseShortTrainCarts);
    EXPECT_EQ(train().train.size(), 7u);
}

// The count in the first trial runs 1, 2, back to 1 after the wrong cart, then 2 and 3, which ends
// it. The result reads Wrong straight after the mistake but is CorrectOnFirst at the end, so the
// value seen in mid-trial is provisional.
TEST_F(TrainGameTest, RightCartsFillTheStarsAndSpeedUpAndAWrongOneEmptiesOne) {
    StartLetters("correctAnswersRequired=3");
    Tap(true);
    EXPECT_EQ(train().correctAnswersInTrial, 1);
    Tap(true);
    EXPECT_EQ(train().correctAnswersInTrial, 2);
    Tap(false);
    EXPECT_EQ(train().correctAnswersInTrial, 1);
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    Tap(true);
    Tap(true);
    // One wrong cart is forgiven.
    WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end");
    EXPECT_EQ(game().trialResult(), TrialResult::CorrectOnFirst);
    for (const Cart& cart : train().train)
        if (cart->IsTarget()) EXPECT_TRUE(cart->Marked);

    // Two wrong carts are not.
    ASSERT_TRUE(WaitForAnswers());
    Tap(false);
    Tap(false);
    for (int i = 0; i < 3; ++i)
        Tap(true);
    WaitUntil([&] { return trial().trialState() != TrialState::Active; }, "the trial's end");
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
}

TEST_F(TrainGameTest, ARightCartThatGetsAwayStopsTheTrainAndCountsAsWrong) {
    StartLetters("correctAnswersRequired=1");
    Tap(false);
    Tap(false);
    // Let every cart roll out of reach untapped until a right one goes.
    WaitUntil([&] { return train().wrongAnswerPause > 0; }, "a right cart to get away", 120);
    EXPECT_EQ(game().trialResult(), TrialResult::Wrong);
    EXPECT_EQ(train().correctAnswersInTrial, 0);
    // Positions are compared exactly, so the slightest movement during the 0.8 seconds fails.
    // After 0.5 more the cart must have moved left, which puts the end of the pause between 0.8
    // and 1.3 seconds after it was noticed.
    const Cart watched = train().train.back();
    const float x = watched->transform->Position().x;
    harness.Run(0.8);
    EXPECT_EQ(watched->transform->Position().x, x) << "the train stands";
    harness.Run(0.5);
    EXPECT_LT(watched->transform->Position().x, x);
}

TEST_F(TrainGameTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("TrainGame");
    ASSERT_TRUE(WaitForAnswers());
    // The robot is switched on only once the game accepts answers, and from there it plays without
    // any click from the test.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
}

TEST_F(TrainGameTest, TenLevelsInARowLeaveTheMemoryFlat) {
    std::vector<double> resident;
    for (int level = 0; level < 10; ++level) {
        StartLevel("First sounds:Train i n");
        while (WaitForAnswers())
            PlayTrial(false);
        LeaveLevel();
        resident.push_back(ResidentMemoryMiB());
    }
    fmt::print("resident after each level, MiB: {}\n", fmt::join(resident, " "));
    // The third level is the baseline, so memory taken once during the first levels doesn't count.
    // Seven more levels may add less than 4 MiB together, which catches a steady growth of about
    // 0.6 MiB a level.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

class TrainGameScreenTest : public testing::WithParamInterface<std::tuple<GameID, int, int>>, public TrainGameTest {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already be
    // used here to choose the edition and screen size.
    TrainGameScreenTest() : TrainGameTest(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())) {}

    // Edition and size are part of the name, for instance ending in "1024x768-start", so the runs
    // don't overwrite each other's pictures.
    void Picture(std::string_view moment) const {
        const auto [edition, width, height] = GetParam();
        harness.SaveScreenshot(fmt::format("train-{}-{}x{}-{}", EnumName(edition), width, height, moment));
    }
};

TEST_P(TrainGameScreenTest, TheShippedLevelShowsReadableAnswersOnEveryScreen) {
    StartLevel(std::get<0>(GetParam()) == GameID::Pimora ? "Practice:Letters Train" : "First sounds:Train i n");
    harness.Run(1.5);
    Picture("start");
    for (const Cart& cart : train().train) {
        ASSERT_TRUE(cart->text);
        EXPECT_GE(CapitalShare(*cart->text), 0.06f) << cart->text->text;
        // The text may be no wider than its own rectangle; the extra 0.01 only absorbs rounding.
        EXPECT_LE(cart->text->TextBounds().size.x, cart->text->GetComponent<RectTransform>()->Size().x + 0.01f);
    }
    PlayTrial(true);
    harness.Run(2);
    Picture("middle");
    while (WaitForAnswers())
        PlayTrial(false);
    harness.Run(4);
    Picture("end");
}

// The shapes are 4:3, 16:9 and 20:9, with the two extremes run on Pimora.
INSTANTIATE_TEST_SUITE_P(Screens, TrainGameScreenTest,
                         testing::Values(std::tuple(GameID::Pimora, 1024, 768),
                                         std::tuple(GameID::WendraLearnEditable, 1280, 720),
                                         std::tuple(GameID::Pimora, 1600, 720)));

}
}
